# Sourced by the tests that start the window program: start_private_display starts an
# Xvfb display of the test's own ($display), and check_window PROGRAM [ARGS...] starts
# the program there and fails the test unless its main window, and no other window (such
# as the message box about a missing runtime folder), shows up and stays.
# Needs $work, `fail` and cleanup_hooks from installed_tree.sh or package_test.sh.
start_private_display() {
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
  # Wait until the display takes connections, so a program started next can open it.
  for _ in $(seq 100); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$work/xvfb.log"
  fail "Xvfb on $display takes no connections"
}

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

# Starts PROGRAM with the arguments that follow and waits for its main window, the only
# window on the display.
check_window() {
  local program=$1 log=$work/program-$#.log names=
  shift
  DISPLAY=$display WAYLAND_DISPLAY= GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
    WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 XDG_CONFIG_HOME=$work/config \
    "$program" "$@" </dev/null >"$log" 2>&1 &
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
    { cat "$log"; fail "$program $*: windows on the display: '${names:-none}'"; }
  kill -0 "$program_pid" 2>/dev/null || { cat "$log"; fail "$program $* ended"; }
  stop_program
}
