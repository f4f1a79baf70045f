// Parameter files from the host, decoded and shown as the file dialog's load does.
#include "app/hostfiles.h"

#include <algorithm>
#include <cmath>

#include "app/state.h"
#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"
#include "ui/panel.h"

using kelp::app::PlotsStarted;
using namespace kelp::fractal;
using namespace kelp::ui;

bool mainScreenWaits() {
  return !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None && !Mouse.dragging;
}

bool paramFileLoads(size_t size) { return paramFileSizeLoads(size); }

// No poll has drawn the pointer yet, so there is nothing to take off the screen.
void loadParamFileAtStart(const uint8_t* bytes, size_t size) {
  decodeParams(bytes, size, Params);
  drawControlPanel();
}

void loadParamFileNow(const uint8_t* bytes, size_t size) {
  // The guard lasts until the call below has returned, so the panel is fully drawn before the
  // pointer comes back over it.
  const PointerHidden hidden;
  loadParamFileAtStart(bytes, size);
}

uint32_t plotsStarted() { return PlotsStarted; }

HostSettings lastPlotSettings() {
  // Clicks and loads since the last plot change Params, not this copy; before any plot it holds
  // the defaults set by initInterfaceState.
  const FractalParams& p = PlottedParams;
  // Filled by position, so the order must match the members of HostSettings; two swapped doubles
  // would still compile.
  return {p.centreX,        p.centreY,       p.juliaX,     p.juliaY,
          p.iterationLimit, p.magnification, p.multiplier, p.juliaMode != FractalMode::Mandelbrot};
}

namespace {
double finiteOrZero(double r) { return std::isfinite(r) ? r : 0.0; }

// Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap it to -25536 and
// turn a large value into a negative one.
int16_t asWord(int n) { return static_cast<int16_t>(std::clamp(n, -32768, 32767)); }
}  // namespace

void loadSettingsAtStart(const HostSettings& settings) {
  Params.centreX = finiteOrZero(settings.centreX);
  Params.centreY = finiteOrZero(settings.centreY);
  Params.juliaX = finiteOrZero(settings.juliaX);
  Params.juliaY = finiteOrZero(settings.juliaY);
  Params.iterationLimit = asWord(settings.iterationLimit);
  Params.magnification = asWord(settings.magnification);
  Params.multiplier = asWord(settings.multiplier);
  Params.juliaMode = settings.julia ? FractalMode::Julia : FractalMode::Mandelbrot;
  // asWord only makes the numbers fit 16 bits, so this must come after the assignments and before
  // the panel shows them.
  keepInPanelRanges(Params);
  drawControlPanel();
}

void loadSettingsNow(const HostSettings& settings) {
  const PointerHidden hidden;
  loadSettingsAtStart(settings);
}
