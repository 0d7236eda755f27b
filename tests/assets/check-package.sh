#!/bin/sh
# Builds the Debian package from the build tree, as `make deb` does, into a
# scratch directory and checks it: the files it holds are those the install
# puts under /usr, the programs are executable and stripped, the control
# fields carry the name, maintainer, section and the dependencies the
# programs need at run time (the Qt GUI library with its JPEG and X11
# plug-ins, the font), the changelog's first entry is this version and every
# manual page renders without a warning. With --shipped (a tree built as the
# package is, with the hardening flags) also: lintian finds no error and no
# warning (its whole report is printed), and the packaged programs pass
# check-hardening.sh.
# Usage: check-package.sh BUILD-DIR EXPECTED-FILES VERSION [--shipped] [ARCHITECTURE]
# ARCHITECTURE is the Debian one the tree was built for, by default this
# machine's.
set -eu
build=$1
expected=$2
version=$3
shift 3
shipped=""
arch=$(dpkg --print-architecture)
for option in "$@"; do
  case $option in
    --shipped) shipped=--shipped ;;
    *) arch=$option ;;
  esac
done
here=$(dirname "$0")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() {
  echo "check-package: $*" >&2
  exit 1
}

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") \
  >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
set -- "$tmp"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  fail "expected one .deb, got: $*"
fi
deb=$1
[ "$(basename "$deb")" = "chargeur-accus_${version}_$arch.deb" ] ||
  fail "unexpected package file name $(basename "$deb")"

# Regular files and links only; directories are implied.
dpkg-deb -c "$deb" >"$tmp/listing"
awk '$1 !~ /^d/ { print $6 }' "$tmp/listing" | LC_ALL=C sort >"$tmp/got"
sed 's|^|./usr/|' "$expected" | LC_ALL=C sort >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "package contents differ from $expected"
dpkg-deb -x "$deb" "$tmp/root"
for program in chargeur-accus chargeur-lot; do
  grep -q "^-rwxr-xr-x .* \./usr/bin/$program\$" "$tmp/listing" ||
    fail "usr/bin/$program is not an executable file in the package"
  file -b "$tmp/root/usr/bin/$program" | grep -q ', stripped$' ||
    fail "usr/bin/$program is not stripped: $(file -b "$tmp/root/usr/bin/$program")"
done

# The changelog of a native package, in Debian's format, starting with this
# version.
gzip -dc "$tmp/root/usr/share/doc/chargeur-accus/changelog.gz" >"$tmp/changelog"
logged=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version) ||
  fail "changelog.gz is not a Debian changelog"
[ "$logged" = "$version" ] || fail "the changelog's first entry is $logged, not $version"

# Each manual page as man renders it for a reader, warnings on.
for page in "$tmp"/root/usr/share/man/man1/*.gz "$tmp"/root/usr/share/man/*/man1/*.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man cannot render $page"
  [ -z "$warnings" ] || fail "man warns about ${page#"$tmp/root"}: $warnings"
done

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
field Depends | tr ',|' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sort -u >"$tmp/depends"
# The Qt libraries by the packages that hold them here, whose names change
# between releases (Debian 13 calls the core one libqt6core6t64).
multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
qt=""
for library in Core Gui Widgets; do
  file="/usr/lib/$multiarch/libQt6$library.so.6"
  owner=$(dpkg-query -S "$file" 2>/dev/null | sed -n '1s/[:,].*//p')
  [ -n "$owner" ] || fail "no installed package holds $file"
  qt="$qt $owner"
  if [ "$library" = Gui ]; then gui=$owner; fi
done
for p in libc6 libstdc++6 $qt fonts-dejavu-core qt6-translations-l10n qt6-wayland; do
  grep -qx "$p" "$tmp/depends" || fail "Depends lacks $p: $(field Depends)"
done
# The Qt GUI library is versioned by the shared-library dependencies found in
# the binary.
field Depends | grep -q "$gui (>= " || fail "Depends has no versioned $gui: $(field Depends)"

if [ "$shipped" = --shipped ]; then
  sh "$here/check-hardening.sh" "$tmp"/root/usr/bin/* || fail "the packaged programs lack hardening"
  # Every tag, informational and pedantic ones included, is printed; only
  # errors and warnings fail.
  status=0
  lintian --info --pedantic --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>&1 || status=$?
  grep -v '^running with root privileges' "$tmp/lintian.txt" || true
  grep -q '^[EW]: ' "$tmp/lintian.txt" && fail "lintian reports errors or warnings"
  [ "$status" -eq 0 ] || fail "lintian could not check the package (exit status $status)"
  grep -q '^[A-Z]: ' "$tmp/lintian.txt" || echo "check-package: lintian: no tag"
fi
echo "check-package: $(basename "$deb"): $(wc -l <"$tmp/got") files; Depends: $(field Depends)"
