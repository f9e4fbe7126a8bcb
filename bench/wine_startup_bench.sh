#!/usr/bin/env bash
# Start-up under wine: from launching tessovar.exe to its first frame, which
# with the stand-in libvlc.dll beside it is the stand-in's video window made
# (logged on play), over RUNS launches, for each PROGRAM:STANDIN given.
set -euo pipefail
runs=${1:?usage: wine_startup_bench.sh RUNS PROGRAM.exe:STANDIN.dll...}
shift
[ -n "${DISPLAY:-}" ] || { echo "wine_startup_bench.sh needs an X display (run it under xvfb-run)" >&2; exit 1; }
wine_run=$(cd "$(dirname "$0")/../tools" && pwd)/wine_run.sh
folder=$(mktemp -d)
export WINEPREFIX=$folder/prefix
trap 'wineserver -k 2>/dev/null || true; rm -rf "$folder"' EXIT
"$wine_run" cmd /c exit
echo "stands in for a video" >"$folder/programme.mp4"
ms() { date +%s%3N; }
summary() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {printf "min %d, median %d, max %d ms", v[1], v[int((NR+1)/2)], v[NR]}'; }
for pair in "$@"; do
  program=${pair%%:*} standin=${pair#*:}
  if ! why=$("$wine_run" --can-run-32-bit) && ! file -b "$program" | grep -q '^PE32+'; then
    echo "$program: not measured: $why"
    continue
  fi
  cp "$program" "$folder/tessovar.exe"
  cp "$standin" "$folder/libvlc.dll"
  times=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$folder/calls.log"
    start=$(ms)
    TESSOVAR_STANDIN_LOG="Z:${folder//\//\\}\\calls.log" "$wine_run" "$folder/tessovar.exe" \
      "Z:${folder//\//\\}\\programme.mp4" >/dev/null 2>&1 &
    until grep -qx "video window made" "$folder/calls.log" 2>/dev/null; do sleep 0.01; done
    times+=($(($(ms) - start)))
    wineserver -k 2>/dev/null || true
    wineserver -w
    wait || true
  done
  echo "$program ($(file -b "$program" | cut -d' ' -f1)), launch to first frame: $(summary "${times[@]}") over $runs"
done
