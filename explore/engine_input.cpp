// The explorer's input: moves, history, the animated zoom, limits, colours, Julia sets,
// minibrots, view files and posters.
#include "explore/engine_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <mpfr.h>

#include "movie/view.h"
#include "platform/filewriter.h"
#include "render/decimal.h"
#include "render/minibrot.h"
#include "render/picture.h"
#include "render/pool.h"
#include "render/viewfile.h"

namespace {

constexpr size_t MostHistory = 1000;
// Wheel notches closer together than this are one move in the history.
constexpr std::chrono::milliseconds OneMove{600};
constexpr double PanShare = 0.125;  // of the screen, an arrow key
constexpr double PaletteDragPixels = 400.0;  // a pass of the gradient

// Takes the text only when all of it is one decimal number from low to high. from_chars skips no
// leading space, so " 12" fails; "12x" stops short of the end and fails too, and a number too
// large for 32 bits comes back as an error rather than wrapped.
std::optional<int32_t> wholeOf(const std::string& text, int32_t low, int32_t high) {
  int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < low || n > high)
    return std::nullopt;
  return n;
}

}  // namespace

// The engine is held by reference and must outlive the session. The colours are read from it so
// that later key presses change what it already draws with.
ExploreSession::ExploreSession(ExploreEngine& engine, const RenderView& start, std::string folder)
    : engine_(engine), current_(start), startView_(start), folder_(std::move(folder)) {
  colours_ = engine_.colours();
  engine_.show(current_);
}

// The search thread uses this session's members, so it must have ended before they go. cancel_ is
// the flag findMinibrot was given to watch; it is set first, so that join need not wait for a full
// search.
ExploreSession::~ExploreSession() {
  cancel_ = true;
  if (search_.joinable()) search_.join();
}

// Every change of view after the constructor passes through here, which keeps current_ and the
// engine in step. It writes no history: callers that want a way back call push first, or use go.
// The period of the last minibrot is shown only while its framing's centre lies within half a
// screen of this view's and the view is not zoomed out too far.
void ExploreSession::show(const RenderView& view) {
  current_ = view;
  engine_.show(view);
  periodShown_ = false;
  if (minibrot_.period > 0 && !view.julia) {
    // A view zoomed out this far from the framing shows the minibrot as a speck.
    constexpr double MostShallower = 64.0;
    const ViewShift at = shiftBetween(view, minibrot_.framed);
    const ScreenSize s = screenOf(view);
    periodShown_ = at.valid && std::fabs(at.right) <= s.width / 2.0 && std::fabs(at.down) <= s.height / 2.0 &&
                   at.scale >= 1.0 / MostShallower;
  }
}

// Keeps the view about to be left, so it must run before current_ changes. A view equal to the
// last entry is not stored twice, and beyond MostHistory the oldest goes. lastPush_ is what wheel
// measures its pauses from.
void ExploreSession::push() {
  if (history_.empty() || !(history_.back() == current_)) history_.push_back(current_);
  if (history_.size() > MostHistory) history_.erase(history_.begin());
  lastPush_ = Clock::now();
}

// The view a new move starts from. Taking the larger of the two limits means that the engine's
// choice can raise the session's limit here but not lower it; with a limit typed by hand, current_
// is returned as it is.
RenderView ExploreSession::base() const {
  RenderView v = current_;
  // The limit the engine raised the view to goes on with it.
  if (autoLimit_) v.limit = std::max(v.limit, engine_.status().view.limit);
  return v;
}

// The search thread calls this as well as the session, so the text and its time change together
// under lock_. The mutex is not recursive: a caller must not hold lock_ already.
void ExploreSession::setNote(const std::string& text) {
  const std::lock_guard<std::mutex> held(lock_);
  note_ = text;
  noteAt_ = Clock::now();
}

std::string ExploreSession::note() const {
  const std::lock_guard<std::mutex> held(lock_);
  constexpr std::chrono::seconds Shown{6};
  return Clock::now() - noteAt_ < Shown ? note_ : std::string();
}

void ExploreSession::go(const RenderView& view) {
  push();
  animation_.on = false;
  show(view);
}

// Only sets the animation up; tick does the moving. A notch doubles the zoom, a fine one
// multiplies it by 2^0.25, about 1.19. lastPush_ is renewed even when nothing is pushed, so
// notches at 0, 400 and 800 ms make one history entry: what counts is the pause between notches,
// not the length of the whole run.
void ExploreSession::wheel(double x, double y, double notches, bool fine) {
  const auto now = Clock::now();
  if (!animation_.on && now - lastPush_ > OneMove) push();
  lastPush_ = now;
  double factor = std::exp2(notches * (fine ? 0.25 : 1.0));
  RenderView from = base();
  if (animation_.on) {
    // The rest of the zoom under way joins the new one, about the new point.
    factor *= std::pow(animation_.factor, 1.0 - animation_.t);
    from = current_;
    from.limit = base().limit;
  }
  animation_ = {true, from, x, y, factor, 0.0, now};
}

// Applies each step at once, without animation or a history entry. The first test is written as a
// negation so that NaN is refused along with zero and negative factors.
void ExploreSession::pinch(double x, double y, double factor) {
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  animation_.on = false;
  const MoveResult moved = zoomedAbout(base(), x, y, factor);
  if (moved.stopped) setNote("the zoom stops at the renderer's range");
  show(moved.view);
}

// Stops a zoom under way, since the next tick would otherwise overwrite the drag. The history
// entry is made here, once, so a whole drag is undone by one Backspace; a palette drag leaves the
// history alone.
void ExploreSession::press(double x, double y, bool shift) {
  animation_.on = false;
  dragX_ = x, dragY_ = y;
  if (shift) {
    paletteDrag_ = true;
    paletteFrom_ = colours_.offset;
    return;
  }
  push();
  dragging_ = true;
  dragFrom_ = base();
}

void ExploreSession::motion(double x, double y) {
  // Pans from the view at the press by the whole distance so far, not from the last view by the
  // last step, so rounding does not add up over a long drag.
  if (dragging_) show(panned(dragFrom_, x - dragX_, y - dragY_).view);
  if (paletteDrag_) {
    // A drag of 100 pixels to the right adds 100 / 400 = 0.25 to the offset held at the press.
    colours_.offset = paletteFrom_ + (x - dragX_) / PaletteDragPixels;
    colours_.offsetGiven = true;
    applyColours();
  }
}

void ExploreSession::release(double x, double y) {
  // The last position is applied while the drag flags are still set; cleared first, they would
  // make motion ignore it.
  motion(x, y);
  dragging_ = paletteDrag_ = false;
}

// Two notches at once: 2^2 = 4 times in here, and 2^-2, a quarter, for the right button.
void ExploreSession::doubleClick(double x, double y) { wheel(x, y, 2.0, false); }
void ExploreSession::rightClick(double x, double y) { wheel(x, y, -2.0, false); }

// An empty or unchanged size is ignored. The history and the start view are refitted as well, so
// that Backspace and Home bring back views of the present screen size.
void ExploreSession::resize(ScreenSize size) {
  if (size.width < 1 || size.height < 1 || screenOf(current_) == size) return;
  animation_.on = false;
  show(viewOnScreen(base(), size));
  for (RenderView& v : history_) v = viewOnScreen(v, size);
  startView_ = viewOnScreen(startView_, size);
}

void ExploreSession::tick(Clock::time_point now) {
  if (animation_.on) {
    const double t = std::min(1.0, std::chrono::duration<double, std::milli>(now - animation_.started).count() /
                                       AnimationMs);
    // Kept for wheel, which works out from it how much of this zoom is left.
    animation_.t = t;
    // A power of t makes the zoom even to the eye: a factor of 4 stands at 2 halfway. Each step is
    // taken from the starting view, so errors do not build up, and the last one uses the factor
    // itself to end exactly on it.
    const double f = t >= 1.0 ? animation_.factor : std::pow(animation_.factor, t);
    const MoveResult moved = zoomedAbout(animation_.from, animation_.x, animation_.y, f);
    if (moved.stopped) setNote("the zoom stops at the renderer's range (1e" + std::to_string(MaxZoomPower) +
                               " to " + shortestDecimal(LeastZoom) + ")");
    show(moved.view);
    if (t >= 1.0 || moved.stopped) animation_.on = false;
  }
  if (searchDone_) {
    // searchDone_ is set near the end of the thread's work, so this join waits for little more
    // than the freeing of its cache.
    search_.join();
    searchDone_ = searching_ = false;
    std::unique_lock<std::mutex> held(lock_);
    if (foundValid_) {
      const RenderView found = found_;
      // Must be set before go: show, called from there, compares the new view with
      // minibrot_.framed to decide whether the period applies.
      minibrot_.framed = found, minibrot_.period = foundPeriod_;
      foundValid_ = false;
      held.unlock();
      go(found);
    }
  }
  if (recording_) recordRest();
  if (poster_ && poster_->done >= poster_->total) {
    const std::lock_guard<std::mutex> held(poster_->lock);
    setNote(poster_->note);
    poster_.reset();
  }
}

bool ExploreSession::busy() const { return animation_.on || searching_; }

// At rest the engine's picture carries the limit and the reference it was really drawn with; until
// then the session's own view is the best known.
RenderView ExploreSession::drawnView() const {
  RestPicture rest;
  if (engine_.restPicture(rest)) return rest.view;
  return base();
}

std::string ExploreSession::prompt() const {
  if (typingLimit_) return "limit (enter: auto) " + typing_;
  if (typingPoster_) return "poster size " + typing_;
  return "";
}

std::string ExploreSession::viewLine() const { return lineOfView(drawnView()); }

// Returns -1 without a poster, otherwise the share done: 540 of 2160 rows gives 0.25.
double ExploreSession::posterProgress() const {
  if (!poster_) return -1.0;
  return static_cast<double>(poster_->done) / static_cast<double>(std::max<int64_t>(poster_->total, 1));
}

// At rest, view and colours come from the same picture, so the file holds the fitted scale that
// was on show. nameOrReason carries the file's name on success and the reason on failure; the
// caller gets an empty string when nothing was saved.
std::string ExploreSession::saveView() {
  RestPicture rest;
  const bool atRest = engine_.restPicture(rest);
  const RenderView view = atRest ? rest.view : base();
  const ColourOptions colours = atRest ? rest.colours : colours_;
  std::string nameOrReason;
  if (!writeNumberedViewFile(folder_, view, colours, nameOrReason)) {
    setNote("the view could not be saved: " + nameOrReason);
    return "";
  }
  setNote("saved " + nameOrReason);
  return nameOrReason;
}

void ExploreSession::applyColours() { engine_.setColours(colours_); }

// Called on every tick while recording, so restCount tells a new picture from one already
// recorded. The count is noted only once a picture was obtained; a rest that could not be read is
// tried again at the next tick.
void ExploreSession::recordRest() {
  const int64_t rests = engine_.status().restCount;
  if (rests == recordedRests_) return;
  RestPicture rest;
  if (!engine_.restPicture(rest)) return;
  recordedRests_ = rests;
  // The movie draws each view from its own reference, as kelp-orbit-render draws it.
  RenderView view = rest.view;
  view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  recorder_.rest(view, std::chrono::duration<double>(Clock::now() - recordingFrom_).count());
}

void ExploreSession::toggleRecording() {
  if (!recording_) {
    recording_ = true;
    recorder_.clear();
    // No rest count is -1, so a picture already at rest when recording starts becomes the first
    // stop.
    recordedRests_ = -1;
    recordingFrom_ = Clock::now();
    recordRest();
    setNote("recording the flight (R again: stop)");
    return;
  }
  recordRest();
  recording_ = false;
  RestPicture rest;
  const ColourOptions colours = engine_.restPicture(rest) ? rest.colours : colours_;
  std::string recipe, nameOrReason;
  // The second call runs only if the first succeeded, so nameOrReason holds the reason of
  // whichever step failed, or the name of the flight written.
  if (!flightRecipe(recorder_.stops(), colours, FlightFps, recipe, nameOrReason) ||
      !writeNumberedFlight(folder_, recipe, nameOrReason)) {
    setNote("the flight could not be saved: " + nameOrReason);
    return;
  }
  setNote("flight " + nameOrReason + " written (" + std::to_string(recorder_.stops().size()) + " views)");
}

void ExploreSession::startPoster(ScreenSize size) {
  if (poster_ && poster_->done < poster_->total) {
    setNote("a poster is still being made");
    return;
  }
  RestPicture rest;
  RenderView view = engine_.restPicture(rest) ? rest.view : base();
  // The poster's own view: its size, drawn from its own reference as kelp-orbit-render would.
  view.width = size.width, view.height = size.height;
  view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  const ColourOptions colours = colours_;
  auto poster = std::make_shared<Poster>();
  poster->total = std::max(view.height, 1);
  poster_ = poster;
  const std::string folder = folder_;
  // The thread holds nothing of the session: a window closed while it runs ends the
  // process, and the poster, unnamed until complete, with it.
  std::thread([poster, view, colours, folder] {
    RenderProgress progress;
    progress.tick = [&poster](int32_t rows) { poster->done = rows; };
    AtomicFile file;
    FileFault fault;
    std::string reason, name;
    bool ok = beginNewFile(file, folder, fault);
    if (!ok) reason = fault.reason;
    if (ok) {
      // Half the cores: the window's own pictures go on beside it.
      ThreadPool pool(std::max(1, coreCount() / 2));
      try {
        ok = renderIntoFile(view, pool, PictureType::Png, file, reason, &progress, colours);
      } catch (const std::bad_alloc&) {
        ok = false, reason = "not enough memory";
      }
    }
    if (ok) {
      // Number 7 gives POSTER0007.png, inside the folder if one is set.
      auto nameOf = [&folder](int i) {
        char n[32];
        std::snprintf(n, sizeof n, "POSTER%04d.png", i);
        return folder.empty() ? std::string(n) : folder + "/" + n;
      };
      ok = finishFileAsNew(file, nameOf, 9999, name, fault);
      if (!ok) reason = fault.reason;
    }
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    const std::lock_guard<std::mutex> held(poster->lock);
    poster->note = ok ? "poster " + name + " written" : "the poster could not be made: " + reason;
    poster->done = poster->total.load();
  }).detach();
  setNote("poster " + std::to_string(size.width) + "x" + std::to_string(size.height) + " begun");
}

void ExploreSession::startMinibrot() {
  if (searching_) return;
  // Assigning to a std::thread that is still joinable ends the process, so an earlier search is
  // joined first.
  if (search_.joinable()) search_.join();
  searching_ = true;
  searchDone_ = false;
  const RenderView from = base();
  setNote("looking for a minibrot...");
  // The thread works on its own copy of the view and does not touch current_ or the history. It
  // leaves its find in found_ under lock_, and tick, on the session's side, makes the move.
  search_ = std::thread([this, from] {
    std::string reason;
    MinibrotWatch watch;
    watch.cancel = &cancel_;
    const std::optional<Minibrot> m = findMinibrot(from, reason, watch);
    if (m) {
      const RenderView framed = viewOnScreen(viewOfMinibrot(from, *m), screenOf(from));
      const std::lock_guard<std::mutex> held(lock_);
      found_ = framed;
      foundValid_ = true;
      foundPeriod_ = m->period;
    }
    // lock_ was released at the end of the block above, as setNote takes it again. searchDone_
    // follows last, so that tick finds the result complete.
    setNote(m ? "minibrot of period " + std::to_string(m->period) : "no minibrot: " + reason);
    searchDone_ = true;
    // MPFR's constants cached for this thread alone are freed by nothing else.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  });
}

// Returns true when the key was used. While a prompt is open it takes every key, so letters typed
// there trigger no commands.
bool ExploreSession::key(ExploreKey key, char text, bool ctrl, double pointerX, double pointerY) {
  const ScreenSize s = screenOf(current_);
  if (typingLimit_ || typingPoster_) {
    if (key == ExploreKey::Escape) {
      typingLimit_ = typingPoster_ = false, typing_.clear();
    } else if (key == ExploreKey::Backspace) {
      if (!typing_.empty()) typing_.pop_back();
    } else if (key == ExploreKey::Enter) {
      if (typingLimit_) {
        if (typing_.empty() || typing_ == "a" || typing_ == "A") {
          autoLimit_ = true;
          engine_.setAutoLimit(true);
          setNote("limit: automatic");
          show(base());
        } else if (const auto n = wholeOf(typing_, 1, MaxRenderLimit)) {
          autoLimit_ = false;
          // Switched off before the view is shown, so that the engine draws with the typed limit
          // instead of choosing its own.
          engine_.setAutoLimit(false);
          RenderView v = current_;
          v.limit = *n;
          go(v);
          setNote("limit " + std::to_string(*n));
        } else {
          setNote("'" + typing_ + "' is not a limit from 1 to " + std::to_string(MaxRenderLimit));
        }
      } else {
        const size_t x = typing_.find_first_of("xX");
        // Without an x, substr(0, npos) is the whole text and h stays empty, so "3840" alone is
        // refused while "3840x2160" gives both sides.
        const auto w = wholeOf(typing_.substr(0, x), 1, MaxRenderSide);
        const auto h = x == std::string::npos ? std::nullopt : wholeOf(typing_.substr(x + 1), 1, MaxRenderSide);
        if (w && h)
          startPoster({*w, *h});
        else
          setNote("'" + typing_ + "' is not a poster size WxH, 1 to " + std::to_string(MaxRenderSide) + " each");
      }
      typingLimit_ = typingPoster_ = false, typing_.clear();
    } else if (key == ExploreKey::Char && text > ' ' && text < 127 && typing_.size() < 24) {
      typing_ += text;
    }
    return true;
  }
  const double panX = s.width * PanShare, panY = s.height * PanShare;
  switch (key) {
    // Pan distances move the picture, as in a drag: Left pushes it to the right, by 240 pixels on
    // a screen 1920 wide, and uncovers what lies to the left.
    case ExploreKey::Left: go(panned(base(), panX, 0).view); return true;
    case ExploreKey::Right: go(panned(base(), -panX, 0).view); return true;
    case ExploreKey::Up: go(panned(base(), 0, panY).view); return true;
    case ExploreKey::Down: go(panned(base(), 0, -panY).view); return true;
    case ExploreKey::PageUp: wheel(s.width / 2.0, s.height / 2.0 - 1.0, 1.0, false); return true;
    case ExploreKey::PageDown: wheel(s.width / 2.0, s.height / 2.0 - 1.0, -1.0, false); return true;
    case ExploreKey::Home: go(startView_); return true;
    case ExploreKey::Backspace:
      if (history_.empty()) {
        setNote("no view before this one");
      } else {
        animation_.on = false;
        // The entry is removed only after show, which is handed a reference into the history. The
        // view being left is not stored, so there is no way forward again.
        show(history_.back());
        history_.pop_back();
      }
      return true;
    case ExploreKey::Help: help_ = !help_; return true;
    case ExploreKey::Escape:
      if (help_) help_ = false;
      return true;
    case ExploreKey::Enter: return false;
    case ExploreKey::Char: break;
  }
  const char c = static_cast<char>(text >= 'A' && text <= 'Z' ? text - 'A' + 'a' : text);
  if (ctrl) {
    if (c == 's') {
      saveView();
      return true;
    }
    return false;
  }
  switch (c) {
    case '+':
    case '=': wheel(s.width / 2.0, s.height / 2.0 - 1.0, 1.0, false); return true;
    case '-': wheel(s.width / 2.0, s.height / 2.0 - 1.0, -1.0, false); return true;
    case '?': help_ = !help_; return true;
    case 'l': typingLimit_ = true, typing_.clear(); return true;
    case 'p': typingPoster_ = true, typing_ = "3840x2160"; return true;
    case 'c': {
      colours_.kind = colours_.kind == ColouringKind::Bands    ? ColouringKind::Smooth
                      : colours_.kind == ColouringKind::Smooth ? ColouringKind::Distance
                                                               : ColouringKind::Bands;
      // Smooth and Distance get a built-in gradient if none is set; one chosen earlier is kept.
      if (colours_.kind != ColouringKind::Bands && colours_.gradient.stops.empty()) {
        colours_.paletteName = "program";
        builtInGradient(colours_.paletteName, colours_.gradient);
        colours_.autoScale = true;
      }
      applyColours();
      return true;
    }
    case 'g': {
      const std::vector<std::string> names = gradientNames();
      palette_ = (palette_ + 1) % names.size();
      colours_.paletteName = names[palette_];
      builtInGradient(colours_.paletteName, colours_.gradient);
      if (colours_.kind == ColouringKind::Bands) colours_.kind = ColouringKind::Smooth, colours_.autoScale = true;
      setNote("palette " + colours_.paletteName);
      applyColours();
      return true;
    }
    case '[':
    case ']':
      // Twenty presses of 0.05 go once through the gradient.
      colours_.offset += c == '[' ? -0.05 : 0.05;
      colours_.offsetGiven = true;
      applyColours();
      return true;
    case ',':
    case '.':
      colours_.autoScale = false;
      // 0.8 and 1.25 undo each other: 100 goes to 80 and back to 100, unless the clamp steps in.
      colours_.scale = std::clamp(colours_.scale * (c == ',' ? 0.8 : 1.25), 0.01, 1e9);
      applyColours();
      return true;
    case 'a':
      colours_.autoScale = true;
      applyColours();
      return true;
    case 'j': {
      RenderView v = base();
      if (v.julia) {
        // A session that began in a Julia view has no Mandelbrot view to return to and gets the
        // start-up view. A limit raised meanwhile is kept.
        v = hasMandelbrot_ ? mandelbrot_ : viewOnScreen(startUpView(), s);
        v.limit = std::max(v.limit, base().limit);
      } else {
        mandelbrot_ = v, hasMandelbrot_ = true;
        // The point under the pointer stays in decimal text, so the Julia constant keeps its
        // digits; only the note cuts them to 12 characters.
        const DecimalPoint p = pointAt(v, pointerX, pointerY);
        RenderView j = viewOnScreen(startUpView(), s);
        setViewValue(j, ViewValue::CentreX, "0");
        setViewValue(j, ViewValue::CentreY, "0");
        setViewValue(j, ViewValue::JuliaX, p.x);
        setViewValue(j, ViewValue::JuliaY, p.y);
        j.julia = true;
        j.limit = v.limit;
        v = j;
        setNote("Julia set of " + p.x.substr(0, 12) + ", " + p.y.substr(0, 12));
      }
      go(v);
      return true;
    }
    case 'n': startMinibrot(); return true;
    case 'r': toggleRecording(); return true;
    default: return false;
  }
}
