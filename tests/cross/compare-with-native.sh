#!/bin/sh
# Runs the conversions program built for this machine and the one built for
# another processor (through its emulator wrapper) with the same seed and
# fails at the first line where their outputs differ.
#   compare-with-native.sh NATIVE EMULATED ARCH SEED COUNT WORKDIR
set -eu
native=$1 emulated=$2 arch=$3 seed=$4 count=$5 dir=$6

if [ ! -x "$native" ]; then
  echo "compare-with-native: $native is missing: build the native tree first (make build)" >&2
  exit 1
fi
mkdir -p "$dir"
"$native" "$seed" "$count" >"$dir/native.txt" &
pid=$!
"$emulated" "$seed" "$count" >"$dir/$arch.txt"
wait "$pid"
lines=$(wc -l <"$dir/native.txt")
[ "$lines" -gt 0 ] || { echo "compare-with-native: no output from $native" >&2; exit 1; }
if cmp -s "$dir/native.txt" "$dir/$arch.txt"; then
  echo "same $lines lines on $(uname -m) and $arch (seed $seed, $count rounds)"
  rm -f "$dir/native.txt" "$dir/$arch.txt"  # kept only when they differ
  exit 0
fi
echo "$(uname -m) and $arch differ (seed $seed), first differences:"
diff "$dir/native.txt" "$dir/$arch.txt" | head -20
exit 1
