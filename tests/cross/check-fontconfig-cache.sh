#!/bin/sh
# Runs an emulated program that draws text and checks that it left the
# machine's fontconfig caches as they were (names, sizes, times, contents)
# and used the cache of the build tree instead.
#   check-fontconfig-cache.sh BUILD-CACHE PROGRAM [ARGS...]
set -eu
build_cache=$1
shift

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() {
  echo "check-fontconfig-cache: $*" >&2
  exit 1
}

# Where fontconfig keeps its caches on this machine: the system's and the
# user's.
user_cache=${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/fontconfig
snapshot() {
  for dir in /var/cache/fontconfig "$user_cache"; do
    [ -d "$dir" ] || { echo "$dir absent"; continue; }
    find "$dir" -exec stat -c '%n %s %Y %Z' {} + | LC_ALL=C sort
    find "$dir" -type f -exec sha256sum {} + | LC_ALL=C sort
  done
}

snapshot >"$tmp/before"
rm -rf "$build_cache"
mkdir -p "$build_cache"
"$@" >"$tmp/program.log" 2>&1 || { cat "$tmp/program.log" >&2; fail "the program failed: $*"; }
snapshot >"$tmp/after"

if ! diff -u "$tmp/before" "$tmp/after" >"$tmp/changes"; then
  cat "$tmp/changes" >&2
  fail "the machine's fontconfig cache changed during the emulated run: repair with fc-cache -f"
fi
written=$(find "$build_cache" -type f | wc -l)
[ "$written" -gt 0 ] || fail "no fontconfig cache was written in $build_cache: was fontconfig used at all?"
echo "check-fontconfig-cache: the machine's caches are untouched; $written cache files in $build_cache"
