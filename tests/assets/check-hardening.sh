#!/bin/sh
# Reads the ELF headers and symbols of installed programs and checks that
# they were built with Debian's hardening and installed as Debian does:
#   - a position-independent executable (type DYN, PIE flag);
#   - full RELRO: a GNU_RELRO segment and every symbol bound at start-up
#     (BIND_NOW, or NOW among the FLAGS_1);
#   - the stack protector: each program calls __stack_chk_fail;
#   - the fortified C library: no program calls printf, fprintf, dprintf or
#     their v- forms unchecked (fortified, they always become __*_chk, whereas
#     a copy into a buffer of unknown size stays unchecked), and at least one
#     program calls a checked __*_chk function (a program that calls none of
#     the fortified functions has none);
#   - no .comment section.
# Prints what each program imports of the checked functions; exits 1 naming
# every program and property that fails.
# Usage: check-hardening.sh PROGRAM...
set -eu
[ $# -gt 0 ] || {
  echo "usage: check-hardening.sh PROGRAM..." >&2
  exit 2
}

failures=0
fail() {
  echo "check-hardening: $1: $2" >&2
  failures=$((failures + 1))
}

checked_anywhere=no
for program in "$@"; do
  name=$(basename "$program")
  before=$failures
  if [ ! -f "$program" ]; then
    fail "$name" "no such file $program"
    continue
  fi
  readelf -hW "$program" | grep -q '^ *Type: *DYN ' ||
    fail "$name" "not a position-independent executable: $(readelf -hW "$program" | grep 'Type:')"
  dynamic=$(readelf -dW "$program")
  echo "$dynamic" | grep -q '(FLAGS_1).*PIE' || fail "$name" "no PIE among the FLAGS_1"
  echo "$dynamic" | grep -qE '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
    fail "$name" "symbols are bound lazily (no BIND_NOW): linked without -z now"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "$name" "no GNU_RELRO segment"
  if readelf -SW "$program" | grep -q ' \.comment '; then
    fail "$name" "has a .comment section"
  fi

  # Undefined dynamic symbols: what the program calls in its libraries.
  imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
  echo "$imports" | grep -qx '__stack_chk_fail' ||
    fail "$name" "no __stack_chk_fail: built without the stack protector"
  unchecked=$(echo "$imports" | grep -xE 'v?(f|d)?printf' | tr '\n' ' ' || true)
  [ -z "$unchecked" ] || fail "$name" "unchecked print functions: $unchecked"
  checked=$(echo "$imports" | grep -E '^__.*_chk$' | grep -vx '__stack_chk_fail' | tr '\n' ' ' || true)
  [ -z "$checked" ] || checked_anywhere=yes
  [ "$failures" -gt "$before" ] ||
    echo "check-hardening: $name: PIE, full RELRO, stack protector, no .comment;" \
      "checked functions: ${checked:-none}"
done
[ "$checked_anywhere" = yes ] ||
  fail "all" "no program calls a checked __*_chk function: built without _FORTIFY_SOURCE"

[ "$failures" -eq 0 ] || exit 1
