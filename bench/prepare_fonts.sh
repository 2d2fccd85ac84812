#!/usr/bin/env bash
# Prepares the fonts of the similarity benchmark without touching the machine's own font set: the font
# files of Debian's fonts-dejavu-core, fonts-noto-core, fonts-roboto-unhinted and fonts-inter, unpacked
# into DIR, and one fontconfig file per font setting that lists exactly the fonts of that setting
# (for FONTCONFIG_FILE, or loaded by the benchmark itself). The machine's substitution rules
# (/etc/fonts/conf.d) still apply, so a family a document asks for and no setting has (Verdana) falls
# back as it would on a machine with those fonts installed.
#   prepare_fonts.sh DIR      (quick when DIR is ready; needs apt-get and fontconfig)
# Settings (DIR/NAME.conf):
#   window-dejavu   DejaVu Sans alone (fonts-dejavu-core), as on a machine with no other fonts
#   window-noto     DejaVu Sans and the whole of fonts-noto-core, as on many desktops
#   noto-sans       Noto Sans alone (Discord's fallback for its own font)
#   roboto          Roboto alone (Mastodon's web font, Telegram Web)
#   inter           Inter alone (Twitch, Bluesky)
set -euo pipefail
dir=${1:?usage: prepare_fonts.sh DIR}
[ -f "$dir/.ready" ] && exit 0
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
"$(dirname "$0")/../scripts/fetch_fonts.sh" "$dir/packages"
fonts=$dir/packages/fonts
rm -rf "$dir"/{dejavu,noto,noto-sans,roboto,inter,cache,copyright}
mkdir -p "$dir"/{dejavu,noto,noto-sans,roboto,inter,cache}
cp "$fonts"/truetype/dejavu/DejaVuSans*.ttf "$fonts"/truetype/dejavu/DejaVuSerif*.ttf "$dir/dejavu/"
cp "$fonts"/truetype/noto/*.ttf "$dir/noto/"
cp "$fonts"/truetype/noto/NotoSans-{Regular,Bold,Italic,BoldItalic}.ttf "$dir/noto-sans/"
cp "$fonts"/truetype/roboto/unhinted/RobotoTTF/Roboto-*.ttf "$dir/roboto/"
cp "$fonts"/opentype/inter/Inter-*.otf "$dir/inter/"
cp -r "$dir/packages/copyright" "$dir/copyright"

# One fontconfig file per setting: its folders, a private cache, the machine's rules.
write_conf() {
  local name=$1; shift
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for folder in "$@"; do echo "  <dir>$dir/$folder</dir>"; done
    echo "  <cachedir>$dir/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
  } >"$dir/$name.conf"
  # Only the setting's own files may be seen (the machine's rules also name users' font folders).
  local stray
  stray=$(FONTCONFIG_FILE="$dir/$name.conf" fc-list -f '%{file}\n' | grep -v "^$dir/" || true)
  [ -z "$stray" ] || { echo "prepare_fonts.sh: $name.conf also sees: $stray" >&2; exit 1; }
}
write_conf window-dejavu dejavu
write_conf window-noto dejavu noto
write_conf noto-sans noto-sans
write_conf roboto roboto
write_conf inter inter
touch "$dir/.ready"
for conf in "$dir"/*.conf; do
  printf '%-14s Verdana -> %s\n' "$(basename "$conf" .conf)" "$(FONTCONFIG_FILE=$conf fc-match -f '%{family[0]} (%{file})' Verdana)"
done
