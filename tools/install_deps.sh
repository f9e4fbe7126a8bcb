#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Does nothing when all of them are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libvlc-dev vlc-plugin-base vlc-plugin-video-output
  qt6-base-dev libx11-dev libxcb1-dev libxtst-dev libxfixes-dev libgl-dev libasound2-dev libpulse-dev libxss-dev
  googletest libgtest-dev libgmock-dev gdb
  ffmpeg fonts-dejavu-core
  pulseaudio pulseaudio-utils
  dbus-daemon libglib2.0-bin xvfb xserver-xephyr xserver-xorg-core xserver-xorg-video-dummy xauth xdotool x11-utils x11-xkb-utils x11-xserver-utils imagemagick
  tesseract-ocr librsvg2-bin
  python3-fusepy fuse3
  dpkg-dev file lintian appstream desktop-file-utils
  vlc-bin
)

exec "$(dirname "$0")/install_packages.sh" "${packages[@]}"
