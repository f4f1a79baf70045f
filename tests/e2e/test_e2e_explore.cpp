// kelp-orbit-explore in a private X server, driven by xdotool: a wheel notch and a drag by
// a real pointer, Ctrl+S, and the window at rest against kelp-orbit-render's still of the
// view it saved; SIGTERM ends it cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/xsession.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

TEST(ExploreWindow, RealInputComesToRestOnTheRenderersStillOfTheSavedView) {
  ScratchDir dir;
  XServer server;
  std::string why;
  if (!server.start(dir / "xvfb.log", &why)) GTEST_SKIP() << "no X server can be started here (" << why << ")";
  // The window's picture taken with import, set beside the renderer's still of the view file
  // Ctrl+S wrote; the log says when each picture is at rest.
  const std::string script = std::string("set -u\n") +
      "exe=" + shellQuoted(KELP_EXPLORE_EXE) + "\nrender=" + shellQuoted(KELP_RENDER_EXE) + "\n" +
      R"SH(cd "$1"
rests() { grep -c ' exact ' log.txt 2>/dev/null || echo 0; }
wait_rests() { for i in $(seq 600); do [ "$(rests)" -ge "$1" ] && return 0; sleep 0.1; done; echo "no rest $1"; return 1; }
SDL_RENDER_DRIVER=software "$exe" --size 320x200 --no-status --log --threads 2 > log.txt 2> err.txt &
pid=$!
win=$(xdotool search --sync --name '^Kelp Orbit Explorer$' | head -1)
wait_rests 1 || exit 1
xdotool mousemove --window "$win" 200 60 click 4
wait_rests 2 || exit 1
xdotool mousemove --window "$win" 100 100 mousedown 1 mousemove --window "$win" 130 120 sleep 0.2 mouseup 1
wait_rests 3 || exit 1
sleep 0.3
xdotool key --window "$win" ctrl+s
for i in $(seq 100); do [ -e VIEW0001.toml ] && break; sleep 0.1; done
import -window "$win" -depth 8 png24:shot.png
"$render" VIEW0001.toml -q -o still.png || exit 1
echo "differ $(compare -metric AE shot.png still.png null: 2>&1)"
kill -TERM $pid
wait $pid
echo "exit $?"
ls
)SH";
  writeBytes(dir / "e2e.sh", std::vector<uint8_t>(script.begin(), script.end()));
  const Finished f = runTool({"sh", dir / "e2e.sh", dir.path()}, {"DISPLAY=" + server.display()}, 120000);
  ASSERT_TRUE(f.ended) << f.out;
  EXPECT_EQ(f.exitCode, 0) << f.out;
  EXPECT_NE(f.out.find("differ 0\n"), std::string::npos) << f.out << readText(dir / "err.txt");
  EXPECT_NE(f.out.find("exit 0\n"), std::string::npos) << f.out;
  // The view saved is the notch's zoom (x2) and nothing is left but what was asked for.
  const std::string view = readText(dir / "VIEW0001.toml");
  EXPECT_NE(view.find("zoom = \"2\""), std::string::npos) << view;
  EXPECT_NE(view.find("rotate = \"90\""), std::string::npos) << view;
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"VIEW0001.toml", "e2e.sh", "err.txt", "log.txt",
                                                           "shot.png", "still.png", "xvfb.log"}));
  const std::string log = readText(dir / "log.txt");
  EXPECT_NE(log.find(" zoom=2 limit="), std::string::npos) << log;
}

}  // namespace
