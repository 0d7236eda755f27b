#!/bin/sh
# Builds the Debian package from the build tree, as `make deb` does, into a
# scratch directory and checks it: the files it holds are those the install
# puts under /usr, the program is executable, and the control fields carry
# the name, maintainer, section and the dependencies the program needs at run
# time (the Qt GUI library with its JPEG and X11 plug-ins, the font).
# Usage: check-package.sh BUILD-DIR EXPECTED-FILES VERSION [ARCHITECTURE]
# ARCHITECTURE is the Debian one the tree was built for, by default this
# machine's.
set -eu
build=$1
expected=$2
version=$3
arch=${4:-$(dpkg --print-architecture)}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() {
  echo "check-package: $*" >&2
  exit 1
}

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") \
  >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
set -- "$tmp"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one .deb, got: $*"
deb=$1
[ "$(basename "$deb")" = "chargeur-accus_${version}_$arch.deb" ] ||
  fail "unexpected package file name $(basename "$deb")"

# Regular files and links only; directories are implied.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$tmp/got"
sed 's|^|./usr/|' "$expected" | LC_ALL=C sort >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "package contents differ from $expected"
dpkg-deb -c "$deb" | grep -q '^-rwxr-xr-x .* \./usr/bin/chargeur-accus$' ||
  fail "usr/bin/chargeur-accus is not an executable file in the package"

# The program is built for the package's architecture, and stripped.
case $arch in
  amd64) machine="x86-64" ;;
  arm64) machine="ARM aarch64" ;;
  armhf) machine="ARM, EABI5" ;;
  *) machine="" ;;
esac
program=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/chargeur-accus | file -b -)
case $program in
  *"$machine"*", stripped"*) ;;
  *) fail "usr/bin/chargeur-accus is not a stripped $arch program: $program" ;;
esac

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = chargeur-accus ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^>@]\+@[^>]\+>$' || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"

# Each dependency as a bare package name, one per line.
field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sort -u >"$tmp/depends"
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core; do
  grep -qx "$p" "$tmp/depends" || fail "Depends lacks $p: $(field Depends)"
done
# libqt6gui6 is versioned by the shared-library dependencies found in the binary.
field Depends | grep -q 'libqt6gui6 (>= ' || fail "Depends has no versioned libqt6gui6: $(field Depends)"
echo "check-package: $(basename "$deb"): $(wc -l <"$tmp/got") files; Depends: $(field Depends)"
