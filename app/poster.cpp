// The last plot's view through the renderer, which knows nothing of the interface.
#include "app/poster.h"

#include "fractal/plot.h"
#include "render/picture.h"

using kelp::fractal::PlottedParams;

bool savePlotPoster(const char* path, std::string& reason) {
  RenderView view = viewOfParams(PlottedParams);
  view.width = view.height = PosterSize;
  return renderToFile(view, coreCount(), path, reason);
}
