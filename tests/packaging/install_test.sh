#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs.
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*" >&2; exit 1; }
[ -x "$prefix/bin/tessovar" ] || fail "no bin/tessovar"
entry=$prefix/share/applications/tessovar.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Name=Tessovar' "$entry" || fail "desktop entry not named Tessovar"
grep -qx 'Exec=tessovar %f' "$entry" || fail "desktop entry does not run tessovar %f"
grep -q '^Categories=.*Player' "$entry" || fail "desktop entry not a player"
! grep -q '^MimeType=' "$entry" || fail "desktop entry claims MIME types"
grep -qx 'Icon=tessovar' "$entry" || fail "desktop entry names no icon"
page=$prefix/share/man/man1/tessovar.1.gz
[ -f "$page" ] || fail "no compressed man page"
for heading in SYNOPSIS OPTIONS OFFSET KEYS MESSAGES "EXIT STATUS"; do
  zcat "$page" | grep -q "^\.SH $heading" || fail "man page lacks $heading"
done
icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/tessovar.svg" ] || fail "no scalable icon"
for size in 48 128; do
  file "$icons/${size}x${size}/apps/tessovar.png" | grep -q "PNG image data, $size x $size" ||
    fail "no ${size} px icon"
done
grep -q '<id>org.tessovar.Tessovar</id>' "$prefix/share/metainfo/org.tessovar.Tessovar.metainfo.xml" ||
  fail "no AppStream metadata"
[ -f "$prefix/share/doc/tessovar/copyright" ] || fail "no copyright file"
echo "install layout: ok"
