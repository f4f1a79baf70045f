// The explorer's engine: a view shown at once from what is known, then drawn exactly in
// passes on the renderer's pool and kernels, with nothing of any window in it (a host gives
// it views and takes its frames).
//
// A new view (show) is drawn at once as a preview: the last frame's pixels moved and scaled
// into place. A thread of the engine's own then computes it in passes: one point a 16x16
// block, one a 4x4 block, then every pixel, each frame taken as soon as it is there. The
// last pass is the renderer's own computation of the view (makeKernel's kernel, the
// renderer's colouring): at rest the frame is, byte for byte, kelp-orbit-render's still of
// the same view, size, limit and colours. A newer view makes all older work stale: it is
// dropped at its next task (a few thousand pixels).
//
// Deep views (render/deep.h's choice) share one reference orbit, computed on the engine's
// thread, never the host's: it is kept while it serves (zooming into its neighbourhood
// reuses it, the views then naming it as their reference) and replaced when it does not.
//
// What the last pass found (counts and smooth counts, distances when asked) is kept, so
// that new colours (setColours) redraw the frame without computing a pixel.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "explore/engine_view.h"
#include "render/colouring.h"
#include "render/view.h"

// Where the drawing of the latest view has got to.
enum class EnginePass { Preview, Blocks16, Blocks4, Exact, Rest };

// What the engine says about the latest view, for a status line.
struct EngineStatus {
  RenderView view;       // as drawn: the limit it chose, the reference it draws from
  EnginePass pass = EnginePass::Preview;
  int32_t rowsDone = 0;  // of the exact pass
  std::string kernel;    // the kernel's description ("AVX2", "deep, ...")
  bool deep = false;
  long referenceBits = 0;  // of the deep path's reference, 0 on the double path
  bool computingReference = false;
  double exactMs = 0.0;    // the last picture at rest: from its input to its exact frame
  int64_t restCount = 0;   // pictures at rest so far
};

// One picture at rest, as the renderer would write it.
struct RestPicture {
  RenderView view;           // with its limit and its reference
  ColourOptions colours;     // with a fitted scale, as drawn
  PixelFormat format = PixelFormat::Indexed8;
  std::vector<uint8_t> pixels;  // the picture's rows, top first, as the renderer's PNG holds them
};

class ExploreEngine {
 public:
  // threads: the pool's size (the renderer's default: coreCount()).
  explicit ExploreEngine(int threads);
  ~ExploreEngine();
  ExploreEngine(const ExploreEngine&) = delete;
  ExploreEngine& operator=(const ExploreEngine&) = delete;

  // Shows a view (its size the screen's, viewOnScreen): the preview now, the passes after.
  // A new size starts from nothing but the preview of the old frame, scaled.
  void show(const RenderView& view);
  // The latest view asked for.
  RenderView view() const;
  // New colours, drawn from what was found; a new colouring that needs what was not
  // found (distances) computes the view again. Samples are always 1 here.
  void setColours(const ColourOptions& colours);
  ColourOptions colours() const;
  // The limit chosen by the engine as the view deepens (on by default), or the view's own.
  void setAutoLimit(bool automatic, int32_t ceiling = 1000000);

  // Copies the frame into argb (0xAARRGGBB, screen rows top first) when it changed since
  // the last copy; false otherwise. Any thread, though one at a time.
  bool takeFrame(std::vector<uint32_t>& argb, ScreenSize& size);
  EngineStatus status() const;
  bool atRest() const;
  // Waits until the latest view is at rest or the time is up; true at rest.
  bool waitForRest(std::chrono::milliseconds timeout);
  // The picture at rest, false while the latest view is not.
  bool restPicture(RestPicture& out) const;

 private:
  struct State;
  void serve();
  std::unique_ptr<State> s_;
  std::thread worker_;
};

// The renderer's colour bytes of a picture at rest turned into the screen's pixels.
void screenPixelsOf(const RestPicture& picture, std::vector<uint32_t>& argb);
