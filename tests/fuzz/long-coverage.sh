#!/usr/bin/env bash
# long-coverage.sh FUZZBUILD COVERAGEBUILD SECONDS [AT_ONCE]: runs every fuzzer of FUZZBUILD
# for SECONDS on one core each (AT_ONCE of them at a time, 3 unless told) from its seeds,
# then reports the line coverage its corpus reaches (tests/fuzz/coverage.sh, on the build
# with clang's coverage mapping). The corpora and the fuzzers' scratch files go to a
# temporary folder, removed when done; a fuzzer's finding stops the script, its input kept.
set -euo pipefail
fuzzbuild=$1 covbuild=$2 seconds=$3 atonce=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kelp-long-coverage.XXXXXX")
targets=()
for f in "$fuzzbuild"/tests/fuzz/fuzz-*; do [ -x "$f" ] && targets+=("${f##*/fuzz-}"); done
run() {
  local t=$1
  mkdir -p "$work/$t/corpus" "$work/$t/scratch"
  TMPDIR=$work/$t/scratch "$fuzzbuild/tests/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=2048 -close_fd_mask=1 -artifact_prefix="$work/$t/" "$work/$t/corpus" "$here/$t" \
    </dev/null >"$work/$t/log" 2>&1
}
failed=()
for ((i = 0; i < ${#targets[@]}; i += atonce)); do
  pids=()
  for t in "${targets[@]:i:atonce}"; do run "$t" & pids+=("$!:$t"); done
  for p in "${pids[@]}"; do wait "${p%%:*}" || failed+=("${p#*:}"); done
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "long-coverage.sh: ${failed[*]} found a fault; logs and inputs are kept in $work" >&2
  exit 1
fi
for t in "${targets[@]}"; do
  echo "== fuzz-$t, $seconds s: $(grep -c . <(ls "$work/$t/corpus")) inputs"
  "$here/coverage.sh" "$covbuild" "$t" "$work/$t/corpus" | tail -n +3
done
rm -rf "$work"
