#!/usr/bin/env bash
# Cross-compiles the Windows build with mingw-w64 into build-windows/ and
# leaves build-windows/tessovar-<version>-win64.zip. With --test, also runs
# its unit tests under wine. Installs what it needs from Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libvlc-dev googletest
          wine wine64 librsvg2-bin icoutils xvfb xauth)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON
cmake --build build-windows -j "$(nproc)"
echo "Built $(ls build-windows/tessovar-*-win64.zip)"
if [ "${1:-}" = "--test" ]; then
  ctest --test-dir build-windows --output-on-failure
fi
