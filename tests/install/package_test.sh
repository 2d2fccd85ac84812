#!/usr/bin/env bash
# The Debian package on this machine (run as root; not part of `make test`, since it
# installs into /usr): apt installs build/krevoimg_*.deb with its dependencies, both
# programs run from /usr/bin, the window program opens its main window, the manual pages
# are found by man, and removing the package leaves none of its files behind.
# Usage: tests/install/package_test.sh [build-dir]   (after `make package`)
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
deb=$(ls -t "$build_dir"/krevoimg_*.deb | head -n 1)
scratch_name=package
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
! dpkg-query -W krevoimg >/dev/null 2>&1 || fail "krevoimg is installed already"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >"$work/apt-install.log" 2>&1 || { cat "$work/apt-install.log"; fail "apt-get install $deb"; }
remove_package() { apt-get purge -y -qq krevoimg >/dev/null 2>&1; }
cleanup_hooks+=(remove_package)
dpkg-query -L krevoimg | sort >"$work/files"

[[ $(command -v krevoimg) == /usr/bin/krevoimg ]] || fail "krevoimg is not /usr/bin/krevoimg"
/usr/bin/krevoimg-cli --version || fail "krevoimg-cli --version"
man -w krevoimg >/dev/null && man -w krevoimg-cli >/dev/null || fail "man does not find the pages"
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"
start_private_display
check_window /usr/bin/krevoimg

apt-get purge -y -qq krevoimg >"$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log"; fail "apt-get purge krevoimg"; }
left=()
while read -r path; do
  # Shared folders such as /usr/share/man/man1 stay; files and the package's own folders go.
  [[ -e $path || -L $path ]] && [[ ! -d $path || $path == */krevoimg* ]] && left+=("$path")
done <"$work/files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
echo "the package installs, runs from /usr/bin and removes cleanly: $deb"
