// Pictures made at once in one process, under ThreadSanitizer: the renderer keeps no state
// of its own between callers, so two pictures on two threads neither race nor differ from
// the same pictures made one after the other.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "render/picture.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

RenderView viewOf(double cx, double cy, double zoom, int32_t limit, int32_t w, int32_t h, bool julia) {
  RenderView v;
  v.centreX = cx, v.centreY = cy, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  if (julia) v.julia = true, v.juliaX = -0.8, v.juliaY = 0.156;
  return v;
}

TEST(ConcurrentPictures, TwoPicturesAtOnceEqualTheSameMadeAlone) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  struct Job {
    RenderView view;
    std::string name;
  } jobs[] = {
      {viewOf(-0.6, 0.2, 1.7, 90, 301, 203, false), "a.png"},
      {viewOf(0, 0, 1.2, 120, 203, 301, true), "b.pcx"},
  };
  for (const Job& job : jobs) {
    std::string reason;
    ASSERT_TRUE(renderToFile(job.view, 1, dir + "/alone-" + job.name, reason)) << reason;
  }
  std::string reasons[2];
  bool ok[2] = {false, false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      ThreadPool pool(3);
      ok[i] = renderToFile(jobs[i].view, pool, dir + "/" + jobs[i].name, reasons[i]);
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(jobs[i].name);
    EXPECT_TRUE(ok[i]) << reasons[i];
    EXPECT_EQ(readBytes(dir + "/" + jobs[i].name), readBytes(dir + "/alone-" + jobs[i].name));
  }
}

}  // namespace
