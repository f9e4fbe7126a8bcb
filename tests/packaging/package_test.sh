#!/usr/bin/env bash
# The Debian package as a viewer gets it: lintian finds no error in it, apt
# installs it with its dependencies, the installed program answers --version
# and plays a video under Xvfb until Escape, its desktop entry and AppStream
# metadata validate, and apt removes it without a file left behind.
#
#   package_test.sh BUILD_DIR MEDIA_DIR
#
# It installs into the system, so it runs only in CI (CI=true, as root on a
# throw-away machine) or when TESSOVAR_PACKAGE_TEST=1 asks for it.
set -euo pipefail
build=${1:?usage: package_test.sh BUILD_DIR MEDIA_DIR} media=${2:?usage: package_test.sh BUILD_DIR MEDIA_DIR}
if [ "${CI:-}" != true ] && [ "${TESSOVAR_PACKAGE_TEST:-}" != 1 ]; then
  echo "package test skipped: it installs into the system (TESSOVAR_PACKAGE_TEST=1 runs it)"
  exit 0
fi
fail() { echo "package: $*" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

debs=("$build"/tessovar_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build"
deb=$(realpath "${debs[0]}")
echo "lintian on $(basename "$deb"):"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y "$deb" >/dev/null || fail "apt cannot install it"
dpkg-query -L tessovar > "$work/files"

version=$(dpkg-deb -f "$deb" Version)
[ "$(/usr/bin/tessovar --version)" = "tessovar $version" ] || fail "--version does not say $version"

# Plays a generated video until Escape, on a private X server.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
/usr/bin/tessovar "$media/v640x480.mp4" -4346000 >"$work/log" 2>&1 &
player=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Tessovar$' | head -n 1) ||
  fail "the installed program shows no window: $(cat "$work/log")"
sleep 1  # for a check that it does not end early: a failing start-up has ended by now
kill -0 "$player" 2>/dev/null || fail "the installed program ended early: $(cat "$work/log")"
# The main window covers the screen; a message box would be small.
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 800x600' ||
  fail "no playing window, only: $(xdotool getwindowgeometry "$window")"
xdotool windowfocus --sync "$window" key Escape
status=0
timeout 10 tail --pid="$player" -f /dev/null || fail "Escape did not end it"
wait "$player" || status=$?
[ "$status" -eq 0 ] || fail "it ended with $status"

desktop-file-validate /usr/share/applications/tessovar.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.tessovar.Tessovar.metainfo.xml || fail "metadata"

"${sudo[@]}" apt-get remove -y tessovar >/dev/null || fail "apt cannot remove it"
while IFS= read -r path; do
  [ -d "$path" ] && continue
  [ -e "$path" ] && fail "left behind: $path"
done < "$work/files"
[ ! -e /usr/share/doc/tessovar ] || fail "left behind: /usr/share/doc/tessovar"
echo "package: ok ($(basename "$deb"))"
