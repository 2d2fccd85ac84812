#!/usr/bin/env bash
# Prepares the second photo set of the similarity benchmark, photos nobody on the team tuned on: the
# natural photographs among scikit-image's sample pictures (Debian's python3-skimage package, BSD-3-Clause;
# sources in DIR/copyright), at their own size, as PNG. The synthetic and drawn samples (logo, horse,
# phantom, chessboards, palettes, text renders) and the bare textures (brick, grass, gravel) are left out.
#   prepare_skimage_photos.sh DIR      (quick when DIR is ready; needs apt and ImageMagick)
set -euo pipefail
dir=${1:?usage: prepare_skimage_photos.sh DIR}
[ -f "$dir/.ready" ] && exit 0
mkdir -p "$dir"
[ -x /usr/bin/convert ] || { apt-get update -q >/dev/null; DEBIAN_FRONTEND=noninteractive apt-get install -y -q imagemagick >/dev/null; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
(cd "$work" && { apt-get download python3-skimage >/dev/null 2>&1 || { apt-get update -q >/dev/null; apt-get download python3-skimage >/dev/null; }; })
dpkg -x "$work"/python3-skimage_*.deb "$work/x"
src=$work/x/usr/lib/python3/dist-packages/skimage/data
for name in astronaut.png camera.png chelsea.png clock_motion.png coffee.png coins.png hubble_deep_field.jpg \
            moon.png motorcycle_left.png page.png retina.jpg rocket.jpg; do
  # Colour profiles and odd chunks are dropped; the pixels stay as they are.
  /usr/bin/convert "$src/$name" -strip "PNG24:$dir/${name%.*}.png" 2>/dev/null
done
cp "$work/x/usr/share/doc/python3-skimage/copyright" "$dir/copyright"
touch "$dir/.ready"
ls "$dir"
