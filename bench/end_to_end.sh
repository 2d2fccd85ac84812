#!/usr/bin/env bash
# End-to-end speed of krevoimg-cli: a whole command-line conversion against decoding the
# picture alone with the library (bench/decode_picture), and the peak memory of each, on a
# generated photo-like picture and on the team's photo set, each as PNG and as JPEG.
# Prints a table; with -B, a second build is measured alongside (before and after a change).
# Usage: bench/end_to_end.sh [-b BUILD_DIR] [-B OTHER_BUILD_DIR] [-p PHOTO_DIR] [-s WIDTHxHEIGHT] [-r RUNS]
#   -b  build tree with krevoimg-cli, bench/decode_picture, bench/make_bench_picture (default: build)
#   -B  a second build tree measured the same way, its runs taking turns with the first's
#   -p  folder for the photo set (default: BUILD_DIR/bench-pictures), prepared by
#       bench/prepare_photos.sh (or $KREVO_BENCH_PICTURES)
#       when not ready; "-" leaves the set out
#   -s  size of the generated picture (default: 4000x3000, 12 megapixels)
#   -r  runs of each command; the best wall time and the largest peak count (default: 5)
#
# Columns: decode = bench/decode_picture (in-process time, and the whole process's wall
# time); cli = krevoimg-cli --no-speed -q -o FILE; ratio = cli wall / decode wall; peaks
# in MB. A row of several files adds up their times and shows the largest peaks.
set -euo pipefail
build=build other= photos= size=4000x3000 runs=5
while getopts "b:B:p:s:r:" flag; do
  case $flag in
    b) build=$OPTARG ;;
    B) other=$OPTARG ;;
    p) photos=$OPTARG ;;
    s) size=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
photos=${photos:-$build/bench-pictures}
width=${size%x*}
height=${size#*x}
builds=("$build")
[ -n "$other" ] && builds+=("$other")
for b in "${builds[@]}"; do
  for tool in bench/make_bench_picture bench/decode_picture krevoimg-cli; do
    [ -x "$b/$tool" ] || { echo "$b/$tool is missing: build first (make build)" >&2; exit 1; }
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The rows: a label and the files it measures.
labels=() rowfiles=()
add_row() { labels+=("$1"); shift; rowfiles+=("$*"); }

"$build/bench/make_bench_picture" "$width" "$height" "$work/generated.png"
"$build/bench/make_bench_picture" "$width" "$height" "$work/generated.jpg"
megapixels=$(awk -v w="$width" -v h="$height" 'BEGIN{printf "%.1f", w*h/1e6}')
add_row "generated ${width}x${height} ($megapixels MP) PNG" "$work/generated.png"
add_row "generated ${width}x${height} ($megapixels MP) JPEG" "$work/generated.jpg"

if [ "$photos" != "-" ]; then
  "${KREVO_BENCH_PICTURES:-$(dirname "$0")/prepare_photos.sh}" "$photos" >/dev/null
  mkdir -p "$work/photos"
  set_png=() set_jpg=() full_jpg=
  for f in "$photos"/*.png; do
    set_png+=("$f")
    jpg="$work/photos/$(basename "${f%.png}").jpg"
    convert "$f" -quality 90 "$jpg"
    set_jpg+=("$jpg")
  done
  for f in "$photos"/*-full.jpg; do full_jpg=$f; done
  add_row "${#set_png[@]} photos PNG" "${set_png[@]}"
  add_row "${#set_jpg[@]} photos JPEG" "${set_jpg[@]}"
  if [ -n "$full_jpg" ]; then
    full_size=$(identify -format '%wx%h' "$full_jpg")
    convert "$full_jpg" "$work/photos/full.png"
    add_row "full-size photo $full_size PNG" "$work/photos/full.png"
    add_row "full-size photo $full_size JPEG" "$full_jpg"
  fi
fi

# Runs a command once: prints its wall time in seconds and its peak memory in KB; its
# standard output goes to $work/out.
run_once() {
  local start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$work/mem" "$@" >"$work/out" 2>"$work/err"; then
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  printf '%s %s\n' "$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.4f", b-a}')" "$(tail -1 "$work/mem")"
}

min() { awk -v a="$1" -v b="$2" 'BEGIN{print (a == "" || b < a) ? b : a}'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN{print (a == "" || b > a) ? b : a}'; }
add() { awk -v a="$1" -v b="$2" 'BEGIN{print a + b}'; }

printf 'krevoimg-cli against decoding alone; best of %d runs (wall), %s\n' "$runs" \
  "$(nproc) cores"
printf '%-34s %-24s %9s %9s %9s %6s %9s %9s\n' picture build "decode s" "wall s" "cli s" ratio \
  "dec MB" "cli MB"
for i in "${!labels[@]}"; do
  read -r -a files <<<"${rowfiles[$i]}"
  declare -A inproc=() dwall=() dmem=() cwall=() cmem=()
  for f in "${files[@]}"; do
    declare -A best_in=() best_dw=() best_cw=()
    for _ in $(seq "$runs"); do
      for b in "${builds[@]}"; do
        read -r wall mem < <(run_once "$b/bench/decode_picture" "$f")
        best_in[$b]=$(min "${best_in[$b]:-}" "$(awk '{print $3}' "$work/out")")
        best_dw[$b]=$(min "${best_dw[$b]:-}" "$wall")
        dmem[$b]=$(max "${dmem[$b]:-}" "$mem")
        read -r wall mem < <(run_once "$b/krevoimg-cli" --no-speed -q -o "$work/out.xhtml" "$f")
        best_cw[$b]=$(min "${best_cw[$b]:-}" "$wall")
        cmem[$b]=$(max "${cmem[$b]:-}" "$mem")
      done
    done
    for b in "${builds[@]}"; do
      inproc[$b]=$(add "${inproc[$b]:-0}" "${best_in[$b]}")
      dwall[$b]=$(add "${dwall[$b]:-0}" "${best_dw[$b]}")
      cwall[$b]=$(add "${cwall[$b]:-0}" "${best_cw[$b]}")
    done
    unset best_in best_dw best_cw
  done
  for b in "${builds[@]}"; do
    printf '%-34s %-24s %9.3f %9.3f %9.3f %6.2f %9d %9d\n' "${labels[$i]}" "$b" "${inproc[$b]}" "${dwall[$b]}" \
      "${cwall[$b]}" "$(awk -v c="${cwall[$b]}" -v d="${dwall[$b]}" 'BEGIN{print c/d}')" \
      "$((dmem[$b] / 1024))" "$((cmem[$b] / 1024))"
  done
  unset inproc dwall dmem cwall cmem
done
