#!/usr/bin/env bash
# The movie maker's goals: a 30-second 1920x1080 movie at 30 frames a second from the start-up
# view into c = i at zoom 1e50, limit 5000, smooth colouring, made with keyframes and with --exact (each time:
# pieces, frames, encoder), and the same movie's shares on two hosts in network namespaces
# against one machine (tests/cluster/two_hosts.sh; at BENCH_MOVIE_SHARDED_SIZE, 640x360 by
# default, since its check decodes both movies whole).
#   bench-movie MOVIE_EXE SOURCE_DIR      (make bench runs it; BENCH_MOVIE_SIZE changes the size)
set -uo pipefail
movie=$1
source=$2
size=${BENCH_MOVIE_SIZE:-1920x1080}
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelp-bench-movie-XXXXXX")
trap 'rm -rf "$dir"' EXIT
args=(--to "centre=0,1 zoom=1e50 limit=5000" --limit 5000 --seconds 30 --fps 30 --colouring smooth)
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for mode in keyframes exact; do
  extra=()
  [ $mode = exact ] && extra=(--exact)
  start=${EPOCHREALTIME/./}
  line=$("$movie" "${args[@]}" --size "$size" "${extra[@]}" -o "$dir/$mode.mp4") || exit 1
  echo "$mode: $(((${EPOCHREALTIME/./} - start) / 1000)) ms in all; $line"
  rm -f "$dir/$mode.mp4"
done
if [ "$(id -u)" -eq 0 ]; then
  KELP_TWO_HOSTS_SECONDS=3600 "$source/tests/cluster/two_hosts.sh" "$movie" "$source" "${args[@]}" \
    --size "${BENCH_MOVIE_SHARDED_SIZE:-640x360}" | tail -1
else
  echo "sharded: not measured (network namespaces need root)"
fi
