#!/bin/sh
# Installs the build tree into a scratch prefix and checks what lands there:
# exactly the listed files, a desktop entry and AppStream metainfo that the
# desktop's own validators accept and that point at the installed program and
# icon, and each icon at the size of its theme directory. With --shipped (a
# tree built with the hardening flags) the installed programs also pass
# check-hardening.sh.
# Usage: check-install.sh BUILD-DIR EXPECTED-FILES VERSION [--shipped]
set -eu
build=$1
expected=$2
version=$3
shipped=${4:-}
id=org.chargeuraccus.ChargeurAccus

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() {
  echo "check-install: $*" >&2
  exit 1
}

prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/got"
LC_ALL=C sort "$expected" >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "installed files differ from $expected"

for program in chargeur-accus chargeur-lot; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
if [ "$shipped" = --shipped ]; then
  sh "$(dirname "$0")/check-hardening.sh" "$prefix"/bin/* || fail "the installed programs lack hardening"
fi

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"
# The metainfo's launchable must name the installed desktop entry.
appstreamcli validate-tree --no-net "$tmp" || fail "appstreamcli rejects the installed tree"

grep -qx "Exec=chargeur-accus" "$desktop" || fail "desktop entry does not start chargeur-accus"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry does not name the icon $id"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "metainfo has no release $version"

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "$icon is not a $size x $size PNG: $(file -b "$icon")"
done
echo "check-install: $(wc -l <"$tmp/got") files, desktop entry and metainfo valid"
