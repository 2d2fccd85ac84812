#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the project.
# Quick when everything is already present; runs apt-get only for what is missing.
# Extra package names given as arguments are installed too.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev
  libwebp-dev libheif-dev librsvg2-dev webp libheif-examples
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth fonts-dejavu-core x11-utils xdotool
  libxml2-utils
  libpango1.0-dev libcairo2-dev libglib2.0-dev imagemagick libwebkit2gtk-4.0-dev
  clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream man-db groff-base file
  dpkg-dev fakeroot lintian
  python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
