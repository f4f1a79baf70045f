// The last plot's view through the renderer, which knows nothing of the interface.
#include "app/poster.h"

#include "fractal/plot.h"
#include "render/picture.h"
#include "render/pool.h"
#include "render/viewfile.h"

using namespace kelp::fractal;

bool savePlotPoster(AtomicFile& file, std::string& reason) {
  RenderView view = viewOfParams(PlottedParams);
  view.width = view.height = PosterSize;
  ThreadPool pool(coreCount());
  return renderIntoFile(view, pool, PictureType::Png, file, reason);
}

PictureText plotViewText() { return {ViewTextKey, viewFileText(viewOfParams(PlottedParams))}; }
