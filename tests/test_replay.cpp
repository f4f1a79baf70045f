// The replay backend in-process: the script parser and the timing of its answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "tests/support/inprocess.h"
#include "tests/support/run.h"

namespace {
// Returns void because the ASSERT macros need it. A refused script ends only this helper, not the
// test that called it, so later checks would then run on a script that was not loaded.
void load(const std::string& script) {
  std::string error;
  ASSERT_TRUE(replayLoadScript(script, &error)) << error;
}

// The defaulted comparison lets one EXPECT_EQ check a whole answer, so a wrong button value cannot
// hide behind a right position.
struct MouseAnswer {
  int x, y, buttons;
  bool operator==(const MouseAnswer&) const = default;
};

// The start values lie outside what a script can set (0..639, 0..199, 0..7), so an argument that
// readMouse left untouched would show up as a mismatch.
MouseAnswer poll() {
  int16_t x = -1, y = -1;
  uint16_t b = 99;
  readMouse(x, y, b);
  return {x, y, b};
}

// Asks keyWaiting before each read, so it does not enter a readKey that has to wait and would run
// the script on. The false answer that ends the loop counts towards a delayed group's count, as
// any other does.
std::vector<int> readAll() {
  std::vector<int> codes;
  while (keyWaiting()) codes.push_back(readKey());
  return codes;
}

}  // namespace

TEST(ReplayParser, AcceptsEveryCommandCommentsAndBlankLines) {
  // Each entry is loaded as a whole script without a final line feed. The table holds the ends of
  // the ranges (639, 199, 7, 2000000000, 255), tabs and outer blanks, an upper-case extension, and
  // a # directly after a word. The last entry passes although dump takes one name, because the
  // comment is cut off before words are counted.
  const char* good[] = {
      "mouse 0 0",
      "mouse 639 199 7",
      "  mouse\t10  20  ",
      "poll",
      "poll 2000000000",
      "key 0 255",
      "key 27 after 0",
      "key 1 2 after 5",
      "type x",
      "type  two blanks  ",
      "dump f.bin",
      "shot a.png",
      "shot b.PPM",
      "# only a comment",
      "",
      "   \t ",
      "poll # a comment",
      "poll\r",
      "key 35#x",
      "dump y.bin#with words after",
  };
  for (const char* line : good) {
    std::string error;
    EXPECT_TRUE(replayLoadScript(line, &error)) << "'" << line << "': " << error;
  }
}

TEST(ReplayParser, RefusesMalformedLinesWithTheirNumberAndReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The reason is a part of the message, not all of it. The twenty-digit number does not fit in 64
  // bits and must still be reported as out of range instead of wrapping to some valid value. The
  // key entries fix where "after" is a keyword: as the last word or the last but one. In "key 1
  // after 2 3" it stands earlier and is read as a bad key code.
  const Case bad[] = {
      {"mouse 640 0", "X 640 is out of range 0..639"},
      {"mouse 0 200", "Y 200 is out of range 0..199"},
      {"mouse 0 0 8", "B 8 is out of range 0..7"},
      {"mouse -1 0", "X -1 is out of range"},
      {"mouse 99999999999999999999 0", "out of range"},
      {"mouse x 0", "X 'x' is not a decimal number"},
      {"mouse 0x10 0", "not a decimal number"},
      {"mouse 1", "mouse needs X and Y"},
      {"mouse", "mouse needs X and Y"},
      {"mouse 1 2 3 4", "mouse takes X, Y and B only"},
      {"poll 0", "poll count 0 is out of range 1..2000000000"},
      {"poll 2000000001", "out of range"},
      {"poll 1 2", "poll takes one count at most"},
      {"poll +3", "not a decimal number"},
      {"key", "key needs at least one code"},
      {"key after 3", "key needs at least one code"},
      {"key 256", "key code 256 is out of range 0..255"},
      {"key 1 after", "after needs a count"},
      {"key 1 after -1", "after count -1 is out of range"},
      {"key 1 after x", "not a decimal number"},
      {"key 1 after 2 3", "key code 'after' is not a decimal number"},
      {"type", "type needs one blank and a text"},
      {"type ", "type needs one blank and a text"},
      {"type\tx", "type needs one blank and a text"},
      {"type # all comment", "type needs one blank and a text"},
      {"typex", "unknown command 'typex'"},
      {"dump", "dump needs one file name"},
      {"dump a b", "dump needs one file name"},
      {"shot", "shot needs one file name"},
      {"shot a.gif", "shot file 'a.gif' must end in .png or .ppm"},
      {"shot png", "must end in .png or .ppm"},
      {"jump 1", "unknown command 'jump'"},
      {"Mouse 1 1", "unknown command 'Mouse'"},
  };
  for (const Case& c : bad) {
    // Blank and comment lines count, so the bad line is the fourth.
    const std::string script = "poll\n\n# note\n" + std::string(c.line) + "\npoll\n";
    std::string error;
    EXPECT_FALSE(replayLoadScript(script, &error)) << c.line;
    // Searching backwards from position 0 can match at the very start only, so this demands that
    // the message begins with the line number.
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    EXPECT_EQ(replayCommandsLeft(), 0) << "a refused script leaves nothing to run";
  }
}

TEST(ReplayParser, TypeKeepsEveryCharacterAfterTheOneBlank) {
  struct Case {
    const char* line;
    std::vector<int> codes;
  };
  // One blank separates the command from its text, and what follows is kept, trailing blanks
  // included. The third entry therefore ends in the blank that stood before the #. Byte 0xE9 must
  // come out as 233, not as the negative value a signed char would give.
  const Case cases[] = {
      {"type Ab c  ", {'A', 'b', ' ', 'c', ' ', ' '}},
      {"type  x", {' ', 'x'}},
      {"type ab # the comment rule holds here too", {'a', 'b', ' '}},
      {"type q\r", {'q'}},  // a CR LF line end is not typed
      {"type \xE9\t", {0xE9, '\t'}},
  };
  for (const Case& c : cases) {
    load(c.line + std::string("\n"));
    // The first code needs readKey, which runs the script on to the type line. keyWaiting reads
    // nothing ahead, so readAll on a freshly loaded script would return an empty list.
    EXPECT_EQ(readKey(), c.codes[0]) << c.line;
    std::vector<int> codes{c.codes[0]};
    for (int k : readAll()) codes.push_back(k);
    EXPECT_EQ(codes, c.codes) << c.line;
  }
}

TEST(ReplayMouse, PositionsButtonsAndPollCounts) {
  // Seven commands, of which the polls give 1 + 1 + 3 + 1 = 6 answers. The second mouse line
  // leaves out its buttons to show that the 3 set before is carried on.
  load("poll\nmouse 10 20 3\npoll\nmouse 30 40\npoll 3\nmouse 639 199 0\npoll\n");
  EXPECT_EQ(poll(), (MouseAnswer{320, 100, 0}));  // before the first mouse line
  EXPECT_EQ(poll(), (MouseAnswer{10, 20, 3}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(poll(), (MouseAnswer{30, 40, 3})) << i;  // the buttons stay when left out
    // After the first two answers the unfinished "poll 3", the mouse line and the last poll are
    // left, which makes 3. The third answer uses up the poll, and 2 remain.
    EXPECT_EQ(replayCommandsLeft(), i < 2 ? 3 : 2);    // an unfinished poll counts
  }
  EXPECT_EQ(poll(), (MouseAnswer{639, 199, 0}));
  EXPECT_EQ(replayPassesAnswered(), 6);
  EXPECT_EQ(replayCommandsLeft(), 0);
  // The seventh request for the mouse finds no command. It comes after the sixth pass was
  // finished, so the message counts all 6.
  const ReplayStop s = stopOf([] { poll(); });
  EXPECT_EQ(s.kind, ReplayEnd::EndOfScript);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.message, "replay: end of script after 6 passes");
}

TEST(ReplayKeyboard, WaitingReadRunsOnToTheNextKeyLine) {
  load("poll\nmouse 5 6 1\nkey 65 66\nkey 67\npoll\n");
  EXPECT_EQ(poll(), (MouseAnswer{320, 100, 0}));
  EXPECT_FALSE(keyWaiting());  // nothing is read ahead
  EXPECT_EQ(readKey(), 65);    // ran the mouse line and the first key line only
  EXPECT_EQ(readAll(), (std::vector<int>{66}));
  // Of five commands the first poll, the mouse line and the first key line have run. The second
  // key line and the last poll remain.
  EXPECT_EQ(replayCommandsLeft(), 2);
  EXPECT_EQ(poll(), (MouseAnswer{5, 6, 1}));  // the poll ran the second key line on its way
  EXPECT_EQ(readAll(), (std::vector<int>{67}));
}

TEST(ReplayKeyboard, PollLinesMetByAReadThatWaitsAreFaults) {
  {
    load("poll\nmouse 1 1\npoll\nkey 27\n");
    poll();
    const ReplayStop s = stopOf([] { readKey(); });
    EXPECT_EQ(s.kind, ReplayEnd::ScriptFault);
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.message, "replay: line 3: poll met while the program waits for a key (readKey)");
  }
  {
    // Polls promised but the program wants a key: the script does not match the run.
    load("poll 3\nkey 27\n");
    poll();
    const ReplayStop s = stopOf([] { readKey(); });
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_NE(s.message.find("line 1: the program waits for a key (readKey) with 2 answers"),
              std::string::npos)
        << s.message;
  }
  {
    load("poll\nkey 1\n");
    poll();
    EXPECT_EQ(readKey(), 1);
    // The run ends inside the pass whose poll was answered, so that pass is not complete.
    const ReplayStop s = stopOf([] { readKey(); });
    EXPECT_EQ(s.kind, ReplayEnd::EndOfScript);
    // One poll was answered, but its pass counts as complete only when the mouse is asked for
    // again, hence 0.
    EXPECT_EQ(s.message, "replay: end of script after 0 passes");
  }
}

TEST(ReplayKeyboard, DelayedGroupsQueueInOrder) {
  // Group 1 waits for 2 false answers; the undelayed group 2 queues behind it and is
  // released with it; group 3 starts counting once nothing is readable before it.
  load("key 1 after 2\nkey 2\nkey 3 after 1\nkey 4 5 after 0\npoll\n");
  // This poll runs all four key lines on its way, so the groups are queued before the first
  // keyWaiting.
  poll();
  std::string answers;
  // Calls 1 and 2 answer false and use up the count of group 1, calls 3 and 4 read 1 and 2, call 5
  // is the one false answer group 3 waits for, and calls 6 to 8 read 3, 4 and 5. The last four
  // answer false because the queue is empty.
  for (int i = 0; i < 12; ++i) {
    if (keyWaiting())
      answers += std::to_string(readKey());
    else
      answers += '-';
  }
  EXPECT_EQ(answers, "--12-345----");
}

TEST(ReplayKeyboard, AWaitingReadTakesADelayedKeyAtOnceWithItsGroup) {
  load("poll\nkey 0 72 after 1000\nkey 9 after 1\n");
  poll();
  EXPECT_EQ(readKey(), 0);  // ran on to the key line and did not wait for its count
  // Only the 72 is held. The line with key 9 has not been run yet, so it does not count.
  EXPECT_EQ(replayKeysBuffered(), 1);
  EXPECT_TRUE(keyWaiting());  // the second half of the two-part key came with the first
  EXPECT_EQ(readKey(), 72);
  // The count of 1000 is gone with its group, and the next key line stays unread because
  // keyWaiting does not run the script.
  EXPECT_FALSE(keyWaiting());
  EXPECT_EQ(readKey(), 9);  // the next line, delayed too, taken at once as well
  EXPECT_EQ(replayKeysBuffered(), 0);
}

TEST(ReplayClock, CountsAndRunsOnToKeysWhenNothingIsBuffered) {
  // With a key buffered the clock only counts.
  load("key 27\nmouse 2 2\nkey 13 after 3\npoll\n");
  EXPECT_EQ(readHundredths(), 0);  // ran the first key line
  EXPECT_EQ(replayCommandsLeft(), 3);
  // The clock moves by one for each reading, not with real time, and wraps from 99 to 0. Key 27
  // stays buffered throughout, so these readings run no command.
  for (int i = 1; i < 100; ++i) ASSERT_EQ(readHundredths(), i);
  EXPECT_EQ(readHundredths(), 0);
  EXPECT_EQ(readKey(), 27);
  EXPECT_EQ(readHundredths(), 1);  // ran on to the delayed key line
  EXPECT_EQ(readHundredths(), 2);  // a delayed key counts as buffered
  EXPECT_EQ(replayCommandsLeft(), 1);
  // All three false answers are still due although the clock was read twice since the key was
  // queued: clock readings do not use up a delay.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(keyWaiting()) << i;
  EXPECT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), 13);
  EXPECT_EQ(poll(), (MouseAnswer{2, 2, 0}));
  const ReplayStop end = stopOf([] { readHundredths(); });
  EXPECT_EQ(end.kind, ReplayEnd::EndOfScript);
  EXPECT_EQ(end.message, "replay: end of script after 0 passes");

  // With its one key taken, nothing is buffered, so the next clock reading looks for a key line
  // and meets the poll instead.
  load("key 1\npoll\n");
  EXPECT_EQ(readKey(), 1);
  const ReplayStop fault = stopOf([] { readHundredths(); });
  EXPECT_EQ(fault.message, "replay: line 2: poll met while the program waits for a key (readHundredths)");
}

TEST(ReplayProgramEnd, ExitReportsWhatIsLeftAndErrorsNameTheirNumber) {
  load("poll 3\nkey 1 2\npoll\n");
  poll();
  ReplayStop s = stopOf([] { exitProgram(0); });
  EXPECT_EQ(s.kind, ReplayEnd::ProgramExit);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.message, "replay: 3 commands left unread from line 1");

  // Here the poll ran the key line on its way, so no command is left, but the two codes in the
  // buffer were not read.
  load("key 1 2\npoll\n");
  poll();
  s = stopOf([] { exitProgram(0); });
  EXPECT_EQ(s.message, "replay: 2 key codes left unread");

  load("poll\n");
  poll();
  s = stopOf([] { exitProgram(3); });
  EXPECT_EQ(s.exitCode, 3);
  // With neither commands nor keys left there is nothing to report, and the program's own exit
  // code passes through unchanged.
  EXPECT_EQ(s.message, "");

  s = stopOf([] { stopWithRunTimeError(ErrorFileCreate, "PICTURE.PCX"); });
  EXPECT_EQ(s.kind, ReplayEnd::RunTimeError);
  EXPECT_EQ(s.exitCode, 102);
  EXPECT_EQ(s.message, "Runtime error 102: PICTURE.PCX");
}

TEST(ReplayServices, DisplayMouseDriverAndText) {
  load("");
  EXPECT_TRUE(mouseDriverPresent());
  replaySetMouseDriverPresent(false);
  EXPECT_FALSE(mouseDriverPresent());
  EXPECT_FALSE(replayGraphicsModeOn());
  setGraphicsMode();
  EXPECT_TRUE(replayGraphicsModeOn());
  // Switching to graphics mode loads no palette: the registers stay zero until setColourRegisters
  // is called.
  for (unsigned i = 0; i < PaletteBytes; ++i) ASSERT_EQ(replayPalette()[i], 0) << i;
  setColourRegisters(DefaultPalette);
  EXPECT_EQ(std::memcmp(replayPalette(), DefaultPalette, PaletteBytes), 0);
  setTextMode();
  EXPECT_FALSE(replayGraphicsModeOn());
  testing::internal::CaptureStdout();
  clearTextScreen();
  writeTextLine("first");
  writeTextLine("");
  // The text must reach standard output and the backend's own record alike, and clearing the text
  // screen adds nothing to either.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\n\n");
  EXPECT_EQ(replayTextOutput(), "first\n\n");
  load("");  // a new script starts afresh
  EXPECT_TRUE(mouseDriverPresent());
  // Component 3 is the red of entry 1, which is 48 in the default palette, so a zero here proves a
  // reset. Component 0 is zero in both cases and would prove nothing.
  EXPECT_EQ(replayPalette()[3], 0);
  EXPECT_EQ(replayTextOutput(), "");
}

namespace {
// A screen and palette in which every index and every component value shows up.
void paintPattern() {
  // A row is 320 wide, more than the 256 index values, so each row holds them all. The shift of 7
  // per row makes neighbouring rows differ, so a row written in the wrong place is noticed.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) Screen[y * ScreenWidth + x] = static_cast<uint8_t>(x + 7 * y);
  uint8_t palette[PaletteBytes];
  // 37 and 64 share no factor, so any 64 components in a row take all the values 0..63. The first
  // entry is 0, 37, 10.
  for (unsigned i = 0; i < PaletteBytes; ++i) palette[i] = static_cast<uint8_t>((i * 37) % 64);
  setColourRegisters(palette);
}
}  // namespace

TEST(ReplayFiles, DumpAndShotsCarryTheScreenAndThePalette) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  load("dump " + dir + "/d.bin\nshot " + dir + "/s.png\nshot " + dir + "/s.ppm\nkey 1\n");
  // Must follow load, since a new script resets the palette, and come before readKey, which runs
  // the three file commands on its way to the key.
  paintPattern();
  EXPECT_EQ(readKey(), 1);

  const std::vector<uint8_t> dump = readBytes(dir + "/d.bin");
  // 64000 screen bytes, then 768 palette bytes, which are stored as set, in 0..63, and not
  // widened.
  ASSERT_EQ(dump.size(), 64768u);
  EXPECT_EQ(std::memcmp(dump.data(), Screen, ScreenBytes), 0);
  EXPECT_EQ(std::memcmp(dump.data() + ScreenBytes, replayPalette(), PaletteBytes), 0);

  const std::vector<uint8_t> ppm = readBytes(dir + "/s.ppm");
  const std::string header = "P6\n320 200\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 3 * 64000u);
  EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
  // The first two pixels, both sides of the first row break (319 and 320), one near the middle (99
  // * 320 + 159 = 31839) and the last.
  for (int offset : {0, 1, 319, 320, 31839, 63999}) {
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(ppm[header.size() + 3 * offset + c], widenComponent(replayPalette()[3 * Screen[offset] + c]))
          << offset;
  }

  // The PNG read back by an independent decoder: paletted, the same indices, the widened colours.
  writeBytes(dir + "/indices.raw", std::vector<uint8_t>(Screen, Screen + ScreenBytes));
  const RunResult check = runCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('s.png'); "
      "print(im.format, im.mode, im.size, im.tobytes() == open('indices.raw', 'rb').read(), "
      "im.getpalette()[:9], len(im.getpalette()))\"",
      dir);
  EXPECT_EQ(check.exitCode, 0) << check.err;
  // Rebuilds the first three palette entries in the form Python prints a list. The 768 at the end
  // shows that all 256 entries were written.
  std::string colours;
  for (int i = 0; i < 9; ++i) {
    if (i) colours += ", ";
    colours += std::to_string(widenComponent(replayPalette()[i]));
  }
  EXPECT_EQ(check.out, "PNG P (320, 200) True [" + colours + "] 768\n");
}

TEST(ReplayFiles, WideningKeepsTheEndsAndIgnoresTheHighBits) {
  EXPECT_EQ(widenComponent(0), 0);
  EXPECT_EQ(widenComponent(1), 4);
  // 32 * 255 / 63 is about 129.52, so cutting off the fraction would give 129.
  EXPECT_EQ(widenComponent(32), 130);
  EXPECT_EQ(widenComponent(63), 255);
  for (int c = 0; c < 64; ++c) {
    EXPECT_EQ(widenComponent(c), (c * 255 + 31) / 63) << c;  // rounded to nearest
    // Adding 64 sets bit 6 and leaves the low six bits alone, so the result must not change.
    EXPECT_EQ(widenComponent(static_cast<uint8_t>(c + 64)), widenComponent(c)) << c;
  }
}

TEST(ReplayFiles, AFileThatCannotBeWrittenIsAFaultOfItsLine) {
  for (const char* line : {"dump /nonexistent-kelp-dir/d.bin", "shot /nonexistent-kelp-dir/s.png",
                           "shot /nonexistent-kelp-dir/s.ppm"}) {
    load(std::string("poll\n") + line + "\npoll\n");
    poll();
    const ReplayStop s = stopOf([] { poll(); });
    EXPECT_EQ(s.kind, ReplayEnd::ScriptFault) << line;
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.message.rfind("replay: line 2: cannot write", 0), 0u) << s.message;
    EXPECT_NE(s.message.find("No such file or directory"), std::string::npos) << s.message;
  }
  // Called directly, the writers report failure by returning false. Ending the run with a message
  // is done by the replay backend.
  EXPECT_FALSE(writePalettedPng("/nonexistent-kelp-dir/x.png", Screen, replayPalette()));
  EXPECT_FALSE(writePpm("/nonexistent-kelp-dir/x.ppm", Screen, replayPalette()));
}

TEST(ReplayUntrusted, TheAnswerLimitEndsTheRunAsTheEndOfTheScriptDoes) {
  using Answer = void (*)();
  const std::pair<const char*, Answer> services[] = {
      {"readMouse", [] { poll(); }},
      {"readKey", [] { readKey(); }},
      {"readHundredths", [] { readHundredths(); }},
  };
  for (const auto& [name, answer] : services) {
    // Four keys and a hundred polls leave something to give at the fourth request of each service,
    // so the stop comes from the limit and not from an empty script.
    load("key 1 2 3 4\npoll 100\n");
    // Set after load, because loading a script lifts the limit.
    replayLimitAnswers(3);
    for (int i = 0; i < 3; ++i) answer();
    const ReplayStop s = stopOf(answer);
    EXPECT_EQ(s.kind, ReplayEnd::EndOfScript) << name;
    EXPECT_EQ(s.exitCode, 0) << name;
    EXPECT_EQ(s.message.rfind("replay: answers used up after ", 0), 0u) << name << ": " << s.message;
  }
  // A new script lifts the limit.
  load("poll 100\n");
  for (int i = 0; i < 100; ++i) poll();
}

TEST_F(InScratchDirectory, ConfinedDumpsAndShotsWriteOnlyIntoTheWorkingDirectory) {
  // A subfolder, an absolute path and a step up to the parent are all refused, so a name has to be
  // a plain one.
  for (const char* line : {"dump sub/d.bin", "shot /tmp/s.png", "shot ../s.ppm"}) {
    load(std::string("poll\n") + line + "\npoll\n");
    replayConfineFilesToWorkingDirectory();
    poll();
    const ReplayStop s = stopOf([] { poll(); });
    EXPECT_EQ(s.kind, ReplayEnd::ScriptFault) << line;
    EXPECT_EQ(s.message.rfind("replay: line 2: the file ", 0), 0u) << s.message;
    EXPECT_NE(s.message.find("outside the working directory"), std::string::npos) << s.message;
  }
  load("poll\ndump d.bin\nshot s.png\npoll\n");
  replayConfineFilesToWorkingDirectory();
  poll();
  // The first poll is answered before the file commands. This one runs both of them on its way to
  // the last line.
  poll();
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"d.bin", "s.png"}));
}
