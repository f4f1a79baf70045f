#!/bin/sh
# Debian's xaos, run as a black box, beside bench-explore's zoom section: the same 1920x1080
# screen, the same zoom (x1024 in 10 s towards c = i, the point staying where it is on the
# screen), limit 1000. It prints the frames a second of xaos's own rendering of that zoom
# (its -render mode, which also writes each frame as a PNG: no screen to count frames on)
# and how many pixels of its picture at rest, after the zoom and its calculation are done,
# differ from its picture of the same view computed afresh (-alwaysrecalc), which guesses
# nothing. bench-explore's figure for the explorer is 0.
set -eu
if ! command -v xaos > /dev/null; then
  echo "xaos is not installed (tools/install-deps.sh bench): nothing to set beside"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
cd "$dir"
# The start-up view is 7.68 x 4.32 about 0; at x1024 with c = i where it was on the screen.
cat > zoom.xaf << 'XAF'
(initstate)
(maxiter 1000)
(view 0 0 7.68 4.32)
(morphview 0 0.9990234375 0.0075 0.00421875)
(usleep 10000000)
(wait)
XAF
# render NAME [OPTION]: frames and seconds of xaos's rendering as NAMEnnnnnn.png
render() {
  name=$1
  shift
  start=$(date +%s.%N)
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir" xaos -render zoom.xaf -basename "$name" -size 1920x1080 \
    -renderframerate 60 "$@" > "$name.log" 2>&1 || { echo "xaos failed:" >&2; cat "$name.log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(ls "$name"*.png | wc -l) $(echo "$end - $start" | bc)"
}
set -- $(render guessed)
frames=$1 seconds=$2
last=$(ls guessed*.png | tail -1)
render exact -alwaysrecalc > /dev/null
exact=$(ls exact*.png | tail -1)
differ=$(compare -metric AE "$last" "$exact" null: 2>&1 || true)
printf 'xaos: %d frames in %.1f s, %.1f frames a second (with its PNG writing); at rest %s of 2073600 pixels differ from its picture computed afresh\n' \
  "$frames" "$seconds" "$(echo "$frames / $seconds" | bc -l)" "$differ"
