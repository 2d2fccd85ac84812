#!/usr/bin/env bash
# Similarity benchmark: how recognisable krevoimg-cli's text art is, per mode, on the team's
# photo set and on generated line art. Prints a table per mode (SSIM and correlation at
# viewing distance, characters, microseconds per cell) and writes OUT/montage.png.
# Usage: bench/similarity.sh [-b BUILD_DIR] [-c CLI] [-p PHOTO_DIR] [-o OUT_DIR] [-r RUNS]
#                            [-m NAME=ARGS]...
#   -b  build tree with bench/similarity and bench/make_line_art (default: build)
#   -c  the converter to measure (default: BUILD_DIR/krevoimg-cli)
#   -p  folder for the photo set (default: BUILD_DIR/bench-pictures); prepared by
#       bench/prepare_photos.sh (or $KREVO_BENCH_PICTURES) when not ready
#   -o  folder for the montage, the line art and thresholded pictures (default: BUILD_DIR/similarity)
#   -r  runs per conversion, the best wall time counts (default: 3)
#   -m  a mode, NAME=ARGS (repeatable; default: as-drawn, photo, bw40, photo-invert, bw40-pre,
#       each skipped when the converter lacks its option)
set -euo pipefail
build=build cli= photos= out= runs=3 modes=()
while getopts "b:c:p:o:r:m:" flag; do
  case $flag in
    b) build=$OPTARG ;;
    c) cli=$OPTARG ;;
    p) photos=$OPTARG ;;
    o) out=$OPTARG ;;
    r) runs=$OPTARG ;;
    m) modes+=(--mode "$OPTARG") ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
cli=${cli:-$build/krevoimg-cli}
photos=${photos:-$build/bench-pictures}
out=${out:-$build/similarity}

for tool in "$build/bench/similarity" "$build/bench/make_line_art" "$cli"; do
  [ -x "$tool" ] || { echo "$tool is missing: build first (make build)" >&2; exit 1; }
done

"${KREVO_BENCH_PICTURES:-$(dirname "$0")/prepare_photos.sh}" "$photos" >/dev/null
mkdir -p "$out/line-art"
"$build/bench/make_line_art" "$out/line-art"

exec "$build/bench/similarity" --cli "$cli" --set "photos=$photos" --set "line-art=$out/line-art" \
  --out "$out" --runs "$runs" "${modes[@]}"
