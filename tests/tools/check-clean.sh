#!/bin/sh
# `make clean` beside a mount. tools/clean and tools/mounted-below, copied
# into a scratch checkout with two build trees, one holding a mounted file
# system (as the Debian 13 root holds /proc, /sys and /dev while a run is on):
#   - mounted-below lists every mount below a folder, nested and stacked
#     ones, names with spaces, deepest first, and nothing beside it;
#   - clean refuses, names the mount, and deletes nothing: neither the trees
#     nor the files on the mounted file system;
#   - once it is unmounted, clean deletes every build tree and nothing else.
# It mounts, in a mount namespace of its own: root only, skipped (77) else.
#   check-clean.sh SOURCE-DIR SCRATCH-DIR
set -eu
source=$1
scratch=$2
fail() {
  echo "check-clean: $*" >&2
  exit 1
}

if [ "${3-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "check-clean: needs root and a mount namespace: skipped"
    exit 77
  fi
  exec unshare --mount --propagation private sh "$0" "$source" "$scratch" --inside
fi

# Nothing this run mounts outlives the namespace; this only tidies up.
trap 'umount -R "$scratch/checkout" 2>/dev/null || true' EXIT
[ -z "$(sh "$source/tools/mounted-below" "$scratch")" ] || fail "$scratch is mounted on"
rm -rf --one-file-system "$scratch"
checkout=$scratch/checkout
mkdir -p "$checkout/tools" "$checkout/build" "$checkout/build-x/root/proc" "$checkout/keep"
cp "$source/tools/clean" "$source/tools/mounted-below" "$checkout/tools/"
touch "$checkout/build/CMakeCache.txt" "$checkout/keep/file"

mounted="$checkout/build-x/root/proc"
mount -t tmpfs scratch "$mounted"
echo machine >"$mounted/own-file"
mkdir "$mounted/a b"
mount -t tmpfs scratch "$mounted/a b"
mount -t tmpfs scratch "$mounted/a b"

listed=$("$checkout/tools/mounted-below" "$checkout")
expected=$(printf '%s\n' "$mounted/a b" "$mounted/a b" "$mounted")
[ "$listed" = "$expected" ] || fail "mounted-below lists: $listed; expected: $expected"
[ -z "$("$checkout/tools/mounted-below" "$checkout/build")" ] ||
  fail "mounted-below lists mounts below build/, which has none"
[ -z "$("$checkout/tools/mounted-below" "$checkout/build-")" ] ||
  fail "mounted-below takes build-/ for a prefix of build-x/"

status=0
said=$("$checkout/tools/clean" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "clean with a mount below: exit status $status, expected 1: $said"
case $said in
  *"refused"*"$mounted"*) ;;
  *) fail "clean does not name the mount: $said" ;;
esac
for kept in build/CMakeCache.txt build-x/root/proc/own-file keep/file tools/clean; do
  [ -e "$checkout/$kept" ] || fail "clean refused but deleted $kept"
done

umount "$mounted/a b"
umount "$mounted/a b"
umount "$mounted"
"$checkout/tools/clean" >/dev/null || fail "clean with nothing mounted failed"
for gone in build build-x; do
  [ ! -e "$checkout/$gone" ] || fail "clean left $gone"
done
[ -e "$checkout/keep/file" ] || fail "clean deleted what is no build tree"
rm -rf --one-file-system "$scratch"
echo "check-clean: refused over a mount, named it, deleted nothing; cleaned once unmounted"
