// Input for the window backend's tests on SDL's dummy display: the window opened afresh,
// host events pushed as the desktop would send them, polls, and events that come later
// from another thread while the program waits.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/window/window.h"
#include "platform/platform.h"

// The window at 3x (960x600, no bars, as the dummy display opens it), keyboard and mouse
// reset: window point 3x + 1 is pointer column x, and the driver reports 2x.
inline void openWindowAfresh() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setGraphicsMode();
  SDL_SetWindowSize(kelp::window::Window.window, 960, 600);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  drainEvents();
  handleEvent(resized);
  kelp::driver::Keyboard = kelp::driver::KeyboardBuffer{};
  KeysBuffered = 0;
  KeyCountdown = 1;
  kelp::driver::MouseDrv.buttons = 0;
  resetMouse();
}

inline void pushEvent(SDL_Event e) {
  if (SDL_PushEvent(&e) != 1) ADD_FAILURE() << "event not queued: " << SDL_GetError();
}

inline SDL_Event motionEvent(int px, int py) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = px;
  e.motion.y = py;
  return e;
}

inline SDL_Event buttonEvent(bool down, uint8_t which, int px, int py) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = which;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = px;
  e.button.y = py;
  return e;
}

inline SDL_Event keyDownEvent(SDL_Keycode key, uint16_t modifiers = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  e.key.state = SDL_PRESSED;
  return e;
}

inline SDL_Event textEvent(const char* t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, t, sizeof e.text.text - 1);
  return e;
}

inline SDL_Event quitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

inline void motion(int px, int py) { pushEvent(motionEvent(px, py)); }
inline void button(bool down, uint8_t which, int px, int py) { pushEvent(buttonEvent(down, which, px, py)); }
inline void keyDown(SDL_Keycode key, uint16_t modifiers = 0) { pushEvent(keyDownEvent(key, modifiers)); }
inline void text(const char* t) { pushEvent(textEvent(t)); }
inline void quit() { pushEvent(quitEvent()); }

inline DriverMouse poll() {
  DriverMouse m;
  readMouse(m.x, m.y, m.buttons);
  return m;
}

// Events that come while the program waits (for a key, for the clock), pushed from another
// thread after the given delays; the destructor waits for the last one.
class LaterInput {
 public:
  struct Step {
    int afterMs;
    std::function<void()> push;
  };
  explicit LaterInput(std::vector<Step> steps)
      : thread_([steps = std::move(steps)] {
          for (const Step& s : steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(s.afterMs));
            s.push();
          }
        }) {}
  ~LaterInput() { thread_.join(); }
  LaterInput(const LaterInput&) = delete;
  LaterInput& operator=(const LaterInput&) = delete;

 private:
  std::thread thread_;
};
