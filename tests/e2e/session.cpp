// Sessions as replay scripts and as input to the window.
#include "tests/e2e/session.h"

#include <sstream>

#include "tests/support/run.h"
#include "tests/support/script.h"

namespace {
// A person holds a button down for a tenth of a second or so; the window's main loop polls
// once a frame, so several polls see the button held.
constexpr int HoldMs = 100;
// Nothing on the screen shows that the name field has started to wait for keys, so the
// release that starts it is given time to be polled before the first key comes: keys that
// came earlier would be read, and dropped, by the main loop.
constexpr int FieldStartMs = 200;

int xButton(int buttons) { return buttons == 2 ? 3 : 1; }
}  // namespace

Session& Session::moveTo(ScreenSpot at) {
  at_ = at;
  steps_.push_back({.kind = StepKind::Move, .x = at.x, .y = at.y});
  return expect("pointer-at-" + std::to_string(at.x) + "-" + std::to_string(at.y));
}

Session& Session::click(ScreenSpot at, int buttons) {
  moveTo(at);
  steps_.push_back({.kind = StepKind::Press, .buttons = buttons});
  steps_.push_back({.kind = StepKind::Pause, .ms = HoldMs});
  steps_.push_back({.kind = StepKind::Release, .buttons = buttons});
  return *this;
}

Session& Session::leftClick(ScreenSpot at) { return click(at, 1); }

Session& Session::rightClick(ScreenSpot at) { return click(at, 2); }

Session& Session::escape() {
  steps_.push_back({.kind = StepKind::MainKey, .text = "Escape", .code = 27});
  return *this;
}

Session& Session::typeInField(const std::string& text) {
  steps_.push_back({.kind = StepKind::Pause, .ms = FieldStartMs});
  steps_.push_back({.kind = StepKind::FieldText, .text = text});
  return *this;
}

Session& Session::enterInField() {
  steps_.push_back({.kind = StepKind::FieldKey, .text = "Return", .code = 13});
  return *this;
}

Session& Session::expect(const std::string& label, int timeoutMs) {
  int number = 0;
  for (const Step& s : steps_) number += s.kind == StepKind::Expect;
  steps_.push_back({.kind = StepKind::Expect, .text = std::to_string(number) + "-" + label, .ms = timeoutMs});
  return *this;
}

std::string Session::script() const {
  std::ostringstream s;
  int x = 160, y = 100, buttons = 0, expectation = 0;
  auto mouse = [&] { s << mouseAt(x, y, buttons); };
  for (const Step& step : steps_) {
    switch (step.kind) {
      case StepKind::Move:
        x = step.x, y = step.y;
        mouse();
        break;
      case StepKind::Press:
        buttons |= step.buttons;
        mouse();
        break;
      case StepKind::Release:
        buttons &= ~step.buttons;
        mouse();
        break;
      case StepKind::MainKey:
        // The main loop reads it in the pass of the poll that follows.
        s << keys({step.code}) << "poll\n";
        break;
      case StepKind::FieldText:
        s << "type " << step.text << "\n";
        break;
      case StepKind::FieldKey:
        s << keys({step.code});
        break;
      case StepKind::Pause:
        break;
      case StepKind::Expect:
        // A dump runs when the program next asks for input, after the pass of the last poll.
        s << "dump expect-" << expectation++ << ".bin\n";
        break;
    }
  }
  return s.str();
}

testing::AssertionResult play(const Session& session, WindowProgram& window, const std::string& replayDir) {
  const RunResult replay = runReplay(session.script(), {}, replayDir);
  if (replay.exitCode != 0)
    return testing::AssertionFailure()
           << "the replay failed with code " << replay.exitCode << ": " << replay.err;
  int expectation = 0;
  for (const Step& step : session.steps()) {
    switch (step.kind) {
      case StepKind::Move:
        window.moveTo(step.x, step.y);
        break;
      case StepKind::Press:
        window.press(xButton(step.buttons));
        break;
      case StepKind::Release:
        window.release(xButton(step.buttons));
        break;
      case StepKind::MainKey:
      case StepKind::FieldKey:
        window.key(step.text);
        break;
      case StepKind::FieldText:
        window.type(step.text);
        break;
      case StepKind::Pause:
        sleepMs(step.ms);
        break;
      case StepKind::Expect: {
        const std::string dumpPath = replayDir + "/expect-" + std::to_string(expectation++) + ".bin";
        const Picture expected = pictureOfDump(readBytes(dumpPath));
        if (expected.empty()) return testing::AssertionFailure() << "the replay left no dump " << dumpPath;
        std::string message;
        if (!window.waitForPicture(expected, step.text, step.ms, &message))
          return testing::AssertionFailure() << message;
        break;
      }
    }
  }
  return testing::AssertionSuccess();
}
