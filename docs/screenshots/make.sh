#!/usr/bin/env bash
# Remakes the README's pictures from the replay scripts beside this file:
#   docs/screenshots/make.sh [path/to/kelp-orbit-replay]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-$here/../../build/hosts/replay/kelp-orbit-replay}
cd "$here"
for script in *.txt; do "$replay" "$script"; done
# page-phone.png is the page itself, in headless Chromium: node docs/screenshots/page-phone.mjs
