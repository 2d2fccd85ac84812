#!/usr/bin/env bash
# The installed desktop integration: the desktop entry and the AppStream metadata
# validate, the entry offers the program for the picture types it reads, and the icon is
# there as SVG and as PNG of each size, with the size its folder says.
# Usage: desktop_test.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_tree.sh"

id=org.krevo.ImageCreator
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -f $desktop ]] || fail "no desktop entry $desktop"
[[ -f $metainfo ]] || fail "no AppStream metadata $metainfo"

desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || true
[[ ! -s $work/desktop.log ]] || { cat "$work/desktop.log"; fail "desktop-file-validate"; }
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate --no-net"; }
# Only pedantic remarks (P:) are allowed.
! grep -E '^[EWI]: ' "$work/appstream.log" || fail "appstreamcli has remarks"

# The entry starts the installed program and names the installed icon.
grep -qx 'Exec=krevoimg %f' "$desktop" || fail "Exec is not 'krevoimg %f'"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
# The picture types are those of the committed entry, which the picture tests hold to the
# formats the program reads (tests/picture/format_table_test.cpp).
mime_types=$(sed -n 's/^MimeType=//p' "$desktop")
[[ -n $mime_types ]] || fail "no MimeType"
[[ $mime_types == "$(sed -n 's/^MimeType=//p' "$source_dir/data/$id.desktop")" ]] ||
  fail "MimeType is not the committed entry's: $mime_types"

icons=$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "no SVG icon"
for size in 16 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [[ -f $png ]] || fail "no ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
echo "desktop entry, metadata and icons of $prefix validate"
