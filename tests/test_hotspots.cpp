// Every clickable place of the program, probed on its four edges one pixel inside and one
// pixel outside, through the handler that owns it, against the coordinates the places are
// documented with (written out here, not taken from the program's tables).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/clicks.h"
#include "app/main.h"
#include "app/mouse.h"
#include "app/state.h"
#include "files/dialog.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "hosts/replay/replay.h"
#include "tests/support/inprocess.h"
#include "ui/messagebox.h"

using namespace kelp::files;
using namespace kelp::fractal;
using namespace kelp::ui;

namespace {

constexpr int Below = 32767;  // a spot that reaches the bottom of the screen
constexpr int LowestRow = 199;

struct Spot {
  int x1, y1, x2, y2;  // inclusive, 1-based pointer positions
};

struct Probe {
  int x, y;
  bool inside;
};

// One pixel inside and one outside each edge, at the middle of that edge. A spot that
// reaches the bottom is probed there on the lowest row the mouse can reach.
std::vector<Probe> probesOf(const Spot& s) {
  const int midX = (s.x1 + s.x2) / 2;
  const int midY = s.y2 == Below ? s.y1 + 5 : (s.y1 + s.y2) / 2;
  std::vector<Probe> probes = {
      {s.x1, midY, true},      {s.x1 - 1, midY, false}, {s.x2, midY, true},
      {s.x2 + 1, midY, false}, {midX, s.y1, true},      {midX, s.y1 - 1, false},
  };
  if (s.y2 == Below) {
    probes.push_back({midX, LowestRow, true});
  } else {
    probes.push_back({midX, s.y2, true});
    probes.push_back({midX, s.y2 + 1, false});
  }
  return probes;
}

// What a place does when it is clicked: the state it needs first, the click at (x, y),
// and whether the click did what the place is for.
struct Place {
  const char* name;
  std::string script;  // input the handler reads, if any
  std::function<void()> prepare;
  std::function<void(int16_t x, int16_t y)> click;
  std::function<bool()> fired;
};

void clickWith(void (*handler)(), int16_t x, int16_t y) {
  Mouse.pointerX = x;
  Mouse.pointerY = y;
  handler();
}
auto leftClick = [](int16_t x, int16_t y) { clickWith(onLeftClick, x, y); };
auto rightClick = [](int16_t x, int16_t y) { clickWith(onRightClick, x, y); };
auto leftHeld = [](int16_t x, int16_t y) { clickWith(onLeftHeld, x, y); };
auto bothClick = [](int16_t x, int16_t y) { clickWith(resumePlot, x, y); };
auto dialogClick = [](int16_t x, int16_t y) { clickWith(onFileDialogClick, x, y); };
auto boxClick = [](int16_t x, int16_t y) { clickWith(onMessageBoxClick, x, y); };
// A press of the left button there, as a poll reads it.
auto leftPress = [](int16_t x, int16_t y) {
  std::ostringstream script;
  script << "mouse " << 2 * x << " " << y << " 1\npoll\n";
  std::string error;
  ASSERT_TRUE(replayLoadScript(script.str(), &error)) << error;
  pollMouse();
};

auto nothing = [] {};
auto helpBoxOpen = [] { return Modal.messageBoxKind == BoxKind::Notice; };
auto scriptRead = [] { return replayCommandsLeft() == 0 && replayKeysBuffered() == 0; };
auto dialogClosed = [] { return !Modal.fileDialogOpen; };

// Puts back whatever a probe opened, so the next one starts from the main screen.
void closeWhatIsOpen() {
  if (Modal.messageBoxKind != BoxKind::None) closeMessageBox();
  Mouse.dragging = false;
  if (Modal.fileDialogOpen) closeFileDialog();
}

// Runs place's click at every probe of spot, each from a freshly started program after
// arrange; a failure names the place and the position.
void probe(const Place& place, const Spot& spot, const std::function<void()>& arrange) {
  for (const Probe& p : probesOf(spot)) {
    std::string error;
    ASSERT_TRUE(replayLoadScript(place.script, &error)) << error;
    startKelpOrbit();
    arrange();
    place.prepare();
    place.click(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
    const bool fired = place.fired();
    closeWhatIsOpen();
    EXPECT_EQ(fired, p.inside) << place.name << " at (" << p.x << ", " << p.y << ")";
  }
}

class HotSpots : public InScratchDirectory {};

TEST_F(HotSpots, MainScreenAndMessageBoxesTakeClicksExactlyOnTheirSpots) {
  const auto openQuestion = [] {
    openMessageBox(BoxKind::Question, "EXIT", "ARE YOU SURE YOU WISH TO EXIT?");
  };
  const auto openNotice = [] { openMessageBox(BoxKind::Notice, "HELP", "THIS ICON CYCLES THE COLOURS"); };
  const std::pair<Place, Spot> cases[] = {
      {{"start icon", "", nothing, leftClick, [] { return Modal.plotRequested; }}, {10, 172, 32, Below}},
      {{"start icon help", "", nothing, rightClick, helpBoxOpen}, {10, 172, 32, Below}},
      {{"file icon", "", nothing, leftClick, [] { return Modal.fileDialogOpen; }}, {41, 172, 63, Below}},
      {{"file icon help", "", nothing, rightClick, helpBoxOpen}, {41, 172, 63, Below}},
      {{"colour icon", "key 27\n", nothing, leftClick, scriptRead}, {72, 172, 94, Below}},
      {{"colour icon help", "", nothing, rightClick, helpBoxOpen}, {72, 172, 94, Below}},
      {{"exit icon", "", nothing, leftClick, [] { return Modal.messageBoxKind == BoxKind::Question; }},
       {103, 172, 126, Below}},
      {{"exit icon help", "", nothing, rightClick, helpBoxOpen}, {103, 172, 126, Below}},
      {{"reset button", "", [] { Params.iterationLimit = 99; }, leftClick,
        [] { return Params.iterationLimit == 15; }},
       {10, 40, 41, 51}},
      {{"reset button help", "", nothing, rightClick, helpBoxOpen}, {10, 40, 41, 51}},
      {{"title line", "", nothing, rightClick, helpBoxOpen}, {10, 10, 120, 16}},
      {{"multiplier up", "", nothing, leftClick, [] { return Params.multiplier == 10; }}, {115, 38, 125, 44}},
      {{"multiplier down", "", [] { Params.multiplier = 10; }, leftClick,
        [] { return Params.multiplier == 1; }},
       {115, 45, 125, 52}},
      {{"iteration up", "", nothing, rightClick, [] { return Params.iterationLimit == 16; }},
       {30, 65, 40, 72}},
      {{"iteration up held", "", nothing, leftHeld, [] { return Params.iterationLimit == 16; }},
       {30, 65, 40, 72}},
      {{"iteration down", "", nothing, rightClick, [] { return Params.iterationLimit == 14; }},
       {30, 143, 40, 150}},
      {{"magnification up", "", nothing, rightClick, [] { return Params.magnification == 2; }},
       {90, 65, 100, 72}},
      {{"magnification down", "", [] { Params.magnification = 5; }, rightClick,
        [] { return Params.magnification == 4; }},
       {90, 143, 100, 150}},
      {{"magnification down held", "", [] { Params.magnification = 5; }, leftHeld,
        [] { return Params.magnification == 4; }},
       {90, 143, 100, 150}},
      {{"recentring", "", nothing, leftClick, [] { return Params.centreX != 0.0 || Params.centreY != 0.0; }},
       {131, 11, 311, 191}},
      {{"Julia pick", "", nothing, rightClick, [] { return Params.juliaMode == FractalMode::Julia; }},
       {131, 11, 311, 191}},
      // The interrupted picture is on its last row, so a resume draws one row.
      {{"resume", "",
        [] {
          Progress.plotAborted = true;
          Progress.scanRow = 190;
        },
        bothClick, [] { return !Progress.plotAborted; }},
       {131, 11, 311, 191}},
      {{"question OK", "", openQuestion, boxClick,
        [] { return Modal.messageBoxKind == BoxKind::None && Modal.messageBoxAnswer == BoxAnswer::Yes; }},
       {120, 105, 151, 116}},
      {{"question CANCEL", "", openQuestion, boxClick,
        [] { return Modal.messageBoxKind == BoxKind::None && Modal.messageBoxAnswer == BoxAnswer::No; }},
       {170, 105, 201, 116}},
      {{"notice OK", "", openNotice, boxClick, [] { return Modal.messageBoxKind == BoxKind::None; }},
       {205, 110, 236, 121}},
  };
  for (const auto& [place, spot] : cases) probe(place, spot, nothing);
}

// The dialog's spots are measured from its edges; they are probed where it opens and
// where a drag has put it.
TEST_F(HotSpots, FileDialogTakesClicksExactlyOnItsSpotsWhereverItIs) {
  struct Edges {
    int L, T, R, B;
  };
  struct Case {
    Place place;
    std::function<Spot(const Edges&)> spot;
  };
  const auto save = [] { return Dialog.saveSelected; };
  const auto parameterFile = [] { return Dialog.paramTypeSelected; };
  const Case cases[] = {
      {{"close box", "", nothing, dialogClick, dialogClosed},
       [](const Edges& e) {
         return Spot{e.R - 9, e.T + 2, e.R - 2, e.T + 8};
       }},
      {{"OK", "", [] { Dialog.nameField = "A       "; }, dialogClick,
        [] { return Modal.fileActionRequested; }},
       [](const Edges& e) {
         return Spot{e.R - 80, e.B - 15, e.R - 50, e.B - 5};
       }},
      {{"CANCEL", "", nothing, dialogClick, dialogClosed},
       [](const Edges& e) {
         return Spot{e.R - 40, e.B - 15, e.R - 10, e.B - 5};
       }},
      {{"SAVE FILE", "", [] { Dialog.saveSelected = false; }, dialogClick, save},
       [](const Edges& e) {
         return Spot{e.L + 60, e.T + 37, e.L + 67, e.T + 44};
       }},
      {{"LOAD FILE", "", nothing, dialogClick, [] { return !Dialog.saveSelected; }},
       [](const Edges& e) {
         return Spot{e.L + 60, e.T + 49, e.L + 67, e.T + 56};
       }},
      {{"KORBIT FILE", "", [] { Dialog.paramTypeSelected = false; }, dialogClick, parameterFile},
       [](const Edges& e) {
         return Spot{e.R - 15, e.T + 37, e.R - 8, e.T + 44};
       }},
      {{"PCX GRAPHICS", "", nothing, dialogClick, [] { return !Dialog.paramTypeSelected; }},
       [](const Edges& e) {
         return Spot{e.R - 15, e.T + 49, e.R - 8, e.T + 56};
       }},
      {{"name field", "key 13\n", nothing, dialogClick, scriptRead},
       [](const Edges& e) {
         return Spot{e.L + 50, e.T + 14, e.L + 92, e.T + 20};
       }},
      {{"title bar", "", nothing, leftPress, [] { return Mouse.dragging; }},
       [](const Edges& e) {
         return Spot{e.L + 1, e.T + 1, e.R - 10, e.T + 10};
       }},
  };
  const Edges opened{60, 50, 220, 135}, dragged{150, 100, 310, 185};
  for (const Case& c : cases) {
    probe(c.place, c.spot(opened), [] {
      Modal.fileDialogOpen = true;
      openFileDialog();
    });
    probe(c.place, c.spot(dragged), [&] {
      Modal.fileDialogOpen = true;
      openFileDialog();
      Dialog.left = dragged.L;
      Dialog.top = dragged.T;
      Dialog.right = dragged.R;
      Dialog.bottom = dragged.B;
      redrawMovedFileDialog(opened.L, opened.T, opened.R, opened.B);
    });
  }
}

}  // namespace
