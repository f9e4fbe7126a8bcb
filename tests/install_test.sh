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
page=$prefix/share/man/man1/tessovar.1
[ -f "$page" ] || fail "no man page"
for heading in SYNOPSIS OPTIONS OFFSET KEYS MESSAGES "EXIT STATUS"; do
  grep -q "^\.SH $heading" "$page" || fail "man page lacks $heading"
done
echo "install layout: ok"
