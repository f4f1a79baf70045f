#!/usr/bin/env bash
# coverage.sh BUILD TARGET [CORPUS...]: the line coverage of the program's own files that the
# fuzzer TARGET reaches with its seeds and any corpus folders given (a long run's, say), from
# a build made with clang's coverage mapping (make fuzz-coverage makes one). Its scratch and
# profile files go to a temporary folder, removed when done.
set -euo pipefail
build=$1 target=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fuzzer=$build/tests/fuzz/fuzz-$target
work=$(mktemp -d "${TMPDIR:-/tmp}/kelp-coverage-$target.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/scratch"
TMPDIR=$work/scratch LLVM_PROFILE_FILE=$work/run.profraw "$fuzzer" -runs=0 -close_fd_mask=1 \
  "$here/$target" "$@" </dev/null >"$work/log" 2>&1 || { tail -n 30 "$work/log"; exit 1; }
llvm-profdata merge -sparse "$work/run.profraw" -o "$work/run.profdata"
# The program's sources only: not the tests, the fuzzers, the system's headers, nor the
# build's links to headers; for the renderer, what it is built from (its fuzzer links the
# whole program's libraries, of which it reaches no more).
sources=()
case $target in
  render) sources=("$root/render" "$root/codec/paramcodec.cpp" "$root/codec/pcxcodec.cpp") ;;
  viewfile) sources=("$root/render/viewfile.cpp" "$root/render/decimal.cpp" "$root/render/view.cpp") ;;
  palette) sources=("$root/render/colouring.cpp" "$root/render/command.cpp") ;;
  movie) sources=("$root/movie" "$root/render/viewfile.cpp" "$root/render/decimal.cpp") ;;
  deep) sources=("$root/render/reference.cpp" "$root/render/deep.cpp" "$root/render/deep_simd.cpp"
                 "$root/render/viewfile.cpp") ;;
  colours) sources=("$root/render/colouring.cpp" "$root/render/gradient.cpp" "$root/render/command.cpp") ;;
esac
llvm-cov report "$fuzzer" -instr-profile="$work/run.profdata" \
  -ignore-filename-regex="^/usr/|^$root/tests/|/layers/" "${sources[@]}" | sed "s|$root/||"
