#!/bin/sh
# Builds the Debian packages with `make deb` and checks them: pxavu and the
# Qt plugins' packages hold every file that CMake's installation has (and no
# cache that a registration tool would write), only the plugins' packages
# bring Qt, the programs unpacked from pxavu run on their own, and lintian
# and the AppStream validator find nothing wrong. Skips without the
# packaging tools.
# Usage: deb_test.sh SOURCE_DIR BUILD_DIR
set -e
for tool in dpkg-buildpackage dpkg-deb dpkg-architecture lintian appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
src=$1
build=$(cd "$2" && pwd)
out="$build/deb-test"
work=$(mktemp -d "${TMPDIR:-/tmp}/pxavu-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*"; status=1; }

# Neither the package build nor a staged installation registers anything on
# the machine they run on: the system's caches stay as they are.
system_caches() {
    for cache in /usr/share/mime/mime.cache /usr/share/applications/mimeinfo.cache \
                 /usr/share/icons/hicolor/icon-theme.cache /usr/lib/*/gdk-pixbuf-2.0/2.10.0/loaders.cache; do
        if [ -e "$cache" ]; then stat -c '%n %y' "$cache"; fi
    done
}
caches_before=$(system_caches)

make -C "$src" --no-print-directory deb DEB_OUT="$out" >"$work/make-deb.log" 2>&1 ||
    { cat "$work/make-deb.log"; echo "make deb failed"; exit 1; }
version=$(sed -n 's/^project(pxavu VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb="$out/pxavu_${version}_$arch.deb"
for file in "$deb" "$out/pxavu-dbgsym_${version}_$arch.deb" "$out/pxavu_${version}_$arch.changes"; do
    [ -f "$file" ] || { echo "make deb did not write $file"; ls -l "$out"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in unifont libsdl2 libpng16; do
    echo "$depends" | grep -q "$package" || fail "Depends lacks $package: $depends"
done
# The Qt plugins are packages of their own, so that pxavu brings no Qt.
case "$depends" in *qt*) fail "pxavu depends on Qt: $depends" ;; esac
plugins=""
for major in 5 6; do
    plugin="$out/pxavu-qt$major-plugin_${version}_$arch.deb"
    [ -f "$plugin" ] || { fail "make deb did not write $plugin"; continue; }
    plugins="$plugins $plugin"
    dpkg-deb -f "$plugin" Depends | grep "libqt${major}gui" >/dev/null ||
        fail "pxavu-qt$major-plugin does not depend on Qt $major's libqt${major}gui"
    dpkg-deb -c "$plugin" | grep "/usr/lib/$multiarch/qt$major/plugins/imageformats/pxavu-pi.so\$" >/dev/null ||
        fail "pxavu-qt$major-plugin lacks the plugin in Qt $major's imageformats folder"
done

# The package registers nothing by hand: other packages' file triggers do.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm triggers; do
    [ ! -e "$work/control/$script" ] || fail "the package has a $script script"
done

# The pieces by name, then everything else that `cmake --install` puts in a
# prefix (the library folder may differ in its multiarch part; manual pages
# are compressed in the package).
root="$work/root"
dpkg-deb -x "$deb" "$root"
# Every package together for the comparison with what CMake installs.
all="$work/all"
for package in "$deb" $plugins; do dpkg-deb -x "$package" "$all"; done
for file in bin/pxavu bin/pitool share/pxavu/dos-shell \
            share/man/man1/pxavu.1.gz share/man/man1/pitool.1.gz \
            share/applications/pxavu.desktop share/mime/packages/pxavu.xml \
            share/thumbnailers/pxavu-pi.thumbnailer \
            share/metainfo/io.github.pxavu.PXAVU.metainfo.xml share/doc/pxavu/copyright; do
    [ -s "$root/usr/$file" ] || fail "the package lacks /usr/$file"
done
for program in bin/pxavu bin/pitool share/pxavu/dos-shell; do
    [ -x "$root/usr/$program" ] || fail "/usr/$program is not executable"
done
listing() {
    (cd "$1" && find . \( -type f -o -type l \) | sed -e 's|^\./||' -e "s|/$multiarch/|/|" \
        -e 's|^\(share/man/.*\)\.gz$|\1|' | sort)
}
DESTDIR="$work/cmake" cmake --install "$build" --prefix /usr >/dev/null
listing "$work/cmake/usr" >"$work/installed.txt"
listing "$all/usr" >"$work/packaged.txt"
missing=$(comm -23 "$work/installed.txt" "$work/packaged.txt")
[ -z "$missing" ] || fail "the packages lack what cmake --install installs: $missing"
[ "$(system_caches)" = "$caches_before" ] ||
    fail "the package build or the staged installation changed the system's caches: $(system_caches)"
caches=$(cd "$root" && find . -name '*.cache' -o -path './usr/share/mime/*' ! -path './usr/share/mime/packages*')
[ -z "$caches" ] || fail "the package holds caches of a registration tool: $caches"

# The version shown everywhere is CMake's.
for page in pxavu pitool; do
    said=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed -n 's/^\.TH .*"pxavu \([0-9.]*\)".*/\1/p')
    [ "$said" = "$version" ] || fail "$page.1 says version '$said', not $version"
done

# The unpacked programs run with the system's libraries alone: pitool draws a
# menu picture for an empty folder, reads it back, decodes it and imports
# that again (through its import module), pxavu shows that collection
# headless until its script runs out (exit code 124).
unset LD_LIBRARY_PATH
said=$("$root/usr/bin/pxavu" --version) || fail "the packaged pxavu --version fails"
[ "$said" = "pxavu $version" ] || fail "pxavu --version says '$said'"
mkdir "$work/collection"
"$root/usr/bin/pitool" catalogue "$work/collection" >"$work/pitool.log" 2>&1 ||
    fail "the packaged pitool catalogue fails: $(cat "$work/pitool.log")"
"$root/usr/bin/pitool" info "$work/collection/menu.pi" >"$work/info.txt" 2>&1 ||
    fail "the packaged pitool info fails: $(cat "$work/info.txt")"
grep -q "size: 640 x 400" "$work/info.txt" || fail "pitool info does not give the menu picture's size: $(cat "$work/info.txt")"
"$root/usr/bin/pitool" decode "$work/collection/menu.pi" "$work/menu.png" >"$work/decode.log" 2>&1 ||
    fail "the packaged pitool decode fails: $(cat "$work/decode.log")"
"$root/usr/bin/pitool" import "$work/menu.png" "$work/menu-again.pi" >"$work/import.log" 2>&1 ||
    fail "the packaged pitool import fails: $(cat "$work/import.log")"
printf 'wait 120\nsnap menu.png\n' >"$work/tour.script"
set +e
(cd "$work/collection" && "$root/usr/bin/pxavu" --headless --script "$work/tour.script" \
    --snapshots "$work" pxavu.lst) >"$work/pxavu.log" 2>&1
code=$?
set -e
[ "$code" -eq 124 ] && [ -s "$work/menu.png" ] ||
    fail "the packaged pxavu did not show the collection (exit code $code): $(cat "$work/pxavu.log")"

# The MIME types the metadata names are those the package declares.
declared=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/pxavu.xml" | sort)
named=$(sed -n 's/.*<mediatype>\([^<]*\)<.*/\1/p' "$root/usr/share/metainfo/io.github.pxavu.PXAVU.metainfo.xml" | sort)
[ "$declared" = "$named" ] || fail "metainfo names MIME types '$named', the package declares '$declared'"

appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.pxavu.PXAVU.metainfo.xml" ||
    fail "appstreamcli validate fails"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree fails"
lintian --fail-on error,warning "$out/pxavu_${version}_$arch.changes" 2>&1 || fail "lintian fails"
exit $status
