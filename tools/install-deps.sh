#!/usr/bin/env bash
# Installs the Debian packages of the groups named, when any is missing:
#   tools/install-deps.sh GROUP...          install what is missing (as root or with sudo)
#   tools/install-deps.sh --missing GROUP...  print what is missing, exit 1 if anything is
#   tools/install-deps.sh --list GROUP...     print every package of the groups
# Groups (each target of the Makefile names the ones it needs):
#   build       compile and run the three programs (make build, make run, make install)
#   test-build  compile the tests as well (make build builds them when these are there)
#   test        everything every test needs (make test): build, test-build, web, package and
#               the tests' own tools
#   web         the web page (make web, make serve-web)
#   package     the .deb (make package)
#   bench       the benchmarks (make bench), the browser's among them
set -euo pipefail

declare -A group
group[build]="cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev libhwy-dev libcli11-dev
  zlib1g-dev libmpfr-dev libtomlplusplus-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev"
group[test-build]="libgtest-dev libgmock-dev"
group[package]="dpkg-dev file"
group[web]="cmake make emscripten libhwy-dev"
# The tests' tools: pictures (python3-pil, imagemagick), the window under a private X server
# (xvfb, xdotool), the page in a headless browser (chromium, npm for its DevTools client),
# the fuzzers (clang, libclang-rt-14-dev, llvm), the install and package checks, the movie
# maker's video checks (ffmpeg's ffprobe) and its many-host runs (parallel, openssh-server,
# slurm-wlm, munge).
group[test]="python3-pil xvfb xdotool imagemagick chromium clang libclang-rt-14-dev llvm
  desktop-file-utils appstream lintian man-db bash-completion shared-mime-info
  parallel openssh-server ffmpeg slurm-wlm munge"
group[bench]="libbenchmark-dev chromium xaos"
# Groups that bring others with them.
declare -A brings
brings[test-build]="build"
brings[test]="build test-build web package"
brings[bench]="build web"

usage() {
  echo "usage: $0 [--missing | --list] GROUP...   (groups: build test-build test web package bench)" >&2
  exit 2
}

mode=install
case ${1:-} in
  --missing) mode=missing; shift ;;
  --list) mode=list; shift ;;
esac
[ $# -gt 0 ] || usage

packages=()
node_wanted=0
npm_wanted=0
add_group() {
  [ -n "${group[$1]+set}" ] || { echo "$0: no group '$1'" >&2; usage; }
  # shellcheck disable=SC2206
  packages+=(${group[$1]})
  case $1 in
    web | bench) node_wanted=1 ;;  # the server of the page, Emscripten's tools
  esac
  case $1 in
    test | bench) npm_wanted=1 ;;  # the browser tests' DevTools client
  esac
  local more
  for more in ${brings[$1]:-}; do add_group "$more"; done
}
for g in "$@"; do add_group "$g"; done
# Node.js and npm: Debian's, unless the machine already has its own (whose nodejs package
# brings npm and conflicts with Debian's npm).
if [ $node_wanted -eq 1 ] && ! command -v node >/dev/null 2>&1; then packages+=(nodejs); fi
if [ $npm_wanted -eq 1 ] && ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

missing=()
declare -A seen
for p in "${packages[@]}"; do
  [ -z "${seen[$p]+set}" ] || continue
  seen[$p]=1
  [ $mode = list ] && { echo "$p"; continue; }
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ $mode = list ] && exit 0
if [ $mode = missing ]; then
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "${missing[*]}"
  exit 1
fi
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo="sudo"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root: apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
