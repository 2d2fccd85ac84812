#!/usr/bin/env bash
# Runs the command-line converter over every picture of the test and fuzz corpora with a
# set of option lists and records, per run, the exit status, what it printed on each
# stream and a digest of the document it wrote. Two such records compared with diff show
# whether a change kept the command line's output and messages as they were.
#
#   scripts/golden_run.sh BUILD_DIR OUT_FILE
#
# The fuzz inputs carry eight option bytes in front of the picture; those are cut off.
set -euo pipefail

build=${1:?usage: golden_run.sh BUILD_DIR OUT_FILE}
out=${2:?usage: golden_run.sh BUILD_DIR OUT_FILE}
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/krevoimg-cli"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pictures=()
for f in "$root"/tests/picture/data/pictures/* "$root"/assets/*.png; do
  pictures+=("$f")
done
mkdir -p "$work/fuzz"
for f in "$root"/fuzz/corpus/* "$root"/fuzz/regressions/*; do
  [ -f "$f" ] || continue
  tail -c +9 "$f" > "$work/fuzz/$(basename "$f")"
  pictures+=("$work/fuzz/$(basename "$f")")
done
# The bench photos, where they have been prepared.
if [ -d "$root/build/bench-pictures" ]; then
  for f in "$root"/build/bench-pictures/*; do pictures+=("$f"); done
fi

option_sets=(
  ""
  "--photo"
  "--bw"
  "--threshold 40 --invert"
  "--columns 40"
  "--rows 12 --photo --detail 70"
  "--target discord"
  "--format text --no-speed --fill space"
  "--width 120 --height 150 --no-border --blur"
  "--split 300 --block"
)

: > "$out"
for picture in "${pictures[@]}"; do
  name=${picture#"$root"/}
  name=${name#"$work"/}
  for options in "${option_sets[@]}"; do
    rm -f "$work/doc"
    # shellcheck disable=SC2086
    set +e
    "$cli" $options -o "$work/doc" "$picture" > "$work/stdout" 2> "$work/stderr" < /dev/null
    status=$?
    set -e
    doc=none
    [ -f "$work/doc" ] && doc=$(sha256sum < "$work/doc" | cut -c1-16)
    # Messages name the picture by its path: the folder of the cut fuzz inputs changes.
    printf '%s | %s | exit %s | doc %s | out %s | err %s\n' "$name" "$options" "$status" "$doc" \
      "$(sed "s#$work#WORK#g; s#$root#ROOT#g" "$work/stdout" | tr '\n' '~')" \
      "$(sed "s#$work#WORK#g; s#$root#ROOT#g" "$work/stderr" | tr '\n' '~')" >> "$out"
  done
done
echo "$(wc -l < "$out") runs recorded in $out"
