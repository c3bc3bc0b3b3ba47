#!/bin/sh
# `make install` then `make uninstall` with the same prefix leaves the prefix
# as it was: the files and the folders the installation made are gone, a
# folder or a file that was there before stays, installing twice changes
# nothing, and uninstalling from another prefix removes nothing.
# Usage: uninstall_test.sh SOURCE_DIR BUILD_DIR
set -e
src=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pxavu-uninstall.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*"; status=1; }
# The build tree is the one under test: make must not rebuild it.
run() {
    make -C "$src" --no-print-directory -o build BUILD="$build" "$@" >>"$work/make.log" 2>&1
}
contents() { (cd "$1" && find . -mindepth 1 | sort); }

# A prefix that holds a file and an empty folder of something else.
used="$work/used prefix"
mkdir -p "$used/share/applications" "$used/share/man/man1"
echo "[Desktop Entry]" >"$used/share/applications/other.desktop"
before=$(contents "$used")
run install PREFIX="$used" || { cat "$work/make.log"; exit 1; }
[ -x "$used/bin/pxavu" ] || fail "make install did not install bin/pxavu"
if run uninstall PREFIX="$work/other"; then fail "make uninstall of another prefix succeeded"; fi
[ -x "$used/bin/pxavu" ] || fail "make uninstall of another prefix removed bin/pxavu"
run uninstall PREFIX="$used" || fail "make uninstall failed: $(cat "$work/make.log")"
[ "$(contents "$used")" = "$before" ] ||
    fail "make uninstall left the prefix with: $(contents "$used") (before: $before)"

# A prefix that does not exist yet, installed into twice: nothing is left.
rm -rf "$used"
run install PREFIX="$work/new/prefix" && run install PREFIX="$work/new/prefix" &&
    run uninstall PREFIX="$work/new/prefix" || fail "make install/uninstall failed: $(cat "$work/make.log")"
rm "$work/make.log"
[ -z "$(contents "$work")" ] || fail "make uninstall left: $(contents "$work")"
exit $status
