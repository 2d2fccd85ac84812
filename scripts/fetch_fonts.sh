#!/usr/bin/env bash
# Unpacks the fonts of the paste targets and of the document from Debian's packages into
# DIR/fonts, with their copyright files in DIR/copyright (quick when DIR is ready), without
# installing them on the machine: the measuring of the font profiles and the benchmarks read
# them from there alone.
#   scripts/fetch_fonts.sh DIR
set -euo pipefail
dir=${1:?usage: fetch_fonts.sh DIR}
packages=(fonts-dejavu-core fonts-noto-core fonts-roboto-unhinted fonts-inter)
stamp="$dir/.ready-$(echo "${packages[*]}" | tr ' ' '-')"
[ -f "$stamp" ] && exit 0
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && { apt-get download "${packages[@]}" >/dev/null 2>&1 ||
  { apt-get update -q >/dev/null; apt-get download "${packages[@]}" >/dev/null; }; })
for deb in "$work"/*.deb; do
  dpkg -x "$deb" "$work/x"
done
rm -rf "$dir/fonts" "$dir/copyright"
mkdir -p "$dir/fonts" "$dir/copyright"
cp -r "$work/x/usr/share/fonts/." "$dir/fonts/"
for p in "${packages[@]}"; do cp "$work/x/usr/share/doc/$p/copyright" "$dir/copyright/$p"; done
touch "$stamp"
