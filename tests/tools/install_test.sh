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
            share/thumbnailers/pxavu-pi.thumbnailer share/pxavu/dos-shell \
            share/icons/hicolor/48x48/apps/pxavu.png share/icons/hicolor/128x128/apps/pxavu.png \
            share/icons/hicolor/256x256/apps/pxavu.png; do
    if [ ! -s "$prefix/$file" ]; then
        echo "missing: $file"
        status=1
    fi
done
for program in bin/pxavu bin/pitool share/pxavu/dos-shell; do
    [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
"$prefix/bin/pitool" --version >/dev/null || { echo "installed pitool does not run"; status=1; }

# The icons: PNGs of their theme size, drawn with a transparent background.
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/pxavu.png"
    shown=$(identify -format '%wx%h %A' "$icon" 2>/dev/null)
    case "$shown" in
        "${size}x${size} "[Bb]lend|"${size}x${size} True") ;;
        *) echo "icon $size: $shown"; status=1 ;;
    esac
done

# The desktop entry names the installed program and command interpreter by
# their full paths, and is valid.
entry="$prefix/share/applications/pxavu.desktop"
grep -q "^Exec=env COMSPEC=$prefix/share/pxavu/dos-shell .* $prefix/bin/pxavu %f\$" "$entry" ||
    { echo "desktop entry: $(grep '^Exec=' "$entry")"; status=1; }
grep -q '^Icon=pxavu$' "$entry" || { echo "desktop entry without Icon=pxavu"; status=1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || status=1
fi

# The list-file type claims PXAVU's own list files only: the name its tools
# write, or their first line; any other *.lst stays plain text.
if command -v update-mime-database >/dev/null 2>&1 && command -v gio >/dev/null 2>&1; then
    mime="$prefix/mime-check"
    mkdir -p "$mime/share/mime/packages" "$mime/files"
    cp "$prefix/share/mime/packages/pxavu.xml" "$mime/share/mime/packages/"
    update-mime-database "$mime/share/mime" >/dev/null 2>&1
    printf ';list\r\n#\r\ncat01\r\n' >"$mime/files/pxavu.lst"
    printf ';PXAVU list file made by pitool catalogue\r\n#\r\n' >"$mime/files/mine.lst"
    printf 'main.o\r\nutil.o\r\n' >"$mime/files/linker.lst"
    for case in pxavu.lst=text/x-pxavu-list mine.lst=text/x-pxavu-list linker.lst=text/plain; do
        file=${case%%=*}
        type=$(XDG_DATA_DIRS="$mime/share:/usr/share" gio info -a standard::content-type "$mime/files/$file" |
            sed -n 's/.*standard::content-type: //p')
        [ "$type" = "${case#*=}" ] || { echo "$file is $type, not ${case#*=}"; status=1; }
    done
fi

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
