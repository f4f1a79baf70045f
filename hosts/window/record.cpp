// Recording a window session as a replay script (what is written where: record.h).
#include "hosts/window/record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "hosts/window/options.h"
#include "hosts/window/window.h"
#include "platform/filewriter.h"
#include "platform/platform.h"

namespace {

constexpr size_t DumpBytes = DisplayBytes + RegisterBytes;

struct KeyGroup {
  std::vector<uint8_t> codes;
  uint64_t after = 0;  // false keyWaiting answers before the replay shows it
  bool late = false;   // could not be placed where the program saw it (see recordKeyPushed)
};

struct Recorder {
  bool on = false;
  FILE* script = nullptr;
  std::string scriptPath, dumpPath, dumpName;

  // keyWaiting calls so far: those of the countdowns that ran out, plus the part of the
  // current one used up (countdownStart - KeyCountdown).
  uint64_t testsCounted = 0;
  int countdownStart = 0;
  bool inKeyTest = false;    // inside keyWaitingSlow: its own call is counted, and answers true
  uint64_t sinceTests = 0;   // the calls at the latest answer, or at the read that last emptied the buffer
  bool inReadMouse = false;  // a readMouse has begun and not yet answered
  bool keyWait = false;      // readKey waits on an empty buffer

  // The script's unwritten tail: the run of equal answers whose last one is the latest
  // answer, the keys placed before that answer's poll, and the keys after it.
  DriverMouse lastWritten;  // the state the last mouse line set (the replay starts at 320 100 0)
  DriverMouse run;
  long runCount = 0;
  bool runClosed = false;  // a waiting readKey took keys after the latest answer: the run ends there
  std::vector<KeyGroup> beforeLast, afterLast;
  std::vector<uint8_t> staged;  // keys pushed inside the readMouse under way

  uint8_t palette[RegisterBytes] = {};  // the registers as last loaded by the program
  std::string out;                      // lines to write
};

Recorder Rec;
// DisplayMemory and registers at the entry of the readMouse under way and of the latest answered one.
uint8_t DumpA[DumpBytes], DumpB[DumpBytes];
uint8_t* Entered = DumpA;
uint8_t* Answered = DumpB;

bool sameState(const DriverMouse& a, const DriverMouse& b) {
  return a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

uint64_t keyTests() {
  return Rec.inKeyTest ? Rec.testsCounted
                       : Rec.testsCounted + static_cast<uint64_t>(static_cast<int64_t>(Rec.countdownStart) -
                                                                  static_cast<int64_t>(KeyCountdown));
}

void line(const std::string& text) {
  Rec.out += text;
  Rec.out += '\n';
}

void pollLine(long count) {
  if (count > 0) line("poll " + std::to_string(count));
}

void keyLines(std::vector<KeyGroup>& groups) {
  for (const KeyGroup& g : groups) {
    if (g.late) line("# the window saw the next key earlier, during the same pass");
    std::string text = "key";
    for (uint8_t c : g.codes) text += " " + std::to_string(c);
    if (g.after > 0) text += " after " + std::to_string(g.after);
    line(text);
  }
  groups.clear();
}

void stopWriting(const char* why) {
  std::fprintf(stderr, "kelp-orbit: recording stopped: %s %s: %s\n", why, Rec.scriptPath.c_str(),
               std::strerror(errno));
  if (Rec.script) std::fclose(Rec.script);
  Rec.script = nullptr;
  Rec.on = false;
}

void flush() {
  if (Rec.out.empty() || !Rec.script) return;
  errno = 0;
  const bool ok = std::fputs(Rec.out.c_str(), Rec.script) >= 0 && std::fflush(Rec.script) == 0;
  Rec.out.clear();
  if (!ok) stopWriting("cannot write");
}

// The interval of the latest answer is over: its run, if it does not go on, and its keys.
void writeTail(bool runEnds) {
  keyLines(Rec.beforeLast);
  if (runEnds) {
    pollLine(Rec.runCount);
    Rec.runCount = 0;
    keyLines(Rec.afterLast);
  }
}

// The folder of path with a slash, or nothing.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The dump's name as the script names it: one word the script's reader takes as it is.
std::string dumpNameFor(const std::string& path) {
  std::string name = path.substr(folderOf(path).size()) + ".dump";
  for (char& c : name)
    if (c == ' ' || c == '\t' || c == '#' || static_cast<unsigned char>(c) < 32) c = '_';
  return name;
}

void writeDumpFile(const uint8_t* bytes) {
  FileFault fault;
  if (!writeFileAtomically(Rec.dumpPath, bytes, DumpBytes, fault))
    std::fprintf(stderr, "kelp-orbit: cannot write the dump %s: %s\n", Rec.dumpPath.c_str(),
                 fault.reason.c_str());
}

void finishAtExit() { finishRecording(); }

}  // namespace

bool startRecording(const char* path) {
  finishRecording();
  FILE* f = std::fopen(path, "w");
  if (!f) return false;
  static bool hooked = false;
  if (!hooked) std::atexit(finishAtExit);
  hooked = true;
  Rec = Recorder{};
  Rec.on = true;
  Rec.script = f;
  Rec.scriptPath = path;
  Rec.dumpName = dumpNameFor(Rec.scriptPath);
  Rec.dumpPath = folderOf(Rec.scriptPath) + Rec.dumpName;
  Rec.countdownStart = KeyCountdown;
  line(std::string("# ") + VersionText + ", a recorded session: kelp-orbit-replay plays it back and writes " +
       Rec.dumpName + ", the screen as the last pass found it");
  flush();
  return Rec.on;
}

bool recordingOn() { return Rec.on; }

void finishRecording() {
  if (!Rec.on) return;
  const uint8_t* dump = Answered;
  if (Rec.inReadMouse) {
    // The replay's next readMouse runs everything after the last poll, this dump too.
    writeTail(true);
    if (!Rec.staged.empty()) Rec.afterLast.push_back(KeyGroup{Rec.staged});
    keyLines(Rec.afterLast);
    line("dump " + Rec.dumpName);
    dump = Entered;
  } else if (Rec.runCount > 0) {
    // Just before the latest answer's poll, which the replay is sure to run.
    if (Rec.runCount > 1) pollLine(Rec.runCount - 1);
    keyLines(Rec.beforeLast);
    line("dump " + Rec.dumpName);
    pollLine(1);
    keyLines(Rec.afterLast);
  } else {
    // Not one pass began: nothing was shown, and the replay would dump its first screen.
    keyLines(Rec.beforeLast);
    keyLines(Rec.afterLast);
    line("# the session ended before its first poll, so there is no dump");
    dump = nullptr;
  }
  flush();
  if (Rec.script && std::fclose(Rec.script) != 0)
    std::fprintf(stderr, "kelp-orbit: cannot write %s: %s\n", Rec.scriptPath.c_str(), std::strerror(errno));
  Rec.script = nullptr;
  Rec.on = false;
  if (dump) writeDumpFile(dump);
}

void recordPassBegins() {
  if (!Rec.on) return;
  Rec.inReadMouse = true;
  std::memcpy(Entered, DisplayMemory, DisplayBytes);
  std::memcpy(Entered + DisplayBytes, Rec.palette, RegisterBytes);
}

void recordMouseAnswer(int16_t x, int16_t y, uint16_t buttons) {
  if (!Rec.on) return;
  DriverMouse answer;
  answer.x = x;
  answer.y = y;
  answer.buttons = buttons;
  std::swap(Entered, Answered);
  Rec.inReadMouse = false;
  if (Rec.runCount > 0 && !Rec.runClosed && Rec.staged.empty() && sameState(answer, Rec.run)) {
    writeTail(false);
    ++Rec.runCount;
  } else {
    writeTail(true);
    if (!Rec.staged.empty()) Rec.beforeLast.push_back(KeyGroup{Rec.staged});
    Rec.staged.clear();
    if (!sameState(answer, Rec.lastWritten)) {
      line("mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons));
      Rec.lastWritten = answer;
    }
    Rec.run = answer;
    Rec.runCount = 1;
    Rec.runClosed = false;
  }
  Rec.sinceTests = keyTests();
  flush();
}

void recordColourRegisters(const uint8_t* palette) {
  if (Rec.on) std::memcpy(Rec.palette, palette, RegisterBytes);
}

void recordKeyPushed(uint16_t word) {
  if (!Rec.on) return;
  std::vector<uint8_t> codes;
  if (word & 0xFF) {
    codes.push_back(static_cast<uint8_t>(word & 0xFF));
  } else {
    codes.push_back(0);
    codes.push_back(static_cast<uint8_t>(word >> 8));
  }
  const bool intoEmpty = KeysBuffered == 1;
  auto join = [&](KeyGroup& g) { g.codes.insert(g.codes.end(), codes.begin(), codes.end()); };

  if (Rec.inReadMouse) {
    Rec.staged.insert(Rec.staged.end(), codes.begin(), codes.end());
    return;
  }
  if (Rec.keyWait && intoEmpty) {
    // The replay's waiting readKey runs the script on to this line, so the poll run ends
    // at the latest answer.
    Rec.keyWait = false;
    Rec.runClosed = true;
    Rec.afterLast.push_back(KeyGroup{codes});
    return;
  }
  const uint64_t falseAnswers = intoEmpty ? keyTests() - (Rec.inKeyTest ? 1 : 0) - Rec.sinceTests : 0;
  if (Rec.runClosed) {
    // After a waiting readKey in this pass the replay runs no more lines before the next
    // poll; a key seen at once (as the main loop's test right after a typed name sees it)
    // comes out with the typed keys. One seen only after false answers cannot be placed.
    if (falseAnswers == 0) {
      join(Rec.afterLast.back());
    } else {
      Rec.afterLast.push_back(KeyGroup{codes, falseAnswers, true});
    }
    return;
  }
  if (falseAnswers == 0 && !Rec.beforeLast.empty()) {
    join(Rec.beforeLast.back());
    return;
  }
  // Before the latest answer's poll, which leaves the run's earlier answers to a poll of their own.
  if (Rec.runCount > 1) {
    pollLine(Rec.runCount - 1);
    Rec.runCount = 1;
    flush();
  }
  Rec.beforeLast.push_back(KeyGroup{codes, falseAnswers});
}

void recordKeyWait() {
  if (Rec.on) Rec.keyWait = true;
}

void recordKeyTaken() {
  if (!Rec.on) return;
  Rec.keyWait = false;
  if (KeysBuffered == 0) Rec.sinceTests = keyTests();
}

void recordKeyTestBegins() {
  if (!Rec.on) return;
  Rec.testsCounted = keyTests();
  Rec.inKeyTest = true;
}

void recordKeyTestEnds() {
  if (!Rec.on) return;
  Rec.countdownStart = KeyCountdown;
  Rec.inKeyTest = false;
}
