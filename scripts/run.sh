#!/usr/bin/env bash
# Starts the program from a built tree.
set -euo pipefail
build_dir=${1:-build}
exec "$build_dir/krevoimg"
