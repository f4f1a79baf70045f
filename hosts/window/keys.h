// The key table: the host's keys as the PC's keyboard buffer holds them. Pure.
#pragma once

#include <SDL.h>

#include <cstdint>

// The keyboard buffer's word for a key without a typed character: low byte the character
// code (13, 8, 27, 9) or 0, high byte the PC scan code; 0 when the program never sees it.
uint16_t keyWord(SDL_Keycode key, uint16_t modifiers);
