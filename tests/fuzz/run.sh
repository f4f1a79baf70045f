#!/usr/bin/env bash
# run.sh FUZZER SEEDS SECONDS: runs one fuzzer for SECONDS on one core from its seed
# corpus. What the run makes (new inputs, crash inputs, the program's scratch files, the
# log) goes to a temporary folder, removed when nothing was found and kept, with its path
# printed, when something was; the seed folder is only read.
set -uo pipefail
fuzzer=$1 seeds=$2 seconds=$3
# Every save the program makes ends in fsync, which on a disk would set the pace; a memory
# file system, where there is one, answers it at once.
base=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/kelp-$(basename "$fuzzer").XXXXXX")
mkdir "$work/corpus"
# Standard output is closed (the programs' own text, --help), standard input empty, so that
# an input naming /dev/stdin reads nothing rather than waits.
TMPDIR=$work "$fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
  -close_fd_mask=1 -artifact_prefix="$work/" "$work/corpus" "$seeds" </dev/null >"$work/log" 2>&1
status=$?
if [ $status -eq 0 ]; then
  # The figures of the run: its last status line and its statistics.
  grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$work/log" | tail -n 1
  grep '^stat::' "$work/log"
  rm -rf "$work"
  exit 0
fi
tail -n 60 "$work/log"
echo "run.sh: $(basename "$fuzzer") failed (exit $status); its log, crash input and scratch files are kept in $work" >&2
exit 1
