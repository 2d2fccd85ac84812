#!/usr/bin/env bash
# The installed programs run from P/bin: the converter converts the sample picture, and
# the window program, started through its link in P/bin, finds its runtime folder and
# opens its main window on a display of its own, also when given a file as a desktop's
# "Open with" does.
# Usage: programs_test.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_tree.sh"

# The layout: the window program in a private folder beside its runtime folder, a
# relative link to it in P/bin.
[[ -x $prefix/lib/krevoimg/krevoimg && ! -L $prefix/lib/krevoimg/krevoimg ]] ||
  fail "no program at lib/krevoimg/krevoimg"
[[ -d $prefix/lib/krevoimg/xulrunner ]] || fail "no runtime folder lib/krevoimg/xulrunner"
[[ $(readlink "$prefix/bin/krevoimg") == ../lib/krevoimg/krevoimg ]] ||
  fail "bin/krevoimg is not a link to ../lib/krevoimg/krevoimg"
[[ -x $prefix/bin/krevoimg-cli ]] || fail "no bin/krevoimg-cli"

# The converter.
version=$("$prefix/bin/krevoimg-cli" --version) || fail "krevoimg-cli --version"
[[ $version == "krevoimg-cli "[0-9]* ]] || fail "krevoimg-cli --version printed '$version'"
"$prefix/bin/krevoimg-cli" -q --format text "$source_dir/assets/sample.png" >"$work/art.txt" ||
  fail "krevoimg-cli could not convert assets/sample.png"
# Combining marks (U+0300..U+036F are CC 80..CD AF in UTF-8) on many lines.
lines=$(LC_ALL=C grep -c $'\xcc[\x80-\xbf]\|\xcd[\x80-\xaf]' "$work/art.txt" || true)
((lines >= 5)) || fail "the art of assets/sample.png has combining marks on $lines lines"

# The window program, on a display of its own.
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"
start_private_display
check_window "$prefix/bin/krevoimg"
check_window "$prefix/bin/krevoimg" "$source_dir/assets/sample.png"
echo "installed programs run from $prefix/bin"
