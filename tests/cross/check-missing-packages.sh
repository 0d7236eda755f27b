#!/bin/sh
# tools/build-cross stops before configuring anything, and says why, when a
# Debian package the build needs is missing or the architecture is unknown.
#   check-missing-packages.sh SOURCE-DIR WORKDIR
set -eu
src=$1 dir=$2
mkdir -p "$dir"
list=$dir/packages.txt
printf '%s\n' "# one library that no machine has" chargeur-absent-package:arm64 >"$list"

fail() {
  echo "check-missing-packages: $*" >&2
  cat "$dir/out" >&2
  exit 1
}
# expect STATUS TEXT ARCH: build-cross ARCH exits with STATUS and prints TEXT.
expect() {
  want_status=$1 text=$2 arch=$3
  status=0
  CHARGEUR_PACKAGE_LIST=$list "$src/tools/build-cross" "$arch" >"$dir/out" 2>&1 || status=$?
  [ "$status" -eq "$want_status" ] || fail "build-cross $arch: exit status $status, not $want_status"
  grep -qF -- "$text" "$dir/out" || fail "build-cross $arch does not say: $text"
  if grep -q '^===' "$dir/out"; then fail "build-cross $arch went on to build"; fi
}

expect 1 "build-cross: building for arm64 needs the Debian packages:" arm64
expect 1 " chargeur-absent-package:arm64" arm64
expect 1 "make arm64 (tools/install-deps build test arm) installs them" arm64
expect 2 "build-cross: unknown architecture sparc (arm64 or armhf)" sparc
echo "check-missing-packages: build-cross names the missing package and the unknown architecture"
