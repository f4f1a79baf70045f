// The built-in images: icons, buttons, the close box, arrows, the slider thumb and radio buttons.
//
// Each is width x height colour indices, row by row from the top; none holds the
// transparent 255, so all are drawn opaque. They are made at compile time from the
// tables in images.cpp, and are used like plain arrays.
#pragma once

#include <cstdint>

// --- Globals ---------------------------------------------------------------------------
extern const uint8_t (&StartIconMandelbrot)[23 * 20];  // a small Mandelbrot set
extern const uint8_t (&StartIconJulia)[23 * 20];       // a small Julia set
extern const uint8_t (&FileIcon)[23 * 20];             // a floppy disk
extern const uint8_t (&CycleIcon)[23 * 20];            // a ring of the fifteen fractal hues
extern const uint8_t (&QuitIcon)[23 * 20];             // the word BYE
extern const uint8_t (&ResetButtonSprite)[31 * 11];
extern const uint8_t (&OkButtonSprite)[31 * 11];
extern const uint8_t (&CancelButtonSprite)[31 * 11];
extern const uint8_t (&CloseBoxSprite)[8 * 7];
extern const uint8_t (&ArrowUpSprite)[10 * 7];
extern const uint8_t (&ArrowDownSprite)[10 * 7];
extern const uint8_t (&ThumbSprite)[10 * 7];
extern const uint8_t (&RadioOnSprite)[7 * 7];
extern const uint8_t (&RadioOffSprite)[7 * 7];
