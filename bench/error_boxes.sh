#!/bin/sh
# The window's error box over a whole run on a private X server: resident
# size after 1000 boxes against after the first, and the time from a click to
# the painted box for an entry of a million characters against the goal of
# one second. Uses the shipped build (Release, g++) in $STARTUP_BUILD
# (default build/); appends its lines to $BENCH_SUMMARY when that is set.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${STARTUP_BUILD:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
cmake --build "$build" --target error-boxes >/dev/null
exec /usr/bin/python3 -B "$root/tools/measure-error-boxes" \
  ${BENCH_SUMMARY:+--summary "$BENCH_SUMMARY"} \
  "$build/tests/memory/error-boxes"
