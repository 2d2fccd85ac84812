#!/usr/bin/env bash
# Makes the Debian package of a built tree (build/krevoimg_<version>_<arch>.deb) and has
# lintian check it; fails when lintian reports an error.
# Usage: scripts/package.sh [build-dir]
set -euo pipefail
build_dir=${1:-build}
(cd "$build_dir" && cpack -G DEB)
deb=$(ls -t "$build_dir"/krevoimg_*.deb | head -n 1)
echo "package: $deb"
lintian --fail-on error --info "$deb"
echo "lintian: no error in $deb"
