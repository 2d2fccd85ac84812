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

# The window program, on a private display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
stop_xvfb() { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
cleanup_hooks+=(stop_xvfb)
for _ in $(seq 150); do
  grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break
  sleep 0.1
done
display=:$(head -n 1 "$work/display")
[[ $display != : ]] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }

program_pid=
stop_program() {
  [[ -n $program_pid ]] || return 0
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}
cleanup_hooks+=(stop_program)

# The names of the mapped top-level windows of the display, one a line.
window_names() {
  local id
  for id in $(DISPLAY=$display xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    DISPLAY=$display xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p;t;s/.*/(untitled)/p'
  done
}

# Starts P/bin/krevoimg with the given arguments and waits for its main window, the only
# window on the display.
check_window() {
  local log=$work/program-$#.log names=
  DISPLAY=$display WAYLAND_DISPLAY= GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
    WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 \
    "$prefix/bin/krevoimg" "$@" </dev/null >"$log" 2>&1 &
  program_pid=$!
  for _ in $(seq 300); do
    names=$(window_names)
    [[ -n $names ]] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5 # a message box would come up at once; give anything else time to show
  names=$(window_names)
  [[ $names == "Krevo-Image Creator"* && $(wc -l <<<"$names") -eq 1 ]] ||
    { cat "$log"; fail "krevoimg $*: windows on the display: '${names:-none}'"; }
  kill -0 "$program_pid" 2>/dev/null || { cat "$log"; fail "krevoimg $* ended"; }
  stop_program
}
check_window
check_window "$source_dir/assets/sample.png"
echo "installed programs run from $prefix/bin"
