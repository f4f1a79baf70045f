#!/usr/bin/env bash
# Remakes the README's pictures from the replay scripts beside this file:
#   docs/screenshots/make.sh [path/to/kelp-orbit-replay [path/to/kelp-orbit-render [path/to/kelp-orbit-movie]]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-$here/../../build/hosts/replay/kelp-orbit-replay}
cd "$here"
for script in *.txt; do "$replay" "$script"; done
# The posters: the same view in the program's bands, and smooth and anti-aliased.
render=${2:-$here/../../build/render/kelp-orbit-render}
view="--centre -0.7453,0.1127 --zoom 400 --limit 2000 --size 640x400 -q"
"$render" $view -o poster-bands.png
"$render" $view --colouring smooth --palette ember --palette-scale 40 --samples 3 -o poster-smooth.png
# The movie's first and last frames: a 6-second zoom from the start-up view into c = i at 1e20.
movie=${3:-$here/../../build/movie/kelp-orbit-movie}
clip=$(mktemp -d)
"$movie" --to 'centre=0,1 zoom=1e20 limit=3000' --seconds 6 --fps 30 --size 480x270 -q -o "$clip/"
cp "$clip/000000.png" movie-first.png
cp "$clip/000179.png" movie-last.png
rm -rf "$clip"
# The explorer's minibrot is the renderer's still of the view file it saved.
"$render" explore-minibrot.toml -q -o explore-minibrot.png
# page-phone.png is the page itself, in headless Chromium: node docs/screenshots/page-phone.mjs
# explore-phone.png is the explorer in headless Chromium: node docs/screenshots/explore-phone.mjs
