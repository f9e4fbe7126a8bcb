#!/usr/bin/env bash
# Installs what is missing, builds, and plays: the given video (and offset),
# or the generated demo programme when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tessovar >/dev/null

if [ $# -eq 0 ]; then
  cmake --build build --target demo_segments >/dev/null
  demo=$(tools/make_demo.sh build/tools/demo_segments)
  set -- "$demo"
fi
exec build/app/tessovar "$@"
