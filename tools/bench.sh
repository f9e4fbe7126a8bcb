#!/usr/bin/env bash
# Benchmarks tessovar against a bare libVLC player and cvlc on a generated
# full-length video as large as the benchmark screen (800x600, 25 fps), and
# prints tables. Naming parts (playback, keys, holds, edges) measures only
# those. Rendering that video the first time takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tessovar bare_player bench >/dev/null
# Its time code numbers the frames (40 ms each), so one frame can be told
# from the next.
video=build/media/bench_800x600_frames.mp4
echo "Rendering the benchmark video (once)..." >&2
tools/make_test_video.sh "$video" 4356000 800x600 1 0 25 40
build/bench/bench "$video" build/bench/bare_player "$@" 2> >(grep --line-buffered '^measuring' >&2)
