// Pointer positions well inside the hot spots of the screens, for replay scripts and for
// the real window's sessions alike: the pointer's column and row as the click handlers
// read them (the driver reports the column doubled).
#pragma once

struct ScreenSpot {
  int x, y;
};

// The main screen.
constexpr ScreenSpot StartIconSpot{20, 180};
constexpr ScreenSpot FileIconSpot{50, 180};
constexpr ScreenSpot ColourIconSpot{80, 180};
constexpr ScreenSpot TitleLineSpot{50, 12};  // the about box
constexpr ScreenSpot MagnifyUpSpot{95, 68};  // the right-hand slider's upper arrow
constexpr ScreenSpot PlotAreaSpot{250, 60};
// The file dialog at its first place (60, 50, 220, 135).
constexpr ScreenSpot NameFieldSpot{120, 67};
constexpr ScreenSpot DialogOkSpot{150, 125};
constexpr ScreenSpot DialogCancelSpot{190, 125};
constexpr ScreenSpot SaveFileSpot{123, 90};
constexpr ScreenSpot LoadFileSpot{123, 102};
constexpr ScreenSpot KorbitFileSpot{208, 90};
constexpr ScreenSpot PcxGraphicsSpot{208, 102};
// The buttons of the question box (the exit question, the replace question) and the
// notice's OK.
constexpr ScreenSpot QuestionOkSpot{135, 110};
constexpr ScreenSpot QuestionCancelSpot{185, 110};
constexpr ScreenSpot NoticeOkSpot{215, 115};
