#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, media and
# end-to-end in a normal build, and the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSOVAR_SANITIZE=ON
cmake --build build-sanitize -j "$jobs" --target unit_tests

status=0
ctest --test-dir build --output-on-failure || status=1
ctest --test-dir build-sanitize --output-on-failure -L unit || status=1
exit $status
