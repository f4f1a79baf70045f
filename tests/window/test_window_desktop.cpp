// The window on a desktop: parameter files handed to it (on the command line, dropped on
// the window), the remembered settings, the scale that fits the desktop, where files go,
// and the notes in the title bar.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/mouse.h"
#include "app/state.h"
#include "files/paramfile.h"
#include "fractal/params.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "hosts/window/openfile.h"
#include "hosts/window/places.h"
#include "hosts/window/record.h"
#include "hosts/window/settings.h"
#include "hosts/window/startup.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "tests/support/records.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"
#include "tests/support/window_input.h"
#include "ui/panel.h"

using namespace kelp::fractal;
using namespace kelp::ui;
using namespace kelp::window;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before the next call reads it. Binary mode writes the bytes as given.
void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string title() { return SDL_GetWindowTitle(Window.window); }

// Julia mode, magnification 7, iteration limit 40, multiplier 10, centre -0.75 + 0.1i,
// constant 0.3 - 0.5i: every field away from its start value.
std::vector<uint8_t> viewFile() {
  // Thirteen words make the 26 bytes of the newer layout. After the first word come mode,
  // magnification, limit and multiplier, then four numbers of two words each: a whole part and
  // ten-thousandths added to it. So -1, 2500 is -1 + 0.25 = -0.75, and -1, 5000 is -0.5.
  return wordBytes({11, 1, 7, 40, 10, -1, 2500, 0, 1000, 0, 3000, -1, 5000});
}

// A copy, so that a picture taken before a step can still be compared after the step has drawn
// over the display memory.
std::vector<uint8_t> screen() { return std::vector<uint8_t>(DisplayMemory, DisplayMemory + DisplayBytes); }

SDL_Event dropEvent(const std::string& path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  // SDL frees dropped names with its own allocator, so the name is duplicated through SDL. The
  // string's own buffer could not be handed over, as it belongs to the caller.
  e.drop.file = SDL_strdup(path.c_str());  // the backend frees it, as SDL's own drops
  return e;
}

// The program started in a window, in a fresh working directory holding VIEW.SET.
class WindowDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer getcwd allocates the result itself, hence the free below. The path is
    // kept before the chdir, because TearDown needs it to get back.
    char* here = getcwd(nullptr, 0);
    before = here;
    std::free(here);
    scratch = std::make_unique<ScratchDir>();
    dir = scratch->path();
    // The directory changes before the program starts, so that relative names, such as the one the
    // dialog's load uses, are looked up in the scratch directory.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    writeBytes(dir + "/VIEW.SET", viewFile());
    openWindowAfresh();
    startKelpOrbit();
  }

  void TearDown() override {
    // The largest possible time is past every deadline, so a message still in the title is ended
    // at once and the next test finds the plain title.
    restoreTitleWhenDue(UINT64_MAX);
    // These are globals that outlive the fixture. Left alone, the settings, the save hook and the
    // start options of one test would carry over into the next one.
    Settings = SettingsState{};
    FileWritten = nullptr;
    Window.startScale = 0;
    Window.startFullscreen = false;
    Window.tallPixels = false;
    if (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)
      SDL_SetWindowFullscreen(Window.window, 0);
    // The process leaves the scratch directory before its owner is destroyed, so it does not stay
    // in a directory that is being given up.
    EXPECT_EQ(chdir(before.c_str()), 0);
    scratch.reset();
  }

  // What the file dialog's load of VIEW leaves, from the same start: the settings and screen.
  void loadThroughTheDialog(bool pointerAround) {
    // Builds the expected result by the dialog's own steps, then restarts so that the test begins
    // from the start state again. With pointerAround the pointer is taken off before the load and
    // drawn back after the panel, which leaves it on top in the snapshot, as when a file is
    // dropped on the waiting main screen.
    startKelpOrbit();
    if (pointerAround) hidePointer();
    // The name is padded with blanks to eight characters and has no extension; it stands for
    // VIEW.SET in the working directory.
    EXPECT_TRUE(loadParamFile("VIEW    "));
    drawControlPanel();
    if (pointerAround) drawPointer();
    // Both results are copied before the restart below, which sets the parameters and the screen
    // back.
    dialogParams = Params;
    dialogScreen = screen();
    startKelpOrbit();
  }

  std::unique_ptr<ScratchDir> scratch;
  std::string before, dir;
  // Filled by loadThroughTheDialog. A test must call that before it compares anything with these
  // two.
  FractalParams dialogParams;
  std::vector<uint8_t> dialogScreen;
};

TEST_F(WindowDesktop, AFileOnTheCommandLineLoadsAsTheDialogLoadsIt) {
  loadThroughTheDialog(false);
  // Taken after the helper's restart, so it is the start screen without the file. The later check
  // against it shows that the load drew something, which equality with the dialog's screen would
  // not prove alone.
  const std::vector<uint8_t> fresh = screen();
  ASSERT_TRUE(openFileAtStart(dir + "/VIEW.SET"));
  EXPECT_EQ(Params, dialogParams);
  EXPECT_EQ(Params.juliaMode, FractalMode::Julia);
  EXPECT_EQ(Params.iterationLimit, 40);
  EXPECT_TRUE(screen() == dialogScreen) << "readouts, sliders and mode as the dialog's load draws them";
  EXPECT_FALSE(screen() == fresh);
  EXPECT_FALSE(Modal.plotRequested) << "nothing is plotted before the start icon";
  EXPECT_EQ(title(), "Kelp Orbit");
  // The older layout and a longer file, in any case of the extension.
  const std::vector<uint8_t> view = viewFile();
  // Bytes 4 to 17 leave out the first two words, the second of which is the mode, and end after
  // the centre. That gives the 14-byte layout: magnification, limit, multiplier and two two-word
  // numbers.
  const std::vector<uint8_t> older(view.begin() + 4, view.begin() + 18);
  writeBytes(dir + "/old.set", older);
  // Each load starts from fresh values, so a field that the file fails to set cannot pass on what
  // the load before left there.
  startKelpOrbit();
  ASSERT_TRUE(openFileAtStart(dir + "/old.set"));
  // The older layout carries no mode, so the plot stays a Mandelbrot one, while the magnification
  // of 7 shows that the file was read.
  EXPECT_EQ(Params.juliaMode, FractalMode::Mandelbrot);
  EXPECT_EQ(Params.magnification, 7);
  std::vector<uint8_t> longer = viewFile();
  // Fourteen bytes of filler after the 26 that count. Parameters equal to the dialog's show that
  // the tail is ignored.
  longer.resize(40, 0xEE);
  writeBytes(dir + "/long.Set", longer);
  startKelpOrbit();
  ASSERT_TRUE(openFileAtStart(dir + "/long.Set"));
  EXPECT_EQ(Params, dialogParams);
}

TEST_F(WindowDesktop, AFileThatWillNotLoadIsReportedAndChangesNothing) {
  // Twenty bytes lie between the two accepted layouts: too many for the 14-byte one, too few for
  // the 26-byte one.
  writeBytes(dir + "/SHORT.SET", std::vector<uint8_t>(20, 1));
  writeBytes(dir + "/EMPTY.SET", {});
  // The contents are a valid view, so the extension alone can be the reason for refusing this
  // file.
  writeBytes(dir + "/PICTURE.PCX", viewFile());
  std::filesystem::create_directory(dir + "/FOLDER.SET");
  // A FIFO no one writes to: opening it to read must not wait for a writer.
  ASSERT_EQ(mkfifo((dir + "/PIPE.SET").c_str(), 0600), 0);
  struct Case {
    std::string name, reason;
  };
  // The reasons come from different stages: the system's own error text when the path cannot be
  // opened, then the kind of file, the extension and the length. The last name ends in .SET but
  // goes through a regular file as if it were a folder, so the system refuses it.
  const Case cases[] = {
      {"MISSING.SET", "No such file or directory"},
      {"SHORT.SET", "a parameter file has 14 or at least 26 bytes, this one 20"},
      {"EMPTY.SET", "a parameter file has 14 or at least 26 bytes, this one 0"},
      {"PICTURE.PCX", "not a parameter file (.SET)"},
      {"FOLDER.SET", "not a file"},
      {"PIPE.SET", "not a file"},
      {"VIEW.SET/x.SET", "Not a directory"},
  };
  // Taken once for all cases. As no refused file may change anything, the same start state must
  // still hold after each of them.
  const FractalParams start = Params;
  const std::vector<uint8_t> fresh = screen();
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openFileAtStart(path)) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelp-orbit: cannot load " + path + ": " + c.reason + "\n");
    EXPECT_EQ(title(), "Kelp Orbit - cannot load " + path + ": " + c.reason);
    EXPECT_EQ(Params, start) << c.name;
    EXPECT_TRUE(screen() == fresh) << c.name;
  }
  // The program goes on: the next poll answers as ever.
  poll();
}

TEST_F(WindowDesktop, ADroppedFileLoadsWhileTheMainScreenWaits) {
  loadThroughTheDialog(true);
  pushEvent(dropEvent(dir + "/VIEW.SET"));
  // The drop is only queued until here. The program's own mouse poll takes it from the queue and
  // loads the file, with the pointer on the screen, hence the helper's true above.
  pollMouse();
  EXPECT_EQ(Params, dialogParams);
  EXPECT_TRUE(screen() == dialogScreen) << "as the dialog's load, the pointer drawn again";
  EXPECT_EQ(title(), "Kelp Orbit - loaded " + dir + "/VIEW.SET");
  EXPECT_FALSE(Modal.plotRequested);
  // A name relative to the working directory is reported by its full path; a bad one as at the start.
  startKelpOrbit();
  testing::internal::CaptureStderr();
  pushEvent(dropEvent("NOTHERE.SET"));
  pollMouse();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kelp-orbit: cannot load " + dir + "/NOTHERE.SET: No such file or directory\n");
  EXPECT_EQ(title(), "Kelp Orbit - cannot load " + dir + "/NOTHERE.SET: No such file or directory");
  // 15 is the start value after the restart. A 40 here would mean that the earlier load had
  // survived.
  EXPECT_EQ(Params.iterationLimit, 15);
}

TEST_F(WindowDesktop, ADropIsIgnoredWithANoteWhileTheMainScreenIsBusy) {
  const std::string busy =
      "Kelp Orbit - a file is loaded only while the main screen waits (no box, no dialog open)";
  struct Case {
    const char* what;
    bool box, dialog, polling;
  };
  const Case cases[] = {
      {"a message box", true, false, true},
      {"the file dialog", false, true, true},
      {"long work (a plot, the colours turning, a name typed)", false, false, false},
  };
  for (const Case& c : cases) {
    startKelpOrbit();
    // Ends the note of the case before, so that each case has to put the busy message in the title
    // itself.
    restoreTitleWhenDue(UINT64_MAX);
    if (c.box) Modal.messageBoxKind = BoxKind::Notice;
    if (c.dialog) Modal.fileDialogOpen = true;
    // This local hides the fixture's member of the same name, which holds the directory to return
    // to. TearDown still sees the member.
    const std::vector<uint8_t> before = screen();
    pushEvent(dropEvent(dir + "/VIEW.SET"));
    // With a box or dialog open the program keeps polling the mouse. During long work it does not,
    // and events are handled only through the keyboard test, which drainEvents stands for.
    if (c.polling)
      poll();
    else
      drainEvents();
    EXPECT_EQ(Params.iterationLimit, 15) << c.what;
    EXPECT_TRUE(screen() == before) << c.what;
    EXPECT_EQ(title(), busy) << c.what;
    // Closes the box or dialog again; otherwise the next case would be refused for this one's
    // reason.
    Modal = ModalState{};
  }
  // A recorded session replays without drops, so none is taken while one is written.
  startKelpOrbit();
  // No box or dialog is open and the mouse is polled, so the recording is the one thing left that
  // can refuse the drop. The title has its own wording for it.
  ASSERT_TRUE(startRecording((dir + "/session.txt").c_str()));
  pushEvent(dropEvent(dir + "/VIEW.SET"));
  poll();
  finishRecording();
  EXPECT_EQ(Params.iterationLimit, 15);
  EXPECT_EQ(title(), "Kelp Orbit - a file is not loaded by a drop while the session is recorded");
}

TEST_F(WindowDesktop, SavesNameTheirFullPathInTheTitle) {
  // The hook is what connects a file write to the title: writeWholeFile is given a bare name, and
  // the report puts the working directory in front of it.
  FileWritten = reportSave;
  const uint8_t bytes[3] = {1, 2, 3};
  writeWholeFile("MANDEL1.SET", bytes, sizeof bytes);
  EXPECT_EQ(title(), "Kelp Orbit - saved " + dir + "/MANDEL1.SET");
  writeWholeFile("PIC.PCX", bytes, sizeof bytes);
  EXPECT_EQ(title(), "Kelp Orbit - saved " + dir + "/PIC.PCX");
  // The deadline was counted from the moment of the save, which is slightly before now. The second
  // taken off allows for the time between the two.
  EXPECT_GE(TitleNote.untilNs, nowNanos() + TitleMessageNanos - 1'000'000'000ull);
}

// The dummy display is 1024x768: with room for a title bar, 3x is the largest that fits.
TEST(WindowScale, AScaleTooLargeForTheDesktopOpensTheLargestThatFitsAndSaysSo) {
  struct Case {
    int asked, opened;
    bool said;
  };
  // 3x needs 960x600, which fits into 1024x768. 4x would need 1280x800, too large both ways, so 4
  // and 16 both come down to 3 with a message, while 3 and 2 open as asked in silence.
  const Case cases[] = {{16, 3, true}, {4, 3, true}, {3, 3, false}, {2, 2, false}};
  for (const Case& c : cases) {
    // The start scale is used when a window is opened, so each case leaves graphics mode first and
    // enters it again with its own scale.
    setTextMode();
    Window.startScale = c.asked;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    setGraphicsMode();
    const std::string said = testing::internal::GetCapturedStderr();
    int w = 0, h = 0;
    SDL_GetWindowSize(Window.window, &w, &h);
    EXPECT_EQ(w, c.opened * 320) << c.asked;
    EXPECT_EQ(h, c.opened * 200) << c.asked;
    if (c.said)
      EXPECT_EQ(said, "kelp-orbit: scale " + std::to_string(c.asked) +
                          " does not fit the desktop's 1024x768; using 3, the largest that does\n");
    else
      EXPECT_EQ(said, "") << c.asked;
  }
  // Puts the scale back to unset and opens the window again, so that later tests do not inherit
  // the size of the last case.
  Window.startScale = 0;
  setTextMode();
  openWindowAfresh();
}

// --- Remembered settings ---------------------------------------------------------------

class WindowSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDir>();
    dir = scratch->path();
    // The folders on the way do not exist yet, so a test that writes here also shows that the
    // writer creates them.
    path = dir + "/config/kelp-orbit/settings";
  }
  void TearDown() override {
    Settings = SettingsState{};
    Window.startScale = 0;
    Window.startFullscreen = false;
    Window.tallPixels = false;
    scratch.reset();
  }
  std::unique_ptr<ScratchDir> scratch;
  std::string dir, path;
};

TEST_F(WindowSettings, ThePathFollowsTheBaseDirectoryRules) {
  // The first argument is the configuration folder and the second the home folder. An empty or
  // relative configuration folder counts as unset and gives way to .config in the home folder;
  // with neither there is no path at all.
  EXPECT_EQ(settingsPath("/x/conf", "/home/u"), "/x/conf/kelp-orbit/settings");
  EXPECT_EQ(settingsPath("", "/home/u"), "/home/u/.config/kelp-orbit/settings");
  EXPECT_EQ(settingsPath("relative", "/home/u"), "/home/u/.config/kelp-orbit/settings");
  EXPECT_EQ(settingsPath("", ""), "");
}

TEST_F(WindowSettings, WrittenReadBackAndOverriddenByOptions) {
  // The order is scale, fullscreen, 4:3 shape. All three differ from the defaults, so a value lost
  // in writing or reading shows up in the comparison.
  const RememberedSettings chosen{5, true, true};
  std::string problem;
  ASSERT_TRUE(writeSettings(path, chosen, problem)) << problem;
  EXPECT_EQ(readText(path),
            "# The Kelp Orbit window's choices, kept between runs.\nscale=5\nfullscreen=yes\naspect=4:3\n");
  EXPECT_EQ(namesIn(dir + "/config/kelp-orbit"), std::vector<std::string>{"settings"}) << "no temporary left";
  RememberedSettings read;
  ASSERT_EQ(readSettings(path, read, problem), SettingsFile::Read) << problem;
  EXPECT_EQ(read, chosen);

  struct Case {
    WindowOptions options;
    int scale;
    bool fullscreen;
  };
  WindowOptions none, scale2, full;
  scale2.scale = 2;
  full.fullscreen = true;
  // An option replaces just its own setting. Asking for scale 2 still opens fullscreen as the file
  // says, and asking for fullscreen keeps the file's scale of 5.
  const Case cases[] = {{none, 5, true}, {scale2, 2, true}, {full, 5, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(startWithSettings(path, c.options), SettingsFile::Read);
    EXPECT_EQ(Window.startScale, c.scale);
    EXPECT_EQ(Window.startFullscreen, c.fullscreen);
    EXPECT_TRUE(Window.tallPixels);
    EXPECT_EQ(Settings.kept, chosen) << "an option wins for the run, it is not remembered";
  }
  // Windowed, square, no scale remembered: the options alone decide.
  ASSERT_TRUE(writeSettings(path, RememberedSettings{0, false, false}, problem));
  EXPECT_EQ(readText(path),
            "# The Kelp Orbit window's choices, kept between runs.\nfullscreen=no\naspect=square\n");
  EXPECT_EQ(startWithSettings(path, full), SettingsFile::Read);
  // A scale of 0 means none was chosen. It is left out of the file, since 0 is not a value the
  // reader accepts, and comes back as 0.
  EXPECT_EQ(Window.startScale, 0);
  EXPECT_TRUE(Window.startFullscreen);
  EXPECT_FALSE(Window.tallPixels);
}

TEST_F(WindowSettings, AMissingFileIsTheFirstStartAndIsWrittenWhenTheWindowOpens) {
  EXPECT_EQ(startWithSettings(path, WindowOptions{}), SettingsFile::Missing);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before a window opens";
  // Stands for the moment the window opens. The defaults are written then, so the next start finds
  // a file and reads it.
  keepSettingsNow();
  EXPECT_EQ(readText(path), settingsText(RememberedSettings{}));
  EXPECT_EQ(startWithSettings(path, WindowOptions{}), SettingsFile::Read);
}

TEST_F(WindowSettings, ACorruptFileIsIgnoredWithOneWarningAndWrittenAgain) {
  struct Case {
    std::string text, problem;
  };
  // Scales run from 1 to 16, so 0 and 17 are the nearest bad ones. Comments and blank lines count
  // in the line number, and quotes are cut after 40 characters. The last text is one long comment
  // of 4096 + 3 bytes, so its size is all that can be wrong with it.
  const Case cases[] = {
      {"scale=0\n", "line 1: bad value '0' for scale"},
      {"scale=17\n", "line 1: bad value '17' for scale"},
      {"scale=3x\n", "line 1: bad value '3x' for scale"},
      {"scale=\n", "line 1: bad value '' for scale"},
      {"fullscreen=yes\nfullscreen=maybe\n", "line 2: bad value 'maybe' for fullscreen"},
      {"aspect=16:9\n", "line 1: bad value '16:9' for aspect"},
      {"colour=blue\n", "line 1: unknown setting 'colour'"},
      {"# fine\n\nscale 3\n", "line 3: 'scale 3' is not key=value"},
      // What the warning quotes is short and escaped: a terminal acts on none of it.
      {std::string("\x89PNG\r\n\x1a\n", 8), "line 1: '\\x89PNG\\x0d' is not key=value"},
      {"\x1b]0;OWNED\x07\n", "line 1: '\\x1b]0;OWNED\\x07' is not key=value"},
      {"scale=" + std::string(3000, '9') + "\n", "line 1: bad value '" + std::string(40, '9') + "...' for scale"},
      {std::string(3000, 'k') + "=1\n", "line 1: unknown setting '" + std::string(40, 'k') + "...'"},
      {"# " + std::string(MaxSettingsBytes, '#') + "\n", "it is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(dir + "/config/kelp-orbit");
    spit(path, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(startWithSettings(path, WindowOptions{}), SettingsFile::Faulty);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelp-orbit: ignoring the settings in " + path + " (" +
                                                          c.problem + "); they are written again\n");
    // One bad line discards the whole file: in the case with two fullscreen lines the first is
    // valid, yet the window does not start fullscreen.
    EXPECT_EQ(Window.startScale, 0) << c.text;
    EXPECT_FALSE(Window.startFullscreen) << c.text;
    EXPECT_FALSE(Window.tallPixels) << c.text;
    // Unlike a path that is not a regular file, a faulty file is replaced, here by the defaults.
    keepSettingsNow();
    EXPECT_EQ(readText(path), settingsText(RememberedSettings{})) << c.text;
  }
}

// What is not a regular file by the name is neither waited for nor read nor replaced: one
// warning, and the window's choices are not kept this run.
TEST_F(WindowSettings, WhatIsNotAFileIsNeitherReadNorWrittenNorWaitedFor) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // An ASSERT inside these lambdas returns from the lambda alone; the case itself would go on with
  // the failure recorded.
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir + "/config");
    std::filesystem::create_directories(dir + "/config/kelp-orbit");
    c.make(path);
    // symlink_status looks at the link and not at its target, so the check below notices a link
    // that was replaced by a regular file.
    const auto type = std::filesystem::symlink_status(path).type();
    alarm(20);  // a start that waits for ever ends the tests instead
    testing::internal::CaptureStderr();
    EXPECT_EQ(startWithSettings(path, WindowOptions{}), SettingsFile::Unusable);
    keepSettingsNow();
    // A changed scale would normally be written at once. The single warning captured below shows
    // that neither this nor the call before it tries the path again or complains a second time.
    rememberScale(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelp-orbit: ignoring the settings in " + path +
                                                          " (it is not a regular file); nothing is kept there\n");
    alarm(0);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
    EXPECT_EQ(namesIn(dir + "/config/kelp-orbit"), std::vector<std::string>{"settings"});
  }
}

TEST_F(WindowSettings, TheWindowsChoicesAreWrittenWhenTheyChange) {
  openWindowAfresh();
  // Names the file for this run and what it is taken to hold. Writing starts with the first change
  // from these values.
  rememberIn(path, RememberedSettings{});
  keyDown(SDLK_F11);
  drainEvents();
  RememberedSettings read;
  std::string problem;
  ASSERT_EQ(readSettings(path, read, problem), SettingsFile::Read) << problem;
  EXPECT_EQ(read, (RememberedSettings{0, false, true}));
  keyDown(SDLK_RETURN, KMOD_LALT);
  drainEvents();
  ASSERT_EQ(readSettings(path, read, problem), SettingsFile::Read) << problem;
  // The shape chosen before is still there, and the scale is still 0: the size that fullscreen
  // gives the window is not taken for a chosen scale.
  EXPECT_EQ(read, (RememberedSettings{0, true, true}));
  keyDown(SDLK_RETURN, KMOD_LALT);
  keyDown(SDLK_F11);
  drainEvents();
  ASSERT_EQ(readSettings(path, read, problem), SettingsFile::Read) << problem;
  EXPECT_EQ(read, (RememberedSettings{0, false, false}));
  // The user gives the window another size: its whole multiple is kept.
  SDL_SetWindowSize(Window.window, 700, 450);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  handleEvent(resized);
  ASSERT_EQ(readSettings(path, read, problem), SettingsFile::Read) << problem;
  // 700 / 320 is 2.19 and 450 / 200 is 2.25, so 2 is the whole multiple that fits both ways.
  EXPECT_EQ(read, (RememberedSettings{2, false, false}));
  EXPECT_EQ(namesIn(dir + "/config/kelp-orbit"), std::vector<std::string>{"settings"}) << "no temporary left";
  // Nothing changed, nothing written: a file made unwritable stays as it was without a word.
  std::filesystem::remove(path);
  // A folder in the file's place makes every write fail, so an attempt would show up as a message.
  // The repeated resize gives scale 2 again, which is already kept, and stays silent.
  std::filesystem::create_directory(path);
  testing::internal::CaptureStderr();
  handleEvent(resized);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // A change that cannot be written is said once.
  keyDown(SDLK_F11);
  // Two presses are two changes, and both fail to be written. The first newline being the last
  // character proves that a single line was printed.
  keyDown(SDLK_F11);
  testing::internal::CaptureStderr();
  drainEvents();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("kelp-orbit: cannot remember the settings in " + path + ": ", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  Window.tallPixels = false;
}

// --- Where files go ----------------------------------------------------------------------

TEST(WindowPlaces, TheDesktopsFolderIsKelpOrbitInThePicturesFolder) {
  const ScratchDir scratch;
  const std::string home = scratch.path();
  const std::string conf = home + "/conf";
  std::filesystem::create_directories(conf);
  struct Case {
    std::string userDirs;  // "" : no user-dirs.dirs
    std::string folder;
    char kind = 'f';  // 'f' a file of userDirs, 'p' a FIFO, 'z' a link to /dev/zero, 'h' huge
  };
  // In the huge case this valid line comes first and a mebibyte of filler follows. Reading just
  // the beginning would find Pictures, so the home folder as the answer shows that the file was
  // refused as a whole.
  const std::string pictures = "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  // Neither waited for nor read: the home folder's.
  const Case cases[] = {
      {"", home + "/Kelp Orbit", 'p'},
      {"", home + "/Kelp Orbit", 'z'},
      {pictures + std::string(1 << 20, '#'), home + "/Kelp Orbit", 'h'},
      {"", home + "/Kelp Orbit"},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home + "/Pictures/Kelp Orbit"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder/\"\n",
       home + "/Bilder/Kelp Orbit"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics/Kelp Orbit"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Kelp Orbit"},  // the desktop has no pictures folder
      {"XDG_PICTURES_DIR=\"relative\"\n", home + "/Kelp Orbit"},
  };
  for (const Case& c : cases) {
    const std::string file = conf + "/user-dirs.dirs";
    // Clears what the last case left; a link is removed itself, not its target. mkfifo and
    // create_symlink below need the name to be free, which is why those cases have no text to
    // write.
    std::filesystem::remove(file);
    if (!c.userDirs.empty()) spit(file, c.userDirs);
    if (c.kind == 'p') {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    if (c.kind == 'z') std::filesystem::create_symlink("/dev/zero", file);
    alarm(20);  // a start that waits for ever ends the tests instead
    // The message shows at most 80 characters of the text, as the huge case would otherwise print
    // a mebibyte when it fails.
    EXPECT_EQ(desktopFolder(home, conf), c.folder) << c.userDirs.substr(0, 80) << " " << c.kind;
    alarm(0);
  }
}

}  // namespace
