#!/usr/bin/env bash
# Starts the program from a built tree. Without a usable display, converts the project's
# sample picture with the command-line converter instead and says where the document is.
set -euo pipefail
build_dir=${1:-build}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Whether a window can be shown: a Wayland socket, or an X display that answers.
display_usable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    case $socket in /*) ;; *) socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket ;; esac
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 5 xdpyinfo >/dev/null 2>&1
    return
  fi
  if command -v xset >/dev/null 2>&1; then
    timeout 5 xset q >/dev/null 2>&1
    return
  fi
  # No X tool at hand: a local display (":N" or "unix:N") needs its socket.
  case $DISPLAY in
    :* | unix:*)
      local number=${DISPLAY#*:}
      number=${number%%.*}
      [ -S "/tmp/.X11-unix/X$number" ]
      return
      ;;
  esac
  return 0 # a remote display cannot be checked without the tools; try it
}

if display_usable; then
  exec "$build_dir/krevoimg"
fi

sample="$source_dir/assets/sample.png"
document="$(cd "$build_dir" && pwd)/sample.xhtml"
echo "No display found: converting $sample with krevoimg-cli instead of opening the window."
"$build_dir/krevoimg-cli" -o "$document" "$sample"
echo "The document is at $document"
