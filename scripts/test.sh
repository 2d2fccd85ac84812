#!/usr/bin/env bash
# Runs every test of an already built tree; GUI tests get a virtual display.
set -euo pipefail
build_dir=${1:-build}
run_ctest() {
  ctest --test-dir "$build_dir" --output-on-failure "$@"
}
export NO_AT_BRIDGE=1
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ] && [ -z "${KREVO_FORCE_XVFB:-}" ]; then
  run_ctest
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f run_ctest); build_dir='$build_dir'; run_ctest"
fi
