#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Does nothing when all of them are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libvlc-dev vlc-plugin-base vlc-plugin-video-output
  qt6-base-dev libx11-dev libxtst-dev libxfixes-dev
  googletest libgtest-dev libgmock-dev gdb
  ffmpeg fonts-dejavu-core
  dbus-daemon xvfb xauth xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick
  tesseract-ocr librsvg2-bin
  dpkg-dev file lintian appstream desktop-file-utils
  vlc-bin
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
