#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, media,
# end-to-end and install tests in a normal build; then, built with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, the unit
# tests again and the real program through playback and each way it ends;
# then the unit tests in the builds packagers make (Release, and Debian's own
# flags with hardening), and the Debian package made from the latter, which
# is installed and removed again only in CI (tests/packaging/package_test.sh); and
# the Windows build, cross-compiled, its unit tests and the program itself
# under wine (tools/build_windows.sh). Warnings are errors in all of them,
# and every build must have its tests. Last, every relative link in the
# README and docs/ must name a file that exists.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
tools/build_windows.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON \
  -DTESSOVAR_WINDOWS_BUILD="$PWD/build-windows" -DTESSOVAR_WINDOWS_32_BUILD="$PWD/build-windows-32"
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSOVAR_SANITIZE=ON -DTESSOVAR_WERROR=ON \
  -DTESSOVAR_REQUIRE_TESTS=ON \
  -DTESSOVAR_TEST_MEDIA_DIR="$PWD/build/media"
cmake --build build-sanitize -j "$jobs" --target unit_tests e2e_sanitized
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON
cmake --build build-release -j "$jobs" --target unit_tests
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B build-debian -DCMAKE_BUILD_TYPE=None -DTESSOVAR_WERROR=ON -DTESSOVAR_REQUIRE_TESTS=ON
)
cmake --build build-debian -j "$jobs" --target package

status=0
ctest --test-dir build-windows-32 --output-on-failure || status=1
ctest --test-dir build-windows --output-on-failure || status=1
ctest --test-dir build --output-on-failure || status=1
ctest --test-dir build-sanitize --output-on-failure -L 'unit|sanitize' || status=1
ctest --test-dir build-release --output-on-failure -L unit || status=1
ctest --test-dir build-debian --output-on-failure -L unit || status=1
tests/packaging/package_test.sh build-debian build/media || status=1
tools/check_doc_links.sh || status=1
exit $status
