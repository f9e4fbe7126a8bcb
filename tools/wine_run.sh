#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the prefix WINEPREFIX
# names (made on first use), quietly and without wine's offers to install
# Mono or Gecko.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the wine prefix to use}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi
exec wine "$@"
