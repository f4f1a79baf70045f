// A user's session written once and done twice: as a replay script, whose dumps are the
// expected pictures, and with real input in the window, whose screenshots must match them.
//
// Only actions whose outcome does not depend on how many main-loop passes lie between them
// belong here: a window makes a pass per frame where the replay makes one per poll line, so
// a held button must act once (icons, buttons, the plot area), never on every pass (slider
// arrows under the left button, a drag).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/xsession.h"
#include "tests/support/spots.h"

enum class StepKind { Move, Press, Release, MainKey, FieldText, FieldKey, Pause, Expect };

struct Step {
  StepKind kind;
  int x = 0, y = 0;    // Move: the screen position
  int buttons = 0;     // Press, Release: the driver's button bits that change (1 left, 2 right)
  std::string text{};  // the X key name, the text typed, or the expectation's label
  int code = 0;        // MainKey, FieldKey: the code the program reads
  int ms = 0;          // Pause: how long; Expect: how long to wait at most
};

class Session {
 public:
  static constexpr int DefaultWaitMs = 20000;

  // The pointer to a spot; the window must then show it there.
  Session& moveTo(ScreenSpot at);
  // Moves there, then presses and releases a button, each press held for a moment.
  Session& leftClick(ScreenSpot at);
  Session& rightClick(ScreenSpot at);
  // Escape read by the main loop.
  Session& escape();
  // Characters and Enter while the file dialog's name field waits for keys.
  Session& typeInField(const std::string& text);
  Session& enterInField();
  // The window must come to show what the replay shows at this point.
  Session& expect(const std::string& label, int timeoutMs = DefaultWaitMs);

  // The replay script; the expectation numbered k dumps the screen to expect-k.bin.
  std::string script() const;
  const std::vector<Step>& steps() const { return steps_; }

 private:
  Session& click(ScreenSpot at, int buttons);
  std::vector<Step> steps_;
  ScreenSpot at_{160, 100};
};

// Runs the session's script with kelp-orbit-replay in replayDir, then does the session in the
// window, waiting at every expectation for the picture the replay dumped there.
testing::AssertionResult play(const Session& session, WindowProgram& window, const std::string& replayDir);
