#!/bin/sh
# Start-up of chargeur-accus beside a bare Qt Widgets window (one label):
# time from launch to the first painted frame and peak memory, medians of
# alternating runs on one Xvfb started with -noreset, and the processor time
# the program uses while idle. Both programs come from the shipped build
# (preset build: Release, g++) in $STARTUP_BUILD (default build/; another
# tree is configured from the preset only when it is not configured yet).
# Then the instructions of each to its first frame, counted by callgrind
# (bench/startup/instructions.py: steady whatever the machine's load, with
# the stages both go through).
# Prints its result lines at the end, `<what>: <ratio>x` (chargeur-accus over
# the bare window; the goal is at most 1.05x), and appends them to
# $BENCH_SUMMARY when that is set.
# Runs: $STARTUP_RUNS (default 15).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${STARTUP_BUILD:-$root/build}
case $build in
  /*) ;;
  *) build=$PWD/$build ;;
esac
cd "$root"  # where the presets are
if [ -z "${STARTUP_BUILD:-}" ] || [ ! -f "$build/build.ninja" ]; then
  cmake --preset build -B "$build" >/dev/null
fi
cmake --build "$build" --target chargeur-accus bare-window >/dev/null
status=0
/usr/bin/python3 -B "$root/bench/startup/measure.py" \
  --program "$build/chargeur-accus" \
  --bare "$build/bench/startup/bare-window" \
  --runs "${STARTUP_RUNS:-15}" \
  ${BENCH_SUMMARY:+--summary "$BENCH_SUMMARY"} || status=1
/usr/bin/python3 -B "$root/bench/startup/instructions.py" \
  --program "$build/chargeur-accus" \
  --bare "$build/bench/startup/bare-window" \
  ${BENCH_SUMMARY:+--summary "$BENCH_SUMMARY"} || status=1
exit $status
