#!/usr/bin/env bash
# End-to-end speed of krevoimg-cli on a generated photo-like picture, PNG and JPEG:
# decode time with the library alone, the whole conversion, their ratio, and peak memory;
# chafa on the same file and cell count for comparison when it is installed.
# Usage: bench/end_to_end.sh [BUILD_DIR] [WIDTH] [HEIGHT] [RUNS]
set -euo pipefail
build=${1:-build}
width=${2:-4000}
height=${3:-4000}
runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in make_bench_picture decode_picture krevoimg-cli; do
  [ -x "$build/bench/$tool" ] || [ -x "$build/$tool" ] || { echo "build $tool first (make build)"; exit 1; }
done

# chafa, a general picture-to-text tool, is the point of comparison.
if ! command -v chafa >/dev/null 2>&1; then
  "$(dirname "$0")/../scripts/setup.sh" chafa >&2 || echo "chafa could not be installed: no comparison" >&2
fi

best() { sort -n | head -1; }
# Wall time and peak memory (KB) of one command, best of $runs.
measure() {
  local times=() mems=()
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r t m <"$work/time"; times+=("$t"); mems+=("$m")
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | best)" "$(printf '%s\n' "${mems[@]}" | sort -n | tail -1)"
}

printf 'Picture %d x %d (%.1f megapixels), %d runs each, best time shown\n' "$width" "$height" \
  "$(awk -v w="$width" -v h="$height" 'BEGIN{print w*h/1e6}')" "$runs"
for ext in png jpg; do
  picture="$work/picture.$ext"
  "$build/bench/make_bench_picture" "$width" "$height" "$picture"
  decode=()
  for _ in $(seq "$runs"); do decode+=("$("$build/bench/decode_picture" "$picture" | awk '{print $3}')"); done
  decode_s=$(printf '%s\n' "${decode[@]}" | best)
  read -r decode_wall decode_mem < <(measure "$build/bench/decode_picture" "$picture")
  read -r cli_wall cli_mem < <(measure "$build/krevoimg-cli" --no-speed -q -o "$work/out.xhtml" "$picture")
  decoded_mb=$(awk -v w="$width" -v h="$height" 'BEGIN{print w*h*3/1048576}')
  printf '\n%s (%s bytes)\n' "${ext^^}" "$(stat -c %s "$picture")"
  printf '  decode alone: %.3f s inside the process, %.2f s wall, peak %d MB\n' "$decode_s" "$decode_wall" "$((decode_mem / 1024))"
  printf '  krevoimg-cli --no-speed: %.2f s wall, peak %d MB (%.1f x the decoded picture of %.0f MB)\n' \
    "$cli_wall" "$((cli_mem / 1024))" "$(awk -v m="$cli_mem" -v d="$decoded_mb" 'BEGIN{print m/1024/d}')" "$decoded_mb"
  printf '  ratio whole conversion / decode (wall): %.2f\n' "$(awk -v c="$cli_wall" -v d="$decode_wall" 'BEGIN{print c/d}')"
  if command -v chafa >/dev/null 2>&1; then
    cols=$(( (width + 20 + 5) / 6 )); rows=$(( (height + 10 + 19) / 20 ))
    read -r chafa_wall chafa_mem < <(measure chafa --size "${cols}x${rows}" --stretch -c none --symbols ascii "$picture")
    printf '  chafa (%dx%d cells): %.2f s wall, peak %d MB\n' "$cols" "$rows" "$chafa_wall" "$((chafa_mem / 1024))"
  fi
done
