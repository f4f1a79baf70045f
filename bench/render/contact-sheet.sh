#!/bin/sh
# The deep-zoom section's views in smooth colours, with the old fixed scale (15 counts a pass)
# and with the scale fitted to each picture: one contact sheet PNG (top row fixed, bottom row
# fitted), and how much of the gradient each picture's middle counts (2nd to 98th
# percentile of the escaped pixels' counts) span, in passes: well under 1 is a few colours
# of the gradient (a flat picture), many is the gradient over and over between neighbouring
# pixels (confetti).
#   bench/render/contact-sheet.sh build/render/kelp-orbit-render docs/screenshots/auto-colours.png
set -eu
render=$1
sheet=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seahorse=-0.743643887037158704752191506114774,0.131825904205311970493132056385139
i=0
while read -r name view; do
  i=$((i + 1))
  for way in fixed fitted; do
    scale=""
    [ "$way" = fixed ] && scale="--palette-scale 15"
    # shellcheck disable=SC2086
    "$render" $view --size 240x180 --colouring smooth $scale -q -o "$work/$way-$i.png"
  done
  # shellcheck disable=SC2086
  "$render" $view --size 240x180 -q -o "$work/counts-$i.npy"
  # shellcheck disable=SC2086
  set -- $view
  while [ "$1" != --limit ]; do shift; done
  echo "$2" >"$work/limit-$i"
  echo "$name" >"$work/name-$i"
done <<VIEWS
shallow:_seahorse_valley_400 --centre -0.7453,0.1127 --zoom 400 --limit 2000
seahorse_valley_1e20 --centre $seahorse --zoom 1e20 --limit 20000
c_=_i_1e50 --centre 0,1 --zoom 1e50 --limit 5000
c_=_i_1e1000 --centre 0,1 --zoom 1e1000 --limit 100000
Julia_c_=_i_1e40 --centre 0,1 --julia 0,1 --zoom 1e40 --limit 5000
VIEWS
/usr/bin/python3 - "$work" "$sheet" "$i" <<'PY'
import math
import sys
import numpy
from PIL import Image
work, sheet, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
out = Image.new("RGB", (n * 244 - 4, 2 * 184 - 4), (255, 255, 255))
print("| view | counts, 2nd to 98th percentile | fixed scale 15: passes | fitted scale | fitted: passes |")
print("|---|---|---|---|---|")
for i in range(1, n + 1):
    for row, way in enumerate(("fixed", "fitted")):
        out.paste(Image.open(f"{work}/{way}-{i}.png").convert("RGB"), ((i - 1) * 244, row * 184))
    limit = int(open(f"{work}/limit-{i}").read())
    counts = numpy.load(f"{work}/counts-{i}.npy")
    escaped = counts[counts < limit].astype(float)
    low, high = numpy.percentile(escaped, [2, 98])
    colouring = Image.open(f"{work}/fitted-{i}.png").info["Kelp Orbit colouring"].split()
    scale = colouring[colouring.index("--palette-scale") + 1]
    s = float(scale.removeprefix("log:"))
    fitted = (math.log2(1 + high) - math.log2(1 + low)) / math.log2(1 + s)
    name = open(f"{work}/name-{i}").read().strip().replace("_", " ")
    print(f"| {name} | {low:.0f} to {high:.0f} | {(high - low) / 15:.2f} | `{scale}` | {fitted:.2f} |")
out.quantize(256, dither=Image.Dither.NONE).save(sheet, optimize=True)
PY
