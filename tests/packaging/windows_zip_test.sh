#!/usr/bin/env bash
# What a Windows viewer downloads: the zip's one top folder with the program,
# its readme and the licence; a GUI program of the zip's architecture (64 or
# 32 bits) that imports only Windows' own DLLs (libvlc.dll is delay-loaded),
# with its icon, version and the manifest naming that architecture (Windows
# refuses to start a program whose manifest names another, wine does not
# check), the Windows versions it supports, per-monitor DPI awareness,
# common controls 6 and no elevation.
set -euo pipefail
usage="usage: windows_zip_test.sh ZIP VERSION 64|32"
zip=${1:?$usage}
version=${2:?$usage}
bits=${3:?$usage}
case $bits in
  64) magic="(PE32+)" machine="x86-64" architecture=amd64 ;;
  32) magic="(PE32)" machine="Intel 80386" architecture=x86 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
fail() { echo "windows zip: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -E chdir "$scratch" cmake -E tar xf "$zip"
top="tessovar-$version"
[ "$(ls "$scratch")" = "$top" ] || fail "not one top folder $top: $(ls "$scratch")"
[ "$(cd "$scratch/$top" && ls | sort | tr '\n' ' ')" = "LICENSE.txt README.txt tessovar.exe " ] ||
  fail "unexpected files: $(ls "$scratch/$top")"
exe=$scratch/$top/tessovar.exe
grep -q "VLC media player 3.0, $bits-bit" "$scratch/$top/README.txt" || fail "readme names no $bits-bit VLC"

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep "Magic" <<<"$headers" | grep -qF "$magic" || fail "not $bits-bit: $(grep Magic <<<"$headers")"
file -b "$exe" | grep -q "$machine" || fail "not for $machine: $(file -b "$exe")"
grep -q "Subsystem.*Windows GUI" <<<"$headers" || fail "not a GUI program"
imports=$(grep "DLL Name" <<<"$headers" | awk '{print tolower($3)}' | sort | tr '\n' ' ')
for dll in $imports; do
  case $dll in
    advapi32.dll|comdlg32.dll|gdi32.dll|kernel32.dll|msvcrt.dll|ole32.dll|shell32.dll|user32.dll|winmm.dll) ;;
    *) fail "imports $dll (all of them: $imports)" ;;
  esac
done
grep -qa "libvlc.dll" "$exe" || fail "no delay-loaded libvlc.dll"

resources=$(wrestool -l "$exe")
grep -q "type=group_icon" <<<"$resources" || fail "no icon"
grep -q "type=version" <<<"$resources" || fail "no version resource"
manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
own="name=\"Tessovar.Tessovar\" version=\"${version}.0.0\" processorArchitecture=\"$architecture\""
for want in "$own" "PerMonitorV2" "Microsoft.Windows.Common-Controls\" version=\"6.0.0.0" 'level="asInvoker"' \
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' \
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}'; do
  grep -qF "$want" <<<"$manifest" || fail "manifest lacks $want"
done
wrestool -x --raw --type=16 "$exe" | tr -d '\0' | grep -q "$version" || fail "version resource lacks $version"
echo "windows zip ($bits-bit): $top/ with tessovar.exe (imports: $imports), README.txt, LICENSE.txt"
