// The explorer's input as plain events (a wheel at a point, a drag, a key) and what they do
// to the view: the history of views, the animated zoom, the limit, the colours, the Julia
// toggle, minibrots, view files and posters. A host turns its own events into these calls
// and calls tick once a frame; the engine draws.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "explore/engine.h"
#include "render/flight.h"

// Keys the explorer knows besides the printable characters.
enum class ExploreKey {
  Char,  // a printable character, in text
  Left, Right, Up, Down, PageUp, PageDown, Home, Backspace, Enter, Escape, Help,
};

class ExploreSession {
 public:
  using Clock = std::chrono::steady_clock;

  // folder: where Ctrl+S's view files and P's posters go ("" the working one).
  ExploreSession(ExploreEngine& engine, const RenderView& start, std::string folder = "");
  ~ExploreSession();
  ExploreSession(const ExploreSession&) = delete;
  ExploreSession& operator=(const ExploreSession&) = delete;

  // The wheel at screen point (x, y): each notch zooms in by 2 (out for negative notches),
  // a quarter of that with fine, animated over AnimationMs.
  void wheel(double x, double y, double notches, bool fine);
  // The left button: down, moves, up; the picture follows the pointer. With shift the drag
  // shifts the palette instead.
  void press(double x, double y, bool shift);
  void motion(double x, double y);
  void release(double x, double y);
  void doubleClick(double x, double y);  // x4 into the point
  void rightClick(double x, double y);   // x4 out of it
  // A pinch about (x, y) by factor (above 1 in).
  void pinch(double x, double y, double factor);
  // A key; ctrl with S saves the view file. Returns true when the key was the explorer's.
  bool key(ExploreKey key, char text, bool ctrl, double pointerX, double pointerY);
  // A new window size.
  void resize(ScreenSize size);
  // Advances the animation to now and shows the view it reaches; call once a frame.
  void tick(Clock::time_point now);
  // Whether an animation or a search is still under way (the picture is not at rest).
  bool busy() const;

  // The latest view, as the engine is asked to draw it.
  const RenderView& current() const { return current_; }
  // The view as drawn at rest with its limit and reference, for saving.
  RenderView drawnView() const;
  // The one-line form of the view (full digits), for the clipboard.
  std::string viewLine() const;
  // A line the status shows for a while: what was saved, what was refused.
  std::string note() const;
  // The prompt open and what was typed after it ("limit 1000"), or "".
  std::string prompt() const;
  bool helpShown() const { return help_; }
  bool autoLimit() const { return autoLimit_; }
  // The period of the minibrot N last went to, while the view shows it: its nucleus on the
  // screen and the view not far shallower than the one framed on it; 0 otherwise.
  int64_t minibrotPeriod() const { return periodShown_ ? minibrot_.period : 0; }
  // The poster under way: its share done (0 to 1), or -1 when none is.
  double posterProgress() const;
  // Writes the view file now (Ctrl+S): its name, or "" and the note says why.
  std::string saveView();
  // R: starts recording the flight (every picture at rest from now a stop, at its time), or
  // stops it and writes its movie recipe to the next free FLIGHTnnnn.sh.
  void toggleRecording();
  bool recording() const { return recording_; }
  // Frames a second of the movies recordings make.
  static constexpr int32_t FlightFps = 30;
  // Sets and shows a view as if moved to (history kept).
  void go(const RenderView& view);

  static constexpr int AnimationMs = 120;

 private:
  void show(const RenderView& view);
  void push();
  RenderView base() const;
  void setNote(const std::string& text);
  void startPoster(ScreenSize size);
  void startMinibrot();
  void applyColours();

  ExploreEngine& engine_;
  RenderView current_;
  RenderView startView_;
  std::string folder_;
  std::vector<RenderView> history_;
  Clock::time_point lastPush_{};
  // The zoom under way: from `from`, by factor about (x, y), t from 0 to 1.
  struct Animation {
    bool on = false;
    RenderView from;
    double x = 0, y = 0, factor = 1, t = 0;
    Clock::time_point started{};
  } animation_;
  bool dragging_ = false, paletteDrag_ = false;
  double dragX_ = 0, dragY_ = 0;
  RenderView dragFrom_;
  double paletteFrom_ = 0;
  std::string typing_;
  bool typingLimit_ = false, typingPoster_ = false;
  bool help_ = false;
  bool autoLimit_ = true;
  RenderView mandelbrot_;  // the view a Julia picture goes back to
  bool hasMandelbrot_ = false;
  ColourOptions colours_;
  size_t palette_ = 0;

  mutable std::mutex lock_;
  std::string note_;                    // under lock_
  Clock::time_point noteAt_{};          // under lock_
  // The background work: a poster, a minibrot search.
  struct Poster {
    std::atomic<int64_t> done{0}, total{1};
    std::mutex lock;
    std::string note;  // under lock
  };
  std::shared_ptr<Poster> poster_;
  std::thread search_;
  std::atomic<bool> searching_{false}, searchDone_{false}, cancel_{false};
  RenderView found_;  // under lock_
  bool foundValid_ = false;  // under lock_
  int64_t foundPeriod_ = 0;  // under lock_
  // The minibrot last gone to: the view framed on it (its centre the nucleus) and its period.
  struct {
    RenderView framed;
    int64_t period = 0;
  } minibrot_;
  bool periodShown_ = false;
  // The flight being recorded, and the last picture at rest it has seen.
  bool recording_ = false;
  FlightRecorder recorder_;
  int64_t recordedRests_ = -1;
  Clock::time_point recordingFrom_{};
  void recordRest();
};
