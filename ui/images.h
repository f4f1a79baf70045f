// The built-in images: icons, buttons, the close box, arrows, the slider thumb and radio buttons.
#pragma once

#include <cstdint>

// --- Globals ---------------------------------------------------------------------------
extern const uint8_t StartIconMandelbrot[23 * 20];
extern const uint8_t StartIconJulia[23 * 20];
extern const uint8_t FileIcon[23 * 20];
extern const uint8_t CycleIcon[23 * 20];
extern const uint8_t QuitIcon[23 * 20];
extern const uint8_t ResetButtonSprite[31 * 11];
extern const uint8_t OkButtonSprite[31 * 11];
extern const uint8_t CancelButtonSprite[31 * 11];
extern const uint8_t CloseBoxSprite[8 * 7];
extern const uint8_t ArrowUpSprite[10 * 7];
extern const uint8_t ArrowDownSprite[10 * 7];
extern const uint8_t ThumbSprite[10 * 7];
extern const uint8_t RadioOnSprite[7 * 7];
extern const uint8_t RadioOffSprite[7 * 7];
