#!/usr/bin/env bash
# How the window answers with a large picture, from inside the running program (a probe
# library preloaded into it, bench/window_probe.cpp):
#  - the time until the art of a WIDTH x HEIGHT photo-like JPEG shows in the preview,
#    opened as soon as the window is up, against 1.5 x (program start + the command line's
#    conversion of the same file + the web view alone loading the same document);
#  - the longest stretch in which the GUI thread handled no event while the picture is
#    opened, converted and shown, from the opening (the click, or the window up when the
#    picture was given to the program) until the art has loaded (the aim: at most 100 ms),
#    and apart from it the longest during start-up, before the opening;
#  - the peak memory of the program (/usr/bin/time -f %M) against the idle program's plus
#    3 x the decoded picture.
# Each figure is the best (times) or the highest (memory, stalls) of RUNS runs.
# Usage: bench/window_response.sh [BUILD_DIR] [WIDTH] [HEIGHT] [RUNS] [PROGRAM] [SOURCE] [OPENING]
#   PROGRAM: the window program to measure (default BUILD_DIR/krevoimg), e.g. one built
#   from an earlier commit; the probe and the helpers always come from BUILD_DIR.
#   SOURCE: a picture to scale to WIDTH x HEIGHT with ImageMagick (for example a photo of
#   build/bench-pictures, made by bench/prepare_photos.sh) instead of the generated one.
#   OPENING: "argument" (default) starts the program with the picture, `krevoimg PICTURE`;
#   "button" clicks "Open New Image" and has the probe answer the file prompt, for builds
#   from before the picture argument (whose prompt was wxFileSelector).
# KREVO_BENCH_FONTS: the fonts the program and the web view find: "machine" (default, the
#   machine's own), "dejavu" (DejaVu Sans alone), "noto" (DejaVu Sans and fonts-noto-core, as on
#   many desktops), or "both" (the two, one after the other); private fontconfig files made by
#   bench/prepare_fonts.sh, nothing installed.
set -euo pipefail
fonts=${KREVO_BENCH_FONTS:-machine}
if [ "$fonts" = both ]; then
  KREVO_BENCH_FONTS=dejavu "$0" "$@"
  KREVO_BENCH_FONTS=noto exec "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
width=${2:-4000}
height=${3:-4000}
runs=${4:-3}
program=${5:-$build/krevoimg}
source=${6:-}
opening=${7:-argument}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in bench/make_bench_picture bench/webview_load bench/libwindow_probe.so krevoimg-cli; do
  [ -e "$build/$tool" ] || { echo "build $tool first (cmake --build $build)"; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
case $fonts in
  machine) ;;
  dejavu | noto)
    "$(dirname "$0")/prepare_fonts.sh" "$build/bench-fonts"
    export FONTCONFIG_FILE="$build/bench-fonts/window-$fonts.conf" ;;
  *) echo "KREVO_BENCH_FONTS: machine, dejavu, noto or both"; exit 1 ;;
esac
# The program looks for a "xulrunner" folder beside it or up to two levels above.
dir=$(dirname "$program")
[ -d "$dir/xulrunner" ] || [ -d "$dir/../xulrunner" ] || [ -d "$dir/../../xulrunner" ] || mkdir "$dir/xulrunner"

export NO_AT_BRIDGE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 GDK_BACKEND=x11
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$width" "$height" "$runs" "$program" "$source" \
    "$opening"
fi

picture="$work/picture.jpg"
if [ -n "$source" ]; then
  convert "$source" -resize "${width}x${height}!" -quality 90 "$picture"
else
  "$build/bench/make_bench_picture" "$width" "$height" "$picture"
fi
decoded_mb=$(awk -v w="$width" -v h="$height" 'BEGIN{print w*h*3/1048576}')

best() { sort -n | head -1; }
highest() { sort -n | tail -1; }
field() { awk -v k="$1" '$1==k{print $2; exit}' "$2"; }

# The command line's conversion and the web view alone with its document.
cli=() view=()
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e" -o "$work/time" "$build/krevoimg-cli" -q -o "$work/art.xhtml" "$picture"
  cli+=("$(cat "$work/time")")
  view+=("$("$build/bench/webview_load" "$work/art.xhtml" 2>/dev/null | tail -1)")
done
cli_s=$(printf '%s\n' "${cli[@]}" | best)
view_s=$(printf '%s\n' "${view[@]}" | best)

# One run of the program with the probe; prints "start art stall startstall peak" (s, s,
# ms, ms, KB).
window_run() {
  local log="$work/probe.log" open=$1 arguments=()
  if [ -n "$open" ] && [ "$opening" = argument ]; then
    arguments=("$open")
    open=argument
  fi
  rm -rf "$log" "$work/config"
  # The probe takes its settings from the first process that loads it: the program. Each
  # run is a first start, with no settings remembered from another.
  TMPDIR="$work" XDG_CONFIG_HOME="$work/config" /usr/bin/time -f "%M" -o "$work/mem" timeout 300 \
    env KREVO_PROBE_LOG="$log" ${open:+KREVO_PROBE_OPEN="$open"} KREVO_PROBE_CLOSE=500 \
    LD_PRELOAD="$build/bench/libwindow_probe.so" "$program" "${arguments[@]}" >/dev/null 2>&1 || true
  local start art stall startstall
  start=$(field window "$log"); art=$(field art "$log")
  stall=$(awk '$1=="end"{print $3}' "$log"); startstall=$(awk '$1=="end"{print $4}' "$log")
  printf '%s %s %s %s %s\n' "$(awk -v t="${start:-0}" 'BEGIN{print t/1000}')" \
    "$(awk -v t="${art:-0}" 'BEGIN{print t/1000}')" "${stall:-0}" "${startstall:-0}" "$(tail -1 "$work/mem")"
}

idle_mem=() start=() art=() stall=() startstall=() peak=()
for _ in $(seq "$runs"); do
  read -r s _ _ _ m < <(window_run "")
  idle_mem+=("$m"); start+=("$s")
  read -r _ a st sst m < <(window_run "$picture")
  art+=("$a"); stall+=("$st"); startstall+=("$sst"); peak+=("$m")
done
start_s=$(printf '%s\n' "${start[@]}" | best)
art_s=$(printf '%s\n' "${art[@]}" | best)
stall_ms=$(printf '%s\n' "${stall[@]}" | highest)
startstall_ms=$(printf '%s\n' "${startstall[@]}" | highest)
idle_kb=$(printf '%s\n' "${idle_mem[@]}" | highest)
peak_kb=$(printf '%s\n' "${peak[@]}" | highest)

bound=$(awk -v a="$start_s" -v b="$cli_s" -v c="$view_s" 'BEGIN{print 1.5*(a+b+c)}')
limit_mb=$(awk -v i="$idle_kb" -v d="$decoded_mb" 'BEGIN{print i/1024+3*d}')
verdict() { awk -v x="$1" -v y="$2" 'BEGIN{print (x<=y) ? "within" : "OVER"}'; }
printf 'Window with a %d x %d JPEG (%.1f megapixels, %.0f MB decoded) %s, %d runs, fonts: %s, %s\n' "$width" \
  "$height" "$(awk -v w="$width" -v h="$height" 'BEGIN{print w*h/1e6}')" "$decoded_mb" \
  "${source:+from $(basename "$source")}" "$runs" "$fonts" "$program"
printf '  program start %.2f s, command line %.2f s, web view alone %.2f s\n' "$start_s" "$cli_s" "$view_s"
printf '  art shown after %.2f s: %s 1.5 x their sum = %.2f s\n' "$art_s" "$(verdict "$art_s" "$bound")" "$bound"
printf '  longest stall of the GUI thread from the opening to the art %.0f ms: %s 100 ms\n' "$stall_ms" \
  "$(verdict "$stall_ms" 100)"
printf '  (longest stall during start-up, before the opening: %.0f ms)\n' "$startstall_ms"
printf '  peak memory %d MB (idle %d MB): %s idle + 3 x decoded = %.0f MB\n' "$((peak_kb / 1024))" \
  "$((idle_kb / 1024))" "$(verdict "$((peak_kb / 1024))" "$limit_mb")" "$limit_mb"
