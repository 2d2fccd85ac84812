#!/usr/bin/env bash
# Rebuilds the picture fixtures of the loading tests with ImageMagick (apt-get install
# imagemagick; needed only to rebuild them). All are drawn here: four quadrants of known
# colours, so that a test can check pixels without trusting the code under test.
#   top left red, top right green, bottom left blue, bottom right white (16 x 16)
set -euo pipefail
cd "$(dirname "$0")/pictures"
im=${IM_CONVERT:-/usr/bin/convert-im6.q16}
quad() {
  "$im" -size 16x16 xc:white -fill red -draw "rectangle 0,0 7,7" -fill lime -draw "rectangle 8,0 15,7" \
    -fill blue -draw "rectangle 0,8 7,15" "$@"
}
# Gray levels: top left black, top right 50 % (0x8000), bottom left 25 % (0x4000), bottom right white.
grayquad() {
  "$im" -size 16x16 xc:white -fill "gray(0%)" -draw "rectangle 0,0 7,7" -fill "gray(50%)" \
    -draw "rectangle 8,0 15,7" -fill "gray(25%)" -draw "rectangle 0,8 7,15" "$@"
}
quad -type Palette PNG8:quadrants-palette.png
grayquad -colorspace Gray -depth 16 -define png:bit-depth=16 -define png:color-type=0 PNG:quadrants-gray16.png
grayquad -colorspace Gray -depth 16 -compress None TIFF:quadrants-gray16.tif
# Left half opaque black, right half fully transparent.
"$im" -size 16x16 xc:none -fill black -draw "rectangle 0,0 7,15" PNG32:half-transparent.png
# Left half opaque red, right half the transparent colour of a GIF.
"$im" -size 16x16 xc:none -fill red -draw "rectangle 0,0 7,15" GIF:half-transparent.gif
# Two frames: the quadrants, then all black.
quad GIF:frame1.gif
"$im" -size 16x16 xc:black GIF:frame2.gif
"$im" -delay 10 frame1.gif frame2.gif -loop 0 GIF:two-frames.gif
rm frame1.gif frame2.gif
# All black, 64 x 64, not interlaced and interlaced (the tests cut them short).
"$im" -size 64x64 xc:black -type Palette -colors 2 GIF:black.gif
"$im" -size 64x64 xc:black -type Palette -colors 2 -interlace GIF GIF:black-interlaced.gif
# Transparent (index 2) beside an opaque magenta (index 1): a black disc on nothing, with a
# magenta square in the top left corner.
"$im" -size 23x17 xc:none -fill black -draw "circle 11,8 11,2" -fill magenta -draw "rectangle 0,0 4,4" \
  GIF:transparent.gif
# A dithered blend of four colours in 244 colours, which fills the LZW code table.
blend() {
  "$im" -size 97x61 xc: -sparse-color bilinear "0,0 red 96,0 lime 0,60 blue 96,60 white" \
    -dither FloydSteinberg -colors 256 "$@"
}
blend GIF:many-colours.gif
blend -interlace GIF GIF:many-colours-interlaced.gif
# A 20 x 10 frame (top left quarter blue, the rest red) at (7, 5) on a 64 x 48 screen.
"$im" -size 20x10 xc:red -fill blue -draw "rectangle 0,0 9,4" -repage 64x48+7+5 GIF:offset-frame.gif
ls -l
