// The scripted replay: the machine's services answered from a script, for the headless
// executable and for unit tests that drive the program in-process.
//
// Script format (one command a line; `#` starts a comment anywhere on a line, so a `#`
// cannot be typed with `type`: use `key 35`; blank lines are skipped; numbers are
// decimal; a line may end in CR LF):
//   mouse X Y [B]            driver position X 0..639, Y 0..199, buttons B 0..7 (kept when
//                            left out); before the first one: 320, 100, 0
//   poll [N]                 the next N calls of readMouse (N >= 1, default 1) answer the
//                            current mouse state; the script goes on after the Nth
//   key C1 C2 ... [after N]  key codes 0..255 for the keyboard buffer; with `after N` they
//                            become readable once keyWaiting has answered false N more times
//   type TEXT                the character codes of TEXT: everything after the one blank
//                            that follows `type`, trailing blanks included (up to a `#`)
//   dump FILE                the 64,000 bytes of DisplayMemory (row 0 first), then the 768 palette
//                            bytes last given to setColourRegisters (all zero before any)
//   shot FILE                the screen through that palette: FILE.png (8-bit paletted PNG,
//                            so the colour indices survive) or FILE.ppm (binary P6)
//
// When the script runs: whenever the program asks for input. readMouse runs it up to and
// including the poll that answers it. A readKey that finds nothing to read runs it on to
// the next key or type line (a poll on that way is a script fault: the program waits for a
// key where the script expects it to poll). Lines met on the way take effect.
//
// The keyboard buffer is one FIFO of groups, one group a key or type line. A delayed group
// holds back itself and everything queued behind it; its count of false keyWaiting answers
// starts once it is at the head with nothing readable before it. A waiting readKey does not
// wait for the count: it releases the head group whole (two-part keys stay together) and
// takes its first code.
//
// Colour cycling spins on readHundredths and keyWaiting and never reads the mouse, so a
// script that has run out would keep it spinning for ever. Therefore a readHundredths call
// that finds no key readable and none delayed runs the script on to the next key or type
// line exactly as a waiting readKey does; the clock itself answers 0, 1, 2, ... (mod 100),
// one more at every call.
//
// Every end of the run (end of script, exitProgram, run-time error, script fault, a dump or
// shot that cannot be written) throws ReplayStop. The executable catches it, writes its
// message to standard error and exits with its code. A unit test that drives the program
// must give script enough for what it checks: running out throws ReplayStop, which the test
// framework reports as a failure unless the test expects it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

enum class ReplayEnd {
  EndOfScript,   // the program needed input and the script had run out (exit code 0)
  ProgramExit,   // the program called exitProgram
  RunTimeError,  // the program called stopWithRunTimeError
  ScriptFault,   // a poll met by a waiting readKey, or a dump or shot not written (exit code 2)
};

// How the run ended; message is what the executable writes to standard error (it may be
// empty, for a clean exitProgram with the whole script read).
struct ReplayStop : std::exception {
  ReplayEnd kind;
  int exitCode;
  std::string message;
  ReplayStop(ReplayEnd k, int code, std::string text) : kind(k), exitCode(code), message(std::move(text)) {}
  const char* what() const noexcept override { return message.c_str(); }
};

// The longest script taken, in bytes; a longer one is refused before it is parsed.
constexpr size_t MaxScriptBytes = size_t{64} << 20;

// Resets the whole backend (mouse, keyboard, clock, palette, counters, text output, the
// mouse driver back to present) and parses the script, which must not be longer than
// MaxScriptBytes. On a malformed line (or a longer script) returns false with "line N: what
// is wrong" in error and leaves an empty script.
bool replayLoadScript(std::string_view text, std::string* error);
// Whether mouseDriverPresent answers true (after replayLoadScript: true).
void replaySetMouseDriverPresent(bool present);
// The 768 palette bytes last given to setColourRegisters (all zero before any).
const uint8_t* replayPalette();
// How many calls of readMouse have been answered.
long replayPassesAnswered();
// Commands not yet run (a poll with answers still to give counts as one).
long replayCommandsLeft();
// Key codes in the buffer, readable or delayed.
long replayKeysBuffered();
// True between setGraphicsMode and setTextMode.
bool replayGraphicsModeOn();
// Every line given to writeTextLine since replayLoadScript, each with a line end.
const std::string& replayTextOutput();
// For scripts from an untrusted source (the fuzzers), set after replayLoadScript, which
// lifts both again:
// At most `answers` more answers of readMouse, readKey and readHundredths together, and
// in fuzzing builds (KELP_FUZZ) of keyWaiting too; the one after them ends the run as the
// end of the script does, so that no script runs long. Other builds keep keyWaiting, which
// the plot calls once per iteration update, free of the count.
void replayLimitAnswers(long answers);
// A dump or shot whose file name holds a '/' is a script fault, so that the script writes
// into the working directory only.
void replayConfineFilesToWorkingDirectory();
