#!/usr/bin/env bash
# Starts a command on a private virtual display, waits, and saves a screenshot of the screen.
# Usage: scripts/screenshot.sh OUT.png SECONDS COMMAND [ARGS...]
set -euo pipefail
out=$1; wait_s=$2; shift 2
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display NO_AT_BRIDGE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1
"$@" >/tmp/screenshot-app.log 2>&1 &
app_pid=$!
sleep "$wait_s"
import -window root "$out"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
