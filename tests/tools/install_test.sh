#!/bin/sh
# Installs the build into a temporary prefix and checks that everything the
# installation lists is there. Usage: install_test.sh BUILD_DIR
set -e
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pxavu-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
status=0
for file in bin/pxavu bin/pitool share/man/man1/pxavu.1 share/man/man1/pitool.1 \
            share/applications/pxavu.desktop share/mime/packages/pxavu.xml \
            share/thumbnailers/pxavu-pi.thumbnailer share/pxavu/dos-shell; do
    if [ ! -s "$prefix/$file" ]; then
        echo "missing: $file"
        status=1
    fi
done
for program in bin/pxavu bin/pitool share/pxavu/dos-shell; do
    [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
"$prefix/bin/pitool" --version >/dev/null || { echo "installed pitool does not run"; status=1; }

# The desktop entry as a file manager starts it: a list file given by its
# full path, in a folder whose name is long and has blanks. The program must
# find and read it (it then stops on the missing display).
if command -v gio >/dev/null 2>&1; then
    folder="$prefix/a folder with a long name"
    mkdir -p "$folder"
    printf ';empty collection\r\n#\r\n' >"$folder/pxavu.lst"
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$prefix/bin:$PATH" \
        gio launch "$prefix/share/applications/pxavu.desktop" "$folder/pxavu.lst" >"$prefix/launch.txt" 2>&1
    for _ in $(seq 100); do
        grep -q "no display" "$prefix/launch.txt" && break
        sleep 0.1
    done
    grep -q "no display" "$prefix/launch.txt" ||
        { echo "the desktop entry did not open its list file: $(cat "$prefix/launch.txt")"; status=1; }
fi
exit $status
