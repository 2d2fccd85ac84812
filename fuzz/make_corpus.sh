#!/usr/bin/env bash
# Rebuilds the seed corpus of the fuzz target from drawings made here with ImageMagick
# (apt-get install imagemagick; needed only to rebuild, not to run). Every input starts
# with the 8 settings bytes that the fuzz target reads, followed by the picture.
set -euo pipefail
cd "$(dirname "$0")"
im=${IM_CONVERT:-/usr/bin/convert-im6.q16}
out=corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A ring, a diagonal and a filled square on white, 24 x 24 unless a size is given first.
draw() {
  local size=24x24
  case "$1" in [0-9]*x[0-9]*) size=$1; shift ;; esac
  "$im" -size "$size" xc:white -fill none -stroke black -draw "circle 12,12 12,5" \
    -draw "line 0,0 23,23" -fill black -draw "rectangle 15,2 21,8" "$@"
}

draw PNG24:"$work/rgb.png"
draw -colors 4 PNG8:"$work/palette.png"
draw -colorspace Gray -depth 16 PNG:"$work/gray16.png"
draw -alpha set -channel A -fx "i<12?1:0.3" +channel PNG32:"$work/alpha.png"
draw 12x9 PNG24:"$work/small.png"
draw -quality 60 JPEG:"$work/baseline.jpg"
draw -quality 60 -interlace Plane JPEG:"$work/progressive.jpg"
draw GIF:"$work/frame1.gif"
"$im" -size 24x24 xc:white -fill black -draw "rectangle 2,2 10,10" GIF:"$work/frame2.gif"
"$im" -delay 10 "$work/frame1.gif" "$work/frame2.gif" -loop 0 GIF:"$work/animated.gif"
rm "$work/frame1.gif" "$work/frame2.gif"
draw -type TrueColor BMP3:"$work/rgb.bmp"
draw -type Palette -colors 4 -compress RLE BMP3:"$work/rle8.bmp"
draw -type TrueColor -compress LZW TIFF:"$work/rgb.tif"
# Stored turned: a TIFF with its Orientation field, a JPEG with EXIF data (an APP1 segment
# after the start marker: one big-endian directory entry, orientation 6).
draw 24x16 -type TrueColor -orient RightTop TIFF:"$work/turned.tif"
draw 24x16 -quality 60 JPEG:"$work/upright.jpg"
{ head -c 2 "$work/upright.jpg"
  printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01'
  printf '\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$work/upright.jpg"; } > "$work/turned.jpg"
rm "$work/upright.jpg"
draw 16x16 -colorspace Gray -depth 16 -compress None TIFF:"$work/gray16.tif"
draw 16x16 -type TrueColor PPM:"$work/raw.ppm"
draw 16x16 -colorspace Gray -compress None PGM:"$work/plain.pgm"
draw -type TrueColor -compress RLE TGA:"$work/rle.tga"
draw -type TrueColor PCX:"$work/rgb.pcx"
draw 16x16 -colors 16 ICO:"$work/icon.ico"
# A cursor is an icon file of type 2 (its hot spot where an icon has planes and bits).
{ printf '\x00\x00\x02\x00'; tail -c +5 "$work/icon.ico"; } > "$work/pointer.cur"
# Formats read by their own libraries (apt-get install webp libheif-examples).
draw PNG24:"$work/source.png"
cwebp -quiet -lossless "$work/source.png" -o "$work/lossless.webp"
cwebp -quiet -q 50 "$work/source.png" -o "$work/lossy.webp"
heif-enc -A -q 50 -o "$work/rgb.avif" "$work/source.png" >/dev/null
heif-enc -q 50 -o "$work/rgb.heic" "$work/source.png" >/dev/null
rm "$work/source.png"
cat > "$work/drawing.svg" <<'SVG'
<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><circle cx="12" cy="12" r="7" fill="none" stroke="#000"/><path d="M0 0L23 23" stroke="#000"/><rect x="15" y="2" width="6" height="6"/></svg>
SVG

for f in "$work"/*; do
  # Settings: border, speed mode; sliders 180; tint 28; fill '.'; split maximum 1501.
  printf '\x05\x5a\x5a\x03\x00\xdd\x05\x00' > "$out/seed-$(basename "$f")"
  cat "$f" >> "$out/seed-$(basename "$f")"
done
# The same photo converted while its rows decode on two threads, and read as a photo,
# in black and white and inverted.
for variant in 'arriving \x85\x5a\x5a\x03\x00' 'photo \x05\x5a\x5a\x03\x10' 'bw \x85\x5a\x5a\x03\x20' \
  'inverted \x05\x20\x5a\x03\xd0'; do
  set -- $variant
  printf "$2"'\xdd\x05\x00' > "$out/seed-$1-baseline.jpg"
  cat "$work/baseline.jpg" >> "$out/seed-$1-baseline.jpg"
done
ls -l "$out"
