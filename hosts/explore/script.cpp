// The script player: input events read from a file and played on the engine without a
// window, the pictures at rest written as the renderer writes them.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "gfx/screen.h"
#include "hosts/explore/explorer.h"
#include "platform/filehead.h"
#include "platform/filewriter.h"
#include "platform/printable.h"
#include "render/picture.h"
#include "render/viewfile.h"

namespace {

// Plays a text file of input events on an engine and session with no window, and writes pictures
// at rest as PNG files. The script is read whole, then taken line by line: the first word picks
// the session call, its numbers are the arguments, and the session is ticked until it is no longer
// busy before the next line is read. Events that need a finished picture go through waitForRest
// first. SIGTERM and SIGINT only raise a flag that the loops look at, so a stop ends the play
// between steps with code 0.
constexpr char Program[] = "kelp-orbit-explore";
// A signal handler may portably write only a few kinds of object, this type among them; volatile
// makes the loops read it afresh.
volatile std::sig_atomic_t stopAsked = 0;
extern "C" void askStop(int) { stopAsked = 1; }

// A script is read whole, at most this long.
constexpr size_t MostScriptBytes = size_t{1} << 20;

// Tries the named keys first, then an optional ctrl+ before one printable character. "ctrl+s"
// gives Char with text 's' and ctrl true; "ctrl+Left" fails, as four characters remain after the
// prefix. When it returns false, key is left as it was.
bool keyOfName(const std::string& name, ExploreKey& key, char& text, bool& ctrl) {
  static const std::pair<const char*, ExploreKey> names[] = {
      {"Left", ExploreKey::Left},         {"Right", ExploreKey::Right},       {"Up", ExploreKey::Up},
      {"Down", ExploreKey::Down},         {"PageUp", ExploreKey::PageUp},     {"PageDown", ExploreKey::PageDown},
      {"Home", ExploreKey::Home},         {"Backspace", ExploreKey::Backspace}, {"Enter", ExploreKey::Enter},
      {"Escape", ExploreKey::Escape},     {"F1", ExploreKey::Help}};
  ctrl = false, text = 0;
  for (const auto& [n, k] : names)
    if (name == n) return key = k, true;
  std::string rest = name;
  if (rest.starts_with("ctrl+")) ctrl = true, rest = rest.substr(5);
  // Space, control characters and DEL are refused, and so are bytes above 127, whether char is
  // signed or not.
  if (rest.size() == 1 && rest[0] > ' ' && rest[0] < 127) return key = ExploreKey::Char, text = rest[0], true;
  return false;
}

// Waits until the picture is at rest and nothing is under way.
bool waitForRest(ExploreEngine& engine, ExploreSession& session) {
  // Ticking comes first, since the session moves on only when it is ticked. False means a stop was
  // asked for, not that the picture failed.
  for (;;) {
    session.tick(ExploreSession::Clock::now());
    if (stopAsked) return false;
    if (!session.busy() && engine.waitForRest(std::chrono::milliseconds(5))) {
      // One more tick after the engine has come to rest: if it sets the session going again, the
      // loop starts over and does not report a rest that is already out of date.
      session.tick(ExploreSession::Clock::now());
      if (!session.busy()) return true;
    }
  }
}

}  // namespace

// Checks the name before a file is begun, so a wrong ending leaves nothing on the disk. From there
// the PNG sink writes through the AtomicFile, and either finishFile or dropFile ends it. On false,
// reason holds the text for the user.
bool writeRestPicture(const RestPicture& picture, const std::string& path, std::string& reason) {
  if (pictureTypeOf(path) != PictureType::Png) {
    reason = "a screenshot's name ends in .png";
    return false;
  }
  AtomicFile file;
  FileFault fault;
  if (!beginFile(file, path, fault)) {
    reason = fault.reason;
    return false;
  }
  // The sink keeps a reference to file, so file has to be declared before it and outlive it.
  const std::unique_ptr<FrameSink> sink =
      makePngSink([&file](const void* data, size_t length) { return putBytes(file, data, length); });
  FrameInfo frame;
  frame.width = picture.view.width, frame.height = picture.view.height;
  frame.format = picture.format;
  frame.palette = DefaultPalette;
  // The renderer's text: the view, its colours and the gradient (picture.cpp's).
  frame.text.emplace_back(ViewTextKey, viewFileText(picture.view));
  frame.text.emplace_back(ColouringTextKey, optionsText(picture.colours));
  // Bands do not use the gradient, so its text is written for the other kinds alone.
  if (picture.colours.kind != ColouringKind::Bands)
    frame.text.emplace_back(PaletteTextKey, gradientText(picture.colours.gradient));
  frame.text.emplace_back("Software", std::string(Program) + " " + KELP_VERSION);
  SinkScratch scratch;
  std::vector<uint8_t> encoded;
  bool ok = sink->begin(frame);
  if (ok) {
    // The whole picture goes through as one strip, rows 0 to height.
    sink->encode(picture.pixels.data(), 0, frame.height, scratch, encoded);
    ok = sink->write(encoded, 0, frame.height) && sink->end();
  }
  if (!ok) {
    // The reason is taken before dropFile, whose own clean-up might change the error. An error of
    // 0 means the writing did not fail, which leaves the encoder.
    reason = file.error != 0 ? std::strerror(file.error) : "the picture could not be encoded";
    dropFile(file);
    return false;
  }
  if (!finishFile(file, fault)) {
    reason = fault.reason;
    return false;
  }
  return true;
}

// Returns 0 when the script is played out or stopped, 1 when a file cannot be read or written, and
// 2 when a script line is wrong.
int playScript(const ExploreRequest& request) {
  std::vector<uint8_t> bytes(MostScriptBytes);
  const FileHead head = readFileHead(request.script.c_str(), bytes.data(), bytes.size());
  // A full buffer cannot be told from a file cut off at its end, so it counts as too long: the
  // longest script taken is 1048575 bytes.
  if (head.outcome != FileHead::Read || head.size == bytes.size()) {
    const std::string why = head.outcome == FileHead::NotRegular ? "not a regular file"
                            : head.outcome != FileHead::Read     ? std::strerror(head.error)
                                                                 : "a script is at most 1 MB long";
    std::fprintf(stderr, "%s: cannot read %s: %s\n", Program, printableText(request.script).c_str(), why.c_str());
    return 1;
  }
  std::signal(SIGTERM, askStop);
  std::signal(SIGINT, askStop);
  // The engine is declared before the session that works on it, so it is destroyed after it.
  // Colours and limit mode are set before the session gets the first view.
  ExploreEngine engine(request.threads);
  engine.setColours(request.colours);
  engine.setAutoLimit(request.autoLimit);
  ExploreSession session(engine, request.view);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(bytes.data()), head.size));
  std::string line;
  int number = 0;
  int64_t logged = 0;
  // Gives back 2 so that a caller can report and leave in one statement. The line number counts
  // blank and comment lines too, to match an editor's.
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s line %d: %s\n", Program, printableText(request.script).c_str(), number,
                 printableText(why).c_str());
    return 2;
  };
  auto input = ExploreSession::Clock::now();
  auto logRest = [&] {
    if (!request.log) return;
    const EngineStatus st = engine.status();
    // A rest already logged is not printed again, as when a screenshot follows a rest line with
    // nothing in between.
    if (st.restCount == logged) return;
    logged = st.restCount;
    const double exact = std::chrono::duration<double, std::milli>(ExploreSession::Clock::now() - input).count();
    std::printf("%s\n", logLine(st.view, 0.0, exact).c_str());
    std::fflush(stdout);
  };
  while (std::getline(lines, line)) {
    ++number;
    if (stopAsked) return 0;
    // Without a # the position is npos and the whole line is kept. A # inside a file name or typed
    // text starts a comment as well.
    const size_t hash = line.find('#');
    std::istringstream words(line.substr(0, hash));
    std::string verb;
    if (!(words >> verb)) continue;
    double a = 0, b = 0, c = 0, d = 0;
    std::string word;
    input = ExploreSession::Clock::now();
    if (verb == "wheel") {
      if (!(words >> a >> b >> c)) return fail("wheel takes X Y NOTCHES");
      const bool fine = static_cast<bool>(words >> word) && word == "fine";
      session.wheel(a, b, c, fine);
    } else if (verb == "drag") {
      if (!(words >> a >> b >> c >> d)) return fail("drag takes X1 Y1 X2 Y2");
      // The stop halfway gives the session a movement with the button held, which a click lacks:
      // drag 100 100 200 140 moves through 150, 120.
      session.press(a, b, false);
      session.motion((a + c) / 2, (b + d) / 2);
      session.release(c, d);
    } else if (verb == "click" || verb == "double" || verb == "right") {
      if (!(words >> a >> b)) return fail(verb + " takes X Y");
      if (verb == "click") session.press(a, b, false), session.release(a, b);
      if (verb == "double") session.doubleClick(a, b);
      if (verb == "right") session.rightClick(a, b);
    } else if (verb == "key") {
      ExploreKey key;
      char text = 0;
      bool ctrl = false;
      if (!(words >> word) || !keyOfName(word, key, text, ctrl)) return fail("'" + word + "' is not a key");
      session.key(key, text, ctrl, 0, 0);
    } else if (verb == "type") {
      std::string rest;
      // Blanks before the text are skipped; those inside it are sent as characters.
      std::getline(words >> std::ws, rest);
      for (const char ch : rest) session.key(ExploreKey::Char, ch, false, 0, 0);
    } else if (verb == "size") {
      int w = 0, h = 0;
      char x = 0;
      // In 800x600 the first number ends at the x, which is read as a character of its own and
      // checked.
      if (!(words >> w >> x >> h) || x != 'x' || w < 64 || h < 64 || w > 16384 || h > 16384)
        return fail("size takes WxH, 64 to 16384 each");
      session.resize({w, h});
    } else if (verb == "rest") {
      if (!waitForRest(engine, session)) return 0;
      logRest();
    } else if (verb == "screenshot" || verb == "view") {
      if (!(words >> word)) return fail(verb + " takes a file name");
      if (!waitForRest(engine, session)) return 0;
      logRest();
      RestPicture rest;
      if (!engine.restPicture(rest)) return fail("no picture at rest");
      std::string reason;
      bool ok = true;
      if (verb == "screenshot") {
        ok = writeRestPicture(rest, word, reason);
      } else {
        const std::string text = viewFileText(rest.view, viewColoursOf(rest.colours));
        FileFault fault;
        ok = writeFileAtomically(word, text.data(), text.size(), fault);
        reason = fault.reason;
      }
      if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", Program, printableText(word).c_str(), printableText(reason).c_str());
        return 1;
      }
    } else {
      return fail("'" + verb + "' is not an event (wheel, drag, click, double, right, key, type, size, rest, "
                  "screenshot, view)");
    }
    // An event's animation plays out before the next event, as a person's hand would wait.
    for (session.tick(ExploreSession::Clock::now()); session.busy() && !stopAsked;
         session.tick(ExploreSession::Clock::now()))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A script that ends without a rest line still gets its last picture finished and logged.
  if (!waitForRest(engine, session)) return 0;
  logRest();
  return 0;
}
