#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the prefix WINEPREFIX
# names (made on first use), quietly and without wine's offers to install
# Mono or Gecko: a 32-bit program with wine's 32-bit loader, anything else
# with wine64, which runs a 64-bit program in the process started (`wine`,
# once wine32 is installed, is the 32-bit loader and would start it as
# another process).
#
# Where wine cannot run 32-bit programs (wine32 not installed, or a kernel
# without IA-32 emulation, which refuses every 32-bit Linux program), a
# 32-bit one is not run: it says why and exits with 77, which the tests take
# as skipped. `wine_run.sh --can-run-32-bit` asks just that.
set -euo pipefail
wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
skipped=77

why_no_32_bit() {
  if [ ! -x "$wine32" ]; then
    echo "wine32 is not installed"
  elif ! "$wine32" --version >/dev/null 2>&1; then
    echo "this kernel does not run 32-bit programs (no IA-32 emulation)"
  fi
}

if [ "${1:-}" = "--can-run-32-bit" ]; then
  why=$(why_no_32_bit)
  [ -z "$why" ] && exit 0
  echo "32-bit Windows programs cannot run here: $why"
  exit $skipped
fi

: "${WINEPREFIX:?WINEPREFIX must name the wine prefix to use}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
loader=$wine64
if [ -f "${1:-}" ] && [ "$(od -An -tx1 -j0 -N2 "$1" | tr -d ' ')" = 4d5a ] &&
   ! file -b "$1" | grep -q '^PE32+'; then
  why=$(why_no_32_bit)
  if [ -n "$why" ]; then
    echo "$(basename "$1"): a 32-bit Windows program, not run: $why" >&2
    exit $skipped
  fi
  loader=$wine32
fi
# A prefix booted before wine32 was there lacks the 32-bit system DLLs.
if [ ! -f "$WINEPREFIX/system.reg" ] ||
   { [ "$loader" = "$wine32" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }; then
  mkdir -p "$WINEPREFIX"
  "$wine64" wineboot -i >/dev/null
  wineserver -w
fi
exec "$loader" "$@"
