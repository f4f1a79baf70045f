// The machine's services answered from a script (the format and its timing: replay.h).
#include "hosts/replay/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filewriter.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "platform/printable.h"

namespace {

enum class Op : uint8_t { Mouse, Poll, Key, Dump, Shot };

// Where a command's key codes or file name lie in the script's byte pool.
struct ByteSpan {
  uint32_t first, size;
};
struct MouseMove {
  int16_t x, y;
  int16_t buttons;  // -1: kept as they are
};

// Sixteen bytes a command, so that a script's commands take at most about three times the
// script's own size (the shortest command, "poll" and its line end, has five bytes).
struct Command {
  uint32_t line : 28;  // a script has at most MaxScriptBytes lines
  Op op : 3;
  bool png : 1;    // shot: PNG, else PPM
  uint32_t count;  // poll: answers; key: false keyWaiting answers to wait for
  union {
    ByteSpan bytes;  // key and type: the codes; dump and shot: the file name
    MouseMove mouse;
  };
};
static_assert(sizeof(Command) == 16);
static_assert(MaxScriptBytes < (1u << 28));

struct DelayedGroup {
  std::vector<uint8_t> codes;
  long falseAnswersLeft;
};

constexpr long MaxCount = 2000000000;
constexpr int StartMouseX = 320, StartMouseY = 100;

// --- Parsing -----------------------------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of s in words, which is emptied first (and kept from line to line, so that a long
// script is parsed without an allocation a line).
void splitWords(std::string_view s, std::vector<std::string_view>& words) {
  words.clear();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
}

// A decimal number in lo..hi; otherwise false with the reason in error.
bool parseNumber(std::string_view word, long lo, long hi, const char* what, long* value, std::string* error) {
  const bool negative = !word.empty() && word[0] == '-';
  const std::string_view digits = negative ? word.substr(1) : word;
  bool allDigits = !digits.empty();
  for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
  if (!allDigits) {
    *error = std::string(what) + " '" + std::string(word) + "' is not a decimal number";
    return false;
  }
  long v = 0;
  bool tooBig = false;
  for (char c : digits) {
    if (v > MaxCount)
      tooBig = true;
    else
      v = v * 10 + (c - '0');
  }
  if (negative || tooBig || v < lo || v > hi) {
    *error = std::string(what) + " " + std::string(word) + " is out of range " + std::to_string(lo) + ".." +
             std::to_string(hi);
    return false;
  }
  *value = v;
  return true;
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

// A parsed script: its commands, and the key codes and file names they refer to.
struct Script {
  std::deque<Command> commands;
  std::vector<uint8_t> bytes;
};

ByteSpan keep(std::vector<uint8_t>& pool, std::string_view text) {
  const ByteSpan span{static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(text.size())};
  pool.insert(pool.end(), text.begin(), text.end());
  return span;
}

// One line without its line end; false with the reason when it is malformed. A line
// with nothing but blanks and a comment leaves command.op untouched and sets *empty.
// Key codes and file names go to pool; words is room for the line's words.
bool parseLine(std::string_view line, Command* command, std::vector<uint8_t>& pool,
               std::vector<std::string_view>& words, bool* empty, std::string* error) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  splitWords(line, words);
  *empty = words.empty();
  if (*empty) return true;
  const std::string_view name = words[0];
  const size_t args = words.size() - 1;
  long v = 0;

  if (name == "mouse") {
    command->op = Op::Mouse;
    command->mouse.buttons = -1;
    if (args < 2) return *error = "mouse needs X and Y", false;
    if (args > 3) return *error = "mouse takes X, Y and B only", false;
    if (!parseNumber(words[1], 0, 639, "X", &v, error)) return false;
    command->mouse.x = static_cast<int16_t>(v);
    if (!parseNumber(words[2], 0, 199, "Y", &v, error)) return false;
    command->mouse.y = static_cast<int16_t>(v);
    if (args == 3) {
      if (!parseNumber(words[3], 0, 7, "B", &v, error)) return false;
      command->mouse.buttons = static_cast<int16_t>(v);
    }
    return true;
  }
  if (name == "poll") {
    command->op = Op::Poll;
    command->count = 1;
    if (args > 1) return *error = "poll takes one count at most", false;
    if (args == 1) {
      if (!parseNumber(words[1], 1, MaxCount, "poll count", &v, error)) return false;
      command->count = static_cast<uint32_t>(v);
    }
    return true;
  }
  if (name == "key") {
    command->op = Op::Key;
    size_t codes = args;
    if (args >= 1 && words[args] == "after") return *error = "after needs a count", false;
    if (args >= 2 && words[args - 1] == "after") {
      if (!parseNumber(words[args], 0, MaxCount, "after count", &v, error)) return false;
      command->count = static_cast<uint32_t>(v);
      codes = args - 2;
    }
    if (codes == 0) return *error = "key needs at least one code", false;
    command->bytes = ByteSpan{static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(codes)};
    for (size_t i = 1; i <= codes; ++i) {
      if (!parseNumber(words[i], 0, 255, "key code", &v, error)) return false;
      pool.push_back(static_cast<uint8_t>(v));
    }
    return true;
  }
  if (name == "type") {
    command->op = Op::Key;
    // The text is taken from the line itself, not from its words, so blanks stay.
    const size_t at = line.find("type");
    const std::string_view rest = line.substr(at + 4);
    if (rest.empty() || rest[0] != ' ' || rest.size() == 1)
      return *error = "type needs one blank and a text", false;
    command->bytes = keep(pool, rest.substr(1));
    return true;
  }
  if (name == "dump" || name == "shot") {
    command->op = name == "dump" ? Op::Dump : Op::Shot;
    if (args != 1) return *error = std::string(name) + " needs one file name", false;
    const std::string_view file = words[1];
    if (command->op == Op::Shot) {
      command->png = endsWithNoCase(file, ".png");
      if (!command->png && !endsWithNoCase(file, ".ppm"))
        return *error = "shot file '" + std::string(file) + "' must end in .png or .ppm", false;
    }
    command->bytes = keep(pool, file);
    return true;
  }
  *error = "unknown command '" + std::string(name) + "'";
  return false;
}

// --- The machine -------------------------------------------------------------------------

struct ReplayMachine {
  Script script;
  size_t next = 0;           // the next command to run
  long pollAnswersLeft = 0;  // of the poll at script[next - 1]
  int16_t mouseX = StartMouseX, mouseY = StartMouseY;
  uint16_t buttons = 0;
  // The keyboard: codes readable now (from readableHead on), then the delayed groups.
  std::vector<uint8_t> readable;
  size_t readableHead = 0;
  std::deque<DelayedGroup> delayed;
  uint8_t palette[RegisterBytes] = {};
  int clockHundredths = 0;  // the next reading
  long passesAnswered = 0;
  bool mousePresent = true;
  bool graphicsMode = false;
  std::string textOutput;
  long answersLeft = -1;  // -1: no limit
  bool filesConfined = false;
};

ReplayMachine Replay;

[[noreturn]] void stop(ReplayEnd kind, int code, std::string message) {
  throw ReplayStop(kind, code, std::move(message));
}

[[noreturn]] void scriptFault(int line, const std::string& what) {
  stop(ReplayEnd::ScriptFault, 2, "replay: line " + std::to_string(line) + ": " + printableText(what));
}

// insidePass: the program wants input in the middle of a pass (a key, the clock), not
// at the poll that begins the next one, so the pass of the latest poll is not complete.
[[noreturn]] void endOfScript(bool insidePass) {
  long passes = Replay.passesAnswered - (insidePass ? 1 : 0);
  if (passes < 0) passes = 0;
  stop(ReplayEnd::EndOfScript, 0, "replay: end of script after " + std::to_string(passes) + " passes");
}

const uint8_t* bytesOf(const Command& c) { return Replay.script.bytes.data() + c.bytes.first; }

std::string fileOf(const Command& c) {
  return std::string(reinterpret_cast<const char*>(bytesOf(c)), c.bytes.size);
}

void spendAnswer() {
  if (Replay.answersLeft < 0) return;
  if (Replay.answersLeft == 0)
    stop(ReplayEnd::EndOfScript, 0,
         "replay: answers used up after " + std::to_string(Replay.passesAnswered) + " passes");
  --Replay.answersLeft;
}

void queueKeys(const Command& c) {
  const uint8_t* codes = bytesOf(c);
  if (Replay.delayed.empty() && c.count == 0) {
    Replay.readable.insert(Replay.readable.end(), codes, codes + c.bytes.size);
  } else {
    Replay.delayed.push_back(DelayedGroup{std::vector<uint8_t>(codes, codes + c.bytes.size), c.count});
  }
}

// The head group becomes readable, with any undelayed groups right behind it.
void releaseHeadGroup() {
  do {
    const DelayedGroup& g = Replay.delayed.front();
    Replay.readable.insert(Replay.readable.end(), g.codes.begin(), g.codes.end());
    Replay.delayed.pop_front();
  } while (!Replay.delayed.empty() && Replay.delayed.front().falseAnswersLeft == 0);
}

void checkConfined(const Command& c, const std::string& name) {
  if (Replay.filesConfined && name.find('/') != std::string::npos)
    scriptFault(c.line, "the file " + name + " lies outside the working directory");
}

void writeDump(const Command& c) {
  const std::string name = fileOf(c);
  checkConfined(c, name);
  AtomicFile file;
  FileFault fault;
  const bool ok = beginFile(file, name, fault) && putBytes(file, DisplayMemory, DisplayBytes) &&
                  putBytes(file, Replay.palette, RegisterBytes) && finishFile(file, fault);
  if (!ok)
    scriptFault(c.line, "cannot write dump " + name + ": " +
                            (fault.reason.empty() ? std::strerror(file.error) : fault.reason));
}

void writeShot(const Command& c) {
  const std::string name = fileOf(c);
  checkConfined(c, name);
  errno = 0;
  const bool ok = c.png ? writePalettedPng(name.c_str(), DisplayMemory, Replay.palette)
                        : writePpm(name.c_str(), DisplayMemory, Replay.palette);
  if (!ok)
    scriptFault(c.line,
                "cannot write shot " + name + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

// Any command but poll.
void runCommand(const Command& c) {
  switch (c.op) {
    case Op::Mouse:
      Replay.mouseX = c.mouse.x;
      Replay.mouseY = c.mouse.y;
      if (c.mouse.buttons >= 0) Replay.buttons = static_cast<uint16_t>(c.mouse.buttons);
      break;
    case Op::Key:
      queueKeys(c);
      break;
    case Op::Dump:
      writeDump(c);
      break;
    case Op::Shot:
      writeShot(c);
      break;
    case Op::Poll:
      break;
  }
}

// The program waits for a key (readKey, or the clock of colour cycling) and none is
// buffered: the script runs on to its next key or type line.
void runOnToKeys(const char* waiter) {
  if (Replay.pollAnswersLeft > 0) {
    const int line = Replay.script.commands[Replay.next - 1].line;
    scriptFault(line, std::string("the program waits for a key (") + waiter + ") with " +
                          std::to_string(Replay.pollAnswersLeft) + " answers of this poll left");
  }
  for (;;) {
    if (Replay.next == Replay.script.commands.size()) endOfScript(true);
    const Command& c = Replay.script.commands[Replay.next++];
    if (c.op == Op::Poll)
      scriptFault(c.line, std::string("poll met while the program waits for a key (") + waiter + ")");
    runCommand(c);
    if (c.op == Op::Key) return;
  }
}

bool nothingReadable() { return Replay.readableHead == Replay.readable.size(); }

// keyWaiting with nothing readable and a group delayed: one more false answer, or the
// group's turn.
[[gnu::noinline]] bool countDelayedGroup() {
  DelayedGroup& g = Replay.delayed.front();
  if (g.falseAnswersLeft > 0) {
    --g.falseAnswersLeft;
    return false;
  }
  releaseHeadGroup();
  return true;
}

}  // namespace

// --- The in-process interface ----------------------------------------------------------------

bool replayLoadScript(std::string_view text, std::string* error) {
  Replay = ReplayMachine{};
  if (text.size() > MaxScriptBytes) {
    if (error) *error = "the script is longer than " + std::to_string(MaxScriptBytes) + " bytes";
    return false;
  }
  Script script;
  std::vector<std::string_view> words;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Command command{};
    command.line = static_cast<uint32_t>(lineNumber);
    bool empty = false;
    std::string why;
    if (!parseLine(line, &command, script.bytes, words, &empty, &why)) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    if (!empty) script.commands.push_back(command);
  }
  Replay.script = std::move(script);
  return true;
}

void replaySetMouseDriverPresent(bool present) { Replay.mousePresent = present; }
const uint8_t* replayPalette() { return Replay.palette; }
long replayPassesAnswered() { return Replay.passesAnswered; }
long replayCommandsLeft() {
  return static_cast<long>(Replay.script.commands.size() - Replay.next) +
         (Replay.pollAnswersLeft > 0 ? 1 : 0);
}
long replayKeysBuffered() {
  long n = static_cast<long>(Replay.readable.size() - Replay.readableHead);
  for (const DelayedGroup& g : Replay.delayed) n += static_cast<long>(g.codes.size());
  return n;
}
bool replayGraphicsModeOn() { return Replay.graphicsMode; }
const std::string& replayTextOutput() { return Replay.textOutput; }
void replayLimitAnswers(long answers) { Replay.answersLeft = answers < 0 ? 0 : answers; }
void replayConfineFilesToWorkingDirectory() { Replay.filesConfined = true; }

// --- The services ------------------------------------------------------------------------------

void setGraphicsMode() { Replay.graphicsMode = true; }
void setTextMode() { Replay.graphicsMode = false; }
void setColourRegisters(const uint8_t* palette) { std::memcpy(Replay.palette, palette, RegisterBytes); }
// A script's run has no window to put an icon on.
void setProgramIcon(const uint8_t*, int, int, const uint8_t*) {}

bool mouseDriverPresent() { return Replay.mousePresent; }
void resetMouse() {}

void readMouse(int16_t& x, int16_t& y, uint16_t& buttons) {
  spendAnswer();
  if (Replay.pollAnswersLeft == 0) {
    for (;;) {
      if (Replay.next == Replay.script.commands.size()) endOfScript(false);
      const Command& c = Replay.script.commands[Replay.next++];
      if (c.op == Op::Poll) {
        Replay.pollAnswersLeft = c.count;
        break;
      }
      runCommand(c);
    }
  }
  --Replay.pollAnswersLeft;
  ++Replay.passesAnswered;
  x = Replay.mouseX;
  y = Replay.mouseY;
  buttons = Replay.buttons;
}

bool keyWaiting() {
#if defined(KELP_FUZZ)
  spendAnswer();
#endif
  if (!nothingReadable()) return true;
  if (Replay.delayed.empty()) return false;
  return countDelayedGroup();
}

uint8_t readKey() {
  spendAnswer();
  if (nothingReadable()) {
    if (Replay.delayed.empty()) runOnToKeys("readKey");
    // A waiting read does not wait for a delay: the key is pressed now.
    if (nothingReadable()) releaseHeadGroup();
  }
  const uint8_t code = Replay.readable[Replay.readableHead++];
  if (nothingReadable()) {
    Replay.readable.clear();
    Replay.readableHead = 0;
  }
  return code;
}

int readHundredths() {
  spendAnswer();
  if (nothingReadable() && Replay.delayed.empty()) runOnToKeys("readHundredths");
  const int nowHundredths = Replay.clockHundredths;
  Replay.clockHundredths = (Replay.clockHundredths + 1) % 100;
  return nowHundredths;
}

void clearTextScreen() {}

void writeTextLine(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  Replay.textOutput += text;
  Replay.textOutput += '\n';
}

void exitProgram(int code) {
  std::string report;
  const long commands = replayCommandsLeft();
  if (commands > 0) {
    const size_t first = Replay.pollAnswersLeft > 0 ? Replay.next - 1 : Replay.next;
    report = "replay: " + std::to_string(commands) + " commands left unread from line " +
             std::to_string(Replay.script.commands[first].line);
  }
  const long keys = replayKeysBuffered();
  if (keys > 0) {
    if (!report.empty()) report += '\n';
    report += "replay: " + std::to_string(keys) + " key codes left unread";
  }
  stop(ReplayEnd::ProgramExit, code, report);
}

void stopWithRunTimeError(int number, const char* what) {
  stop(ReplayEnd::RunTimeError, number, "Runtime error " + std::to_string(number) + ": " + what);
}
