#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, media,
# end-to-end and install tests in a normal build; then, built with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, the unit
# tests again and the real program through playback and each way it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSOVAR_SANITIZE=ON \
  -DTESSOVAR_TEST_MEDIA_DIR="$PWD/build/media"
cmake --build build-sanitize -j "$jobs" --target unit_tests e2e_sanitized

status=0
ctest --test-dir build --output-on-failure || status=1
ctest --test-dir build-sanitize --output-on-failure -L 'unit|sanitize' || status=1
exit $status
