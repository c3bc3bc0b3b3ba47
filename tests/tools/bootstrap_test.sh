#!/bin/sh
# tools/bootstrap pays per target: `make demo` asks only for what building
# and running the program needs (no browser toolchain, no test tools), the
# tests and the web build add theirs, and the package build's list holds
# every build dependency debian/control names. Usage: bootstrap_test.sh SOURCE_DIR
set -u
source=$1
status=0
list() { "$source/tools/bootstrap" --list "$@"; }
has() { printf '%s\n' "$1" | grep -qx "$2"; }

demo=$(list demo)
for heavy in emscripten chromium nodejs npm lintian clang xvfb imagemagick libgtest-dev; do
    has "$demo" "$heavy" && { echo "demo installs $heavy"; status=1; }
done
for needed in cmake g++ libsdl2-dev libvips-dev unifont; do
    has "$demo" "$needed" || { echo "demo lacks $needed"; status=1; }
done
for target in test web; do
    packages=$(list "$target")
    for tool in emscripten chromium; do
        has "$packages" "$tool" || { echo "$target lacks $tool"; status=1; }
    done
done
has "$(list test)" xvfb || { echo "test lacks xvfb"; status=1; }
has "$(list web)" xvfb && { echo "web installs xvfb"; status=1; }

deb=$(list deb)
for dependency in $(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source/debian/control" | sed 's/^Build-Depends://' |
                    tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^[A-Z]' | grep -v '^$'); do
    [ "$dependency" = debhelper-compat ] && dependency=debhelper
    has "$deb" "$dependency" || { echo "deb lacks the build dependency $dependency"; status=1; }
done
"$source/tools/bootstrap" --list nothing >/dev/null 2>&1 && { echo "an unknown target is accepted"; status=1; }

# `make demo` bootstraps the demo's packages only and builds only what it runs.
plan=$(make -n -C "$source" demo BUILD=/nonexistent/build 2>&1)
printf '%s\n' "$plan" | grep -q 'tools/bootstrap demo$' ||
    { echo "make demo does not bootstrap demo: $plan"; status=1; }
printf '%s\n' "$plan" | grep 'tools/bootstrap' | grep -qv 'bootstrap demo$' &&
    { echo "make demo bootstraps more: $plan"; status=1; }
printf '%s\n' "$plan" | grep -q -- '--target pxavu mkdemo$' || { echo "make demo builds more: $plan"; status=1; }
printf '%s\n' "$plan" | grep -q -- '-DBUILD_TESTING=OFF' ||
    { echo "a first make demo configures the tests: $plan"; status=1; }
exit $status
