#!/usr/bin/env bash
# Cross-compiles the Windows build with mingw-w64 for both architectures: the
# 32-bit program into build-windows-32/ (leaving
# build-windows-32/tessovar-<version>-win32.zip), then the 64-bit one into
# build-windows/ (leaving build-windows/tessovar-<version>-win64.zip and the
# installer build-windows/tessovar-<version>-setup.exe, which holds both
# programs). With --test, also runs their unit tests under wine. Installs
# what it needs from Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."

# wine's fonts and the X libraries its display driver loads when it can
# (cursors, input, screens) are only recommended, and the tests need them.
packages=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          g++-mingw-w64-i686-posix binutils-mingw-w64-i686 libvlc-dev googletest
          librsvg2-bin icoutils nsis file
          wine wine64 fonts-wine fonts-liberation libxcursor1 libxi6 libxrandr2 libxrender1
          libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1 xvfb xauth)
tools/install_packages.sh "${packages[@]}"

# wine's 32-bit half, for the 32-bit program's tests, is Debian's wine32 of
# architecture i386; it can run only where the kernel runs 32-bit programs,
# which i386's own dynamic loader tells.
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
  "${sudo[@]}" apt-get update
fi
tools/install_packages.sh libc6:i386
if /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  tools/install_packages.sh wine32:i386
else
  echo "This kernel does not run 32-bit programs: the 32-bit Windows program is built, not run."
fi

common=(-DCMAKE_BUILD_TYPE=Release -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON)
cmake -S . -B build-windows-32 -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64-i686.cmake" "${common[@]}"
cmake --build build-windows-32 -j "$(nproc)"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64-x86_64.cmake" "${common[@]}" \
  -DTESSOVAR_32BIT_BUILD="$PWD/build-windows-32"
cmake --build build-windows -j "$(nproc)"
echo "Built $(ls build-windows-32/tessovar-*-win32.zip build-windows/tessovar-*-win64.zip \
  build-windows/tessovar-*-setup.exe)"
if [ "${1:-}" = "--test" ]; then
  ctest --test-dir build-windows-32 --output-on-failure
  ctest --test-dir build-windows --output-on-failure
fi
