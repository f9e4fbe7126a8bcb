#!/usr/bin/env bash
# Cross-compiles the Windows build with mingw-w64 into build-windows/ and
# leaves build-windows/tessovar-<version>-win64.zip and the installer
# build-windows/tessovar-<version>-win64-setup.exe. With --test, also runs
# its unit tests under wine. Installs what it needs from Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."

# wine's fonts and the X libraries its display driver loads when it can
# (cursors, input, screens) are only recommended, and the tests need them.
packages=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libvlc-dev googletest
          librsvg2-bin icoutils nsis
          wine wine64 fonts-wine fonts-liberation libxcursor1 libxi6 libxrandr2 libxrender1
          libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1 xvfb xauth)
tools/install_packages.sh "${packages[@]}"

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON
cmake --build build-windows -j "$(nproc)"
echo "Built $(ls build-windows/tessovar-*-win64.zip build-windows/tessovar-*-win64-setup.exe)"
if [ "${1:-}" = "--test" ]; then
  ctest --test-dir build-windows --output-on-failure
fi
