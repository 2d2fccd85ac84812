#!/usr/bin/env bash
# Many pictures at once: one krevoimg-cli run converting N pictures into a folder, against
# N runs one after the other (each using every core for its rows) and against N runs
# started side by side by "xargs -P CORES". Prints the wall time and pictures per second of
# each, and checks that the batch wrote the same bytes as the runs one by one.
# Usage: bench/batch.sh [-b BUILD_DIR] [-p PHOTO_DIR] [-n N] [-s WIDTHxHEIGHT] [-r RUNS] [-- CLI_OPTIONS...]
#   -b  build tree with krevoimg-cli and bench/make_bench_picture (default: build)
#   -p  a folder of PNG or JPEG photos to convert, N of them taken in turn (default: the team's
#       photo set in BUILD_DIR/bench-pictures when bench/prepare_photos.sh made it, else
#       generated photo-like pictures)
#   -n  pictures in the batch (default: 12)
#   -s  size of the generated pictures (default: 1024x768, the photo set's width)
#   -r  runs of each way; the best wall time counts (default: 3)
#   CLI_OPTIONS are given to every run (default: --photo)
set -euo pipefail
shopt -s inherit_errexit
build=build photos= count=12 size=1024x768 runs=3
while getopts "b:p:n:s:r:" flag; do
  case $flag in
    b) build=$OPTARG ;;
    p) photos=$OPTARG ;;
    n) count=$OPTARG ;;
    s) size=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--photo)
cli=$build/krevoimg-cli
[ -x "$cli" ] || { echo "$cli is missing: build first (make build)" >&2; exit 1; }
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

[ -z "$photos" ] && [ -f "$build/bench-pictures/.ready" ] && photos=$build/bench-pictures
sources=()
if [ -n "$photos" ]; then
  for f in "$photos"/*.png "$photos"/*.jpg; do [ -f "$f" ] && sources+=("$f"); done
  [ ${#sources[@]} -gt 0 ] || { echo "no PNG or JPEG photos in $photos" >&2; exit 1; }
  described="photos from $photos"
else
  maker=$build/bench/make_bench_picture
  [ -x "$maker" ] || { echo "$maker is missing: build first (make build)" >&2; exit 1; }
  width=${size%x*} height=${size#*x}
  # A few sizes, so that the pictures are not all alike.
  for i in 0 1 2 3; do
    "$maker" $((width - 16 * i)) $((height + 12 * i)) "$work/generated-$i.png"
    sources+=("$work/generated-$i.png")
  done
  described="generated photo-like pictures about ${size}"
fi
pictures=()
for ((i = 0; i < count; i++)); do
  src=${sources[i % ${#sources[@]}]}
  ext=${src##*.}
  cp "$src" "$work/in/picture-$i.$ext"
  pictures+=("$work/in/picture-$i.$ext")
done

now() { date +%s.%N; }
# The best wall time of `runs` runs of the command, the folder emptied before each.
best() {
  local out=$1; shift
  local fastest=
  for ((r = 0; r < runs; r++)); do
    rm -rf "$out"; mkdir -p "$out"
    local start end
    start=$(now)
    "$@"
    end=$(now)
    fastest=$(awk -v s="$start" -v e="$end" -v f="$fastest" 'BEGIN{t=e-s; if (f == "" || t < f) f=t; printf "%.3f", f}')
  done
  echo "$fastest"
}
one_by_one() {
  for p in "${pictures[@]}"; do
    local name=${p##*/}
    "$cli" -q "${options[@]}" -o "$work/alone/${name%.*}.html" "$p"
  done
}
side_by_side() {
  printf '%s\0' "${pictures[@]}" |
    xargs -0 -P "$cores" -I{} sh -c 'p=$1 out=$2; shift 2; n=${p##*/}; exec "$0" -q "$@" -o "$out/${n%.*}.html" "$p"' \
      "$cli" {} "$work/xargs" "${options[@]}"
}
batch() { "$cli" -q "${options[@]}" "${pictures[@]}" -o "$work/batch/"; }

alone=$(best "$work/alone" one_by_one)
xargs_time=$(best "$work/xargs" side_by_side)
batch_time=$(best "$work/batch" batch)
diff -r -q "$work/alone" "$work/batch" >/dev/null || { echo "the batch wrote other bytes than the runs one by one" >&2; exit 1; }

echo "$count pictures ($described), options: ${options[*]}; $cores cores; best of $runs runs"
printf '%-34s %9s %11s %8s\n' way "wall (s)" pictures/s speed-up
row() { awk -v l="$1" -v t="$2" -v n="$count" -v a="$alone" 'BEGIN{printf "%-34s %9.2f %11.2f %7.2fx\n", l, t, n/t, a/t}'; }
row "one by one (N runs)" "$alone"
row "xargs -P $cores (N runs side by side)" "$xargs_time"
row "one batch run (-o DIR/)" "$batch_time"
