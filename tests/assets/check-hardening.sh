#!/bin/sh
# Reads the ELF headers and symbols of installed programs and checks that
# they were built with Debian's hardening and installed as Debian does:
#   - a position-independent executable (type DYN, PIE flag);
#   - full RELRO: a GNU_RELRO segment and every symbol bound at start-up
#     (BIND_NOW, or NOW among the FLAGS_1);
#   - the stack protector: each program calls __stack_chk_fail;
#   - the fortified C library: no program calls printf, fprintf, dprintf or
#     their v- forms unchecked (fortified, they always become __*_chk, whereas
#     a copy into a buffer of unknown size stays unchecked);
#   - no .comment section.
# Prints what each program imports of the checked functions; exits 1 naming
# every program and property that fails.
#
# A program may call none of the functions the C library checks, so that
# its symbols cannot show whether it was built with _FORTIFY_SOURCE. With
# --fortify-probe, the one program given is a probe built with the same
# flags that calls printf, and must call __printf_chk instead.
# Usage: check-hardening.sh PROGRAM...
#        check-hardening.sh --fortify-probe PROBE
set -eu
[ $# -gt 0 ] || {
  echo "usage: check-hardening.sh PROGRAM... | --fortify-probe PROBE" >&2
  exit 2
}

# Undefined dynamic symbols: what the program calls in its libraries.
imports() {
  readelf --dyn-syms -W "$1" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }'
}

if [ "$1" = --fortify-probe ]; then
  probe=$2
  if imports "$probe" | grep -qx '__printf_chk' && ! imports "$probe" | grep -qx 'printf'; then
    echo "check-hardening: $(basename "$probe") calls __printf_chk: built with _FORTIFY_SOURCE"
    exit 0
  fi
  echo "check-hardening: $(basename "$probe") calls printf unchecked: built without" \
    "_FORTIFY_SOURCE (it calls: $(imports "$probe" | tr '\n' ' '))" >&2
  exit 1
fi

failures=0
fail() {
  echo "check-hardening: $1: $2" >&2
  failures=$((failures + 1))
}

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

  imports=$(imports "$program")
  echo "$imports" | grep -qx '__stack_chk_fail' ||
    fail "$name" "no __stack_chk_fail: built without the stack protector"
  unchecked=$(echo "$imports" | grep -xE 'v?(f|d)?printf' | tr '\n' ' ' || true)
  [ -z "$unchecked" ] || fail "$name" "unchecked print functions: $unchecked"
  checked=$(echo "$imports" | grep -E '^__.*_chk$' | grep -vx '__stack_chk_fail' | tr '\n' ' ' || true)
  [ "$failures" -gt "$before" ] ||
    echo "check-hardening: $name: PIE, full RELRO, stack protector, no .comment;" \
      "checked functions: ${checked:-none}"
done
[ "$failures" -eq 0 ] || exit 1
