#!/usr/bin/env bash
# What a Windows viewer downloads: the zip's one top folder with the program,
# its readme and the licence; a 64-bit GUI program that imports only
# Windows' own DLLs (libvlc.dll is delay-loaded), with its icon, version and
# the manifest asking for per-monitor DPI awareness, common controls 6 and
# no elevation.
set -euo pipefail
zip=${1:?usage: windows_zip_test.sh ZIP VERSION}
version=${2:?usage: windows_zip_test.sh ZIP VERSION}
fail() { echo "windows zip: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -E chdir "$scratch" cmake -E tar xf "$zip"
top="tessovar-$version"
[ "$(ls "$scratch")" = "$top" ] || fail "not one top folder $top: $(ls "$scratch")"
[ "$(cd "$scratch/$top" && ls | sort | tr '\n' ' ')" = "LICENSE.txt README.txt tessovar.exe " ] ||
  fail "unexpected files: $(ls "$scratch/$top")"
exe=$scratch/$top/tessovar.exe
grep -q "VLC media player 3.0, 64-bit" "$scratch/$top/README.txt" || fail "readme names no VLC"

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q "Magic.*PE32+" <<<"$headers" || fail "not 64-bit"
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
for want in "PerMonitorV2" "Microsoft.Windows.Common-Controls\" version=\"6.0.0.0" 'level="asInvoker"'; do
  grep -qF "$want" <<<"$manifest" || fail "manifest lacks $want"
done
wrestool -x --raw --type=16 "$exe" | tr -d '\0' | grep -q "$version" || fail "version resource lacks $version"
echo "windows zip: $top/ with tessovar.exe (imports: $imports), README.txt, LICENSE.txt"
