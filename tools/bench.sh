#!/usr/bin/env bash
# Benchmarks tessovar against a bare libVLC player and cvlc on a generated
# full-length video as large as the benchmark screen (800x600, 25 fps), and
# prints tables; the cost of libVLC's video outputs on larger copies, against
# mpv; keys and holds with a screen-saver service that never answers; how
# soon the window follows a screen that changes size; then the Windows
# build's hold timer under wine, the size of what a Windows viewer
# downloads, launch to first frame with the stand-in libVLC, and with the
# real libVLC for Windows (tests/wine/windows_libvlc.h) launch, stage keys,
# holds and where jumps land in each container, and the installer's silent
# install and uninstall. Naming parts
# (playback, keys, holds, edges, outputs, mpris, stall, screens, sound,
# containers, windows) measures only those (sound: the sound server going
# away and coming back; containers: where jumps land in each container,
# against mpv's precise seek).
# Rendering that video the first time takes several
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

linux_parts=()
windows=no
[ $# -eq 0 ] && windows=yes
for part in "$@"; do
  if [ "$part" = windows ]; then windows=yes; else linux_parts+=("$part"); fi
done
# Its time code numbers the frames (40 ms each), so one frame can be told
# from the next.
video=build/media/bench_800x600_frames.mp4
echo "Rendering the benchmark video (once)..." >&2
tools/make_test_video.sh "$video" 4356000 800x600 1 0 25 40
tests/media/make_test_media.sh build/media  # the copies in each container, for the jumps
if [ "$windows" = yes ]; then
  tools/build_windows.sh >/dev/null
  echo "Windows build, under wine (wine's timers are not Windows'; on Windows itself unmeasured):"
  WINEPREFIX="$PWD/build-windows/wine" tools/wine_run.sh build-windows/bench/hold_timer_bench.exe
  for build in build-windows build-windows-32; do
    zip=$(ls $build/tessovar-*-win*.zip)
    echo "$build: tessovar.exe $(stat -c %s $build/win32/tessovar.exe) bytes; $(basename "$zip") $(stat -c %s "$zip") bytes"
  done
  xvfb-run -a bench/wine_startup_bench.sh 5 build-windows/win32/tessovar.exe:build-windows/tests/windows/libvlc.dll \
    build-windows-32/win32/tessovar.exe:build-windows-32/tests/windows/libvlc.dll
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSOVAR_WINDOWS_BUILD="$PWD/build-windows" \
    -DTESSOVAR_WINDOWS_32_BUILD="$PWD/build-windows-32" >/dev/null
  cmake --build build -j "$(nproc)" --target wine_libvlc_bench >/dev/null
  build/bench/wine_libvlc_bench "$video"
  setup=$(ls build-windows/tessovar-*-setup.exe)
  echo "$(basename "$setup"): $(stat -c %s "$setup") bytes (the viewers' installer, a 32-bit program)"
  if ! tools/wine_run.sh --can-run-32-bit; then
    echo "timed instead: the same installer on NSIS's 64-bit stub"
    setup=$(ls build-windows/tests/windows/tessovar-*-setup-amd64-stub.exe | grep -v 0.9)
  fi
  xvfb-run -a bench/installer_bench.sh "$setup" 5
  [ $# -gt 0 ] && [ ${#linux_parts[@]} -eq 0 ] && exit 0
fi
set -- "${linux_parts[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tessovar bare_player bench screen_saver_standin >/dev/null
# What each video output costs: full-length 1280x720 and 1920x1080 copies
# made by repeating a short clip, against the bare player and mpv.
tools/install_packages.sh mpv
video720=build/media/bench_1280x720_long.mp4
video1080=build/media/bench_1920x1080_long.mp4
tools/make_long_video.sh "$video720" 4356000 1280x720 25
tools/make_long_video.sh "$video1080" 4356000 1920x1080 25
build/bench/bench "$video" build/bench/bare_player --outputs "$video720" "$video1080" "$@" \
  2> >(grep --line-buffered '^measuring' >&2)
