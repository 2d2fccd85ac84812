#!/usr/bin/env bash
# Similarity benchmark: how recognisable krevoimg-cli's text art is where it is read, per profile and mode,
# on the team's nature photos, on scikit-image's sample photos (nobody tuned on them) and on generated
# line art. Profiles (bench/similarity/render_profiles.cpp):
#   window-dejavu, window-noto  the art of the document `krevoimg-cli -o` writes, in the window's preview's
#                               own look (DejaVu Sans before the document's Verdana), drawn by WebKitGTK, the
#                               engine of the window's web view, with DejaVu Sans alone or with
#                               fonts-noto-core installed;
#   discord, mastodon, telegram, twitch, bluesky
#                               the boxes of `--target NAME --format text`, rows joined back, drawn with
#                               Pango/HarfBuzz in the place's font, size, line height and default theme;
#   window-pango                (not by default) the document's font drawn with Pango instead of the web view.
# Each profile sees only its own fonts (bench/prepare_fonts.sh; the machine's font set is not changed).
# The score: the drawing cropped to the text grid, the picture's cells box-resized onto it, both blurred
# (sigma 3 px at 13 px, scaled with the font), SSIM with a Gaussian window (sigma 4 px, same scaling);
# also the characters, microseconds per cell, how far rows' ink leaves their line boxes and, for a target,
# its boxes against the place's real limits. Prints a table per profile and mode and a summary; writes
# OUT/montage-PROFILE.png (picture, then what was scored per mode) and OUT/PROFILE/*-crop.png.
# Usage: bench/similarity.sh [-b BUILD_DIR] [-c CLI] [-o OUT_DIR] [-r RUNS] [-P PROFILE]... [-m NAME=ARGS]...
#   -b  build tree with bench/similarity, bench/webview_snapshot, bench/make_line_art (default: build)
#   -c  the converter to measure (default: BUILD_DIR/krevoimg-cli)
#   -o  folder for montages, documents, snapshots and pictures (default: BUILD_DIR/similarity)
#   -r  runs per conversion, the best wall time counts (default: 3)
#   -P  a profile (repeatable; default: all but window-pango)
#   -m  a mode, NAME=ARGS (repeatable; default: as-drawn, photo (--photo), bw (--bw)); an argument @place
#       stands for the profile's place, as in -m fit="--photo --fit-font @place"
# The picture sets and fonts are prepared into BUILD_DIR/bench-pictures, bench-skimage and bench-fonts
# (quick when ready). The web view profiles run under xvfb-run when there is no display.
set -euo pipefail
build=build cli= out= runs=3 options=()
while getopts "b:c:o:r:P:m:" flag; do
  case $flag in
    b) build=$OPTARG ;;
    c) cli=$OPTARG ;;
    o) out=$OPTARG ;;
    r) runs=$OPTARG ;;
    P) options+=(--profile "$OPTARG") ;;
    m) options+=(--mode "$OPTARG") ;;
    *) sed -n '2,27p' "$0" >&2; exit 2 ;;
  esac
done
cli=${cli:-$build/krevoimg-cli}
out=${out:-$build/similarity}
here=$(dirname "$0")

for tool in "$build/bench/similarity" "$build/bench/webview_snapshot" "$build/bench/make_line_art" "$cli"; do
  [ -x "$tool" ] || { echo "$tool is missing: build first (make build; webview_snapshot needs libwebkit2gtk-4.0-dev)" >&2; exit 1; }
done

"$here/prepare_photos.sh" "$build/bench-pictures" >/dev/null
"$here/prepare_skimage_photos.sh" "$build/bench-skimage" >/dev/null
"$here/prepare_fonts.sh" "$build/bench-fonts" >/dev/null
mkdir -p "$out/line-art"
"$build/bench/make_line_art" "$out/line-art"

run=("$build/bench/similarity" --cli "$cli" --snapshot "$build/bench/webview_snapshot" --fonts "$build/bench-fonts"
     --set "nature=$build/bench-pictures" --set "skimage=$build/bench-skimage" --set "line-art=$out/line-art"
     --out "$out" --runs "$runs" "${options[@]}")
if [ -n "${DISPLAY:-}" ]; then
  exec "${run[@]}"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
