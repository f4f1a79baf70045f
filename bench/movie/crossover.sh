#!/usr/bin/env bash
# Where rendering every frame beats keyframes: a zoom into c = i at 1e20 (66 doublings) at F
# frames a doubling (--ease off keeps F throughout), --exact against --keyframes one after
# the other, whole runs in seconds.
#   crossover.sh MOVIE_EXE [SIZE] [F ...]     (default 320x180, F 1.5 2 3 4 5 6 8)
set -euo pipefail
movie=$1
size=${2:-320x180}
shift $(($# < 2 ? $# : 2))
frames=("$@")
[ ${#frames[@]} -gt 0 ] || frames=(1.5 2 3 4 5 6 8)
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelp-crossover-XXXXXX")
trap 'rm -rf "$dir"' EXIT
for f in "${frames[@]}"; do
  seconds=$(awk -v f="$f" 'BEGIN { printf "%.3f", f * 66.44 / 30 }')
  line="$f frames a doubling at $size:"
  for mode in --exact --keyframes; do
    start=${EPOCHREALTIME/./}
    "$movie" --to 'centre=0,1 zoom=1e20 limit=2000' --limit 2000 --ease off --seconds "$seconds" --size "$size" \
      "$mode" -q -o "$dir/m.mp4"
    line+=" $mode $(((${EPOCHREALTIME/./} - start) / 1000)) ms"
    rm -f "$dir/m.mp4"
  done
  echo "$line"
done
