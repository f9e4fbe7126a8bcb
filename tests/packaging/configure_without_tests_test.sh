#!/usr/bin/env bash
# A plain configure where GoogleTest is missing still builds the program and
# says that the tests are off and why; the project's own runs, which ask for
# TESSOVAR_REQUIRE_TESTS, fail instead of passing by building none.
set -euo pipefail
source=${1:?usage: configure_without_tests_test.sh SOURCE_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "configure without tests: $*" >&2; exit 1; }
without_gtest=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

cmake -S "$source" -B "$scratch/plain" "${without_gtest[@]}" >"$scratch/plain.log" 2>&1 ||
  { cat "$scratch/plain.log"; fail "configure failed"; }
grep -q "Tests are off: GoogleTest .* not found" "$scratch/plain.log" ||
  { cat "$scratch/plain.log"; fail "no word that the tests are off"; }
cmake --build "$scratch/plain" -j "$(nproc)" --target tessovar >"$scratch/build.log" 2>&1 ||
  { tail -30 "$scratch/build.log"; fail "the program did not build"; }
[ -x "$scratch/plain/app/tessovar" ] || fail "no program"
[ ! -e "$scratch/plain/tests" ] || fail "test folders configured all the same"

if cmake -S "$source" -B "$scratch/required" "${without_gtest[@]}" -DTESSOVAR_REQUIRE_TESTS=ON \
    >"$scratch/required.log" 2>&1; then
  fail "configure passed with the tests required and GoogleTest missing"
fi
grep -q "Tests required but GoogleTest" "$scratch/required.log" || fail "no reason given"
echo "configure without tests: the program builds, the tests are off, and requiring them fails"
