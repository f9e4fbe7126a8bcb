#!/usr/bin/env bash
# The Windows installer under wine: its size, and how long its silent
# install and the silent uninstall take (until wine has nothing left to
# run), over RUNS rounds in a fresh prefix of their own.
set -euo pipefail
setup=${1:?usage: installer_bench.sh SETUP.exe [RUNS]}
runs=${2:-5}
prefix=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export DISPLAY=${DISPLAY:-}
[ -n "$DISPLAY" ] || { echo "installer_bench.sh needs an X display (run it under xvfb-run)" >&2; exit 1; }
wine_run=$(dirname "$0")/../tools/wine_run.sh
wine() { "$wine_run" "$@"; }
wine cmd /c exit
wineserver -w

ms() { date +%s%3N; }
installs=() returned=() uninstalls=()
for ((i = 0; i < runs; i++)); do
  start=$(ms); wine "$setup" /S; returned+=($(($(ms) - start))); wineserver -w; installs+=($(($(ms) - start)))
  uninstaller=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessovar' \
                  /v InstallLocation 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r')'\uninstall.exe'
  start=$(ms); wine "$uninstaller" /S; wineserver -w; uninstalls+=($(($(ms) - start)))
done
# wineserver -w includes wine's own linger of about 3 s once the last program ended.
summary() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {printf "min %d, median %d, max %d ms", v[1], v[int((NR+1)/2)], v[NR]}'; }
echo "$(basename "$setup"): $(stat -c %s "$setup") bytes"
echo "silent install, until setup returned: $(summary "${returned[@]}") over $runs"
echo "silent install, to wine idle: $(summary "${installs[@]}") over $runs"
echo "silent uninstall, to wine idle: $(summary "${uninstalls[@]}") over $runs"
