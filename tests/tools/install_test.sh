#!/bin/sh
# Installs the build into a temporary prefix and checks that everything the
# installation lists is there. Usage: install_test.sh BUILD_DIR
set -e
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pxavu-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >"$prefix/install.txt"
status=0
for file in bin/pxavu bin/pitool share/man/man1/pxavu.1 share/man/man1/pitool.1 \
            share/applications/pxavu.desktop share/applications/pxavu-view.desktop \
            share/mime/packages/pxavu.xml share/thumbnailers/pxavu-pi.thumbnailer share/pxavu/dos-shell \
            share/pxavu/pxa.hlp share/pxavu/demo/pxavu.lst share/pxavu/demo/pxavu.lst0.pi \
            share/pxavu/demo/pxavu.lst1.pi share/pxavu/demo/menu.pi \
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
# The installed pitool finds its import module where that was installed:
# the menu picture it draws for an empty folder, decoded, is imported again.
mkdir "$prefix/pictures"
if "$prefix/bin/pitool" catalogue "$prefix/pictures" >/dev/null 2>&1 &&
    "$prefix/bin/pitool" decode "$prefix/pictures/menu.pi" "$prefix/menu.png" >/dev/null 2>&1; then
    "$prefix/bin/pitool" import "$prefix/menu.png" "$prefix/menu-again.pi" >/dev/null 2>"$prefix/import.txt" ||
        { echo "installed pitool import fails: $(cat "$prefix/import.txt")"; status=1; }
else
    echo "installed pitool cannot draw and decode a menu picture"
    status=1
fi

# The icons: PNGs of their theme size, drawn with a transparent background.
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/pxavu.png"
    shown=$(identify -format '%wx%h %A' "$icon" 2>/dev/null)
    case "$shown" in
        "${size}x${size} "[Bb]lend|"${size}x${size} True") ;;
        *) echo "icon $size: $shown"; status=1 ;;
    esac
done

# The desktop entries name the installed program and command interpreter by
# their full paths, and are valid: the gallery's tells the program it was
# started from the desktop; the viewer's is for Pi pictures, out of the menus.
entry="$prefix/share/applications/pxavu.desktop"
viewer="$prefix/share/applications/pxavu-view.desktop"
grep -q "^Exec=env COMSPEC=$prefix/share/pxavu/dos-shell $prefix/bin/pxavu --launcher %f\$" "$entry" ||
    { echo "desktop entry: $(grep '^Exec=' "$entry")"; status=1; }
grep -q '^Icon=pxavu$' "$entry" || { echo "desktop entry without Icon=pxavu"; status=1; }
grep -q "^Exec=$prefix/bin/pxavu --view %f\$" "$viewer" ||
    { echo "viewer entry: $(grep '^Exec=' "$viewer")"; status=1; }
grep -q '^MimeType=image/x-pi;$' "$viewer" || { echo "viewer entry is not for image/x-pi"; status=1; }
grep -q '^NoDisplay=true$' "$viewer" || { echo "viewer entry shows in the menus"; status=1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" "$viewer" || status=1
fi

# The installed demo opens read-only: its pages come composed, so a tour of
# both pages writes nothing there.
demo="$prefix/share/pxavu/demo"
before=$(ls -l --time-style=+%s.%N "$demo")
printf 'wait 400\ntype pf2\nwait 100\ntype pf1\nwait 100\ntype pf5\nwait 30\n' >"$prefix/tour.script"
(cd / && env -u PXAPATH "$prefix/bin/pxavu" --launcher --headless --script "$prefix/tour.script") ||
    { echo "the launcher's demo did not run to its quit"; status=1; }
[ "$(ls -l --time-style=+%s.%N "$demo")" = "$before" ] || { echo "the demo's folder changed"; status=1; }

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
    # Pi pictures by their header, not by two letters: text starting "Pi"
    # stays text, a picture without its name is still one.
    printf 'Pizza recipe\nTomatoes, basil.\n' >"$mime/files/pizza"
    cp "$prefix/pictures/menu.pi" "$mime/files/menu-picture"
    for case in pxavu.lst=text/x-pxavu-list mine.lst=text/x-pxavu-list linker.lst=text/plain \
                pizza=text/plain menu-picture=image/x-pi; do
        file=${case%%=*}
        type=$(XDG_DATA_DIRS="$mime/share:/usr/share" gio info -a standard::content-type "$mime/files/$file" |
            sed -n 's/.*standard::content-type: //p')
        [ "$type" = "${case#*=}" ] || { echo "$file is $type, not ${case#*=}"; status=1; }
    done
fi

# The gdk-pixbuf loader, when it was built: in gdk-pixbuf's module folder
# under the prefix, loadable by gdk-pixbuf-query-loaders, with the command
# that registers it printed (the prefix is not the system's), and the
# thumbnailer entry on gdk-pixbuf-thumbnailer; without it, on pitool.
thumbnailer="$prefix/share/thumbnailers/pxavu-pi.thumbnailer"
if [ -f "$1/src/host/pixbuf/libpixbufloader-pi.so" ]; then
    system_prefix=$(pkg-config --variable=prefix gdk-pixbuf-2.0)
    folder=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)
    module="$prefix/${folder#"$system_prefix"/}/libpixbufloader-pi.so"
    query=$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)
    # A module built with the sanitizers loads only with their runtime first.
    runtime=$(ldd "$module" 2>/dev/null | awk '/libasan/ { print $3 }')
    if [ ! -s "$module" ]; then
        echo "missing: $module"
        status=1
    elif ! LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0 "$query" "$module" 2>&1 | grep -q '"image/x-pi"'; then
        echo "gdk-pixbuf-query-loaders does not load $module"
        status=1
    fi
    grep -q -- "$query --update-cache .*$module" "$prefix/install.txt" ||
        { echo "the install did not print how to register the loader: $(cat "$prefix/install.txt")"; status=1; }
    grep -q '^Exec=gdk-pixbuf-thumbnailer ' "$thumbnailer" ||
        { echo "the thumbnailer entry does not use gdk-pixbuf-thumbnailer"; status=1; }
    # Staged for a package into the system's prefix: files under DESTDIR,
    # the system's loaders cache left to the package's trigger.
    cache=$(pkg-config --variable=gdk_pixbuf_cache_file gdk-pixbuf-2.0)
    before=$(stat -c %Y "$cache" 2>/dev/null || echo none)
    DESTDIR="$prefix/stage" cmake --install "$1" --prefix "$system_prefix" >"$prefix/stage.txt"
    [ -s "$prefix/stage$folder/libpixbufloader-pi.so" ] || { echo "missing in DESTDIR: $folder"; status=1; }
    [ "$(stat -c %Y "$cache" 2>/dev/null || echo none)" = "$before" ] ||
        { echo "a DESTDIR install changed $cache"; status=1; }
else
    grep -q '^Exec=pitool thumbnail ' "$thumbnailer" ||
        { echo "the thumbnailer entry does not use pitool thumbnail"; status=1; }
fi

# The Qt plugins, where they were built: in each Qt's plugin folder under
# the prefix (the prefix is not the system's, so the install says how Qt
# finds them).
for major in 5 6; do
    [ -f "$1/qt$major-plugins/imageformats/pxavu-pi.so" ] || continue
    if [ "$major" = 5 ]; then query="qmake -query"; else query="qtpaths6 --query"; fi
    system_prefix=$($query QT_INSTALL_PREFIX)
    folder=$($query QT_INSTALL_PLUGINS)
    plugins="$prefix/${folder#"$system_prefix"/}"
    [ -s "$plugins/imageformats/pxavu-pi.so" ] || { echo "missing: $plugins/imageformats/pxavu-pi.so"; status=1; }
    grep -q "QT_PLUGIN_PATH=$plugins\$" "$prefix/install.txt" ||
        { echo "the install did not say how Qt $major finds the plugin: $(cat "$prefix/install.txt")"; status=1; }
done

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
    # From the menu, without a file: the demo; a Pi picture with the viewer.
    cp "$demo/julia.pi" "$folder/a picture.pi"
    opens() {
        rm -f "$prefix/launch.txt"
        env -u DISPLAY -u WAYLAND_DISPLAY PATH="$prefix/bin:$PATH" gio launch "$@" >"$prefix/launch.txt" 2>&1
        for _ in $(seq 100); do
            grep -q "no display" "$prefix/launch.txt" && return 0
            sleep 0.1
        done
        echo "$1 did not open: $(cat "$prefix/launch.txt")"
        status=1
    }
    opens "$entry"
    opens "$viewer" "$folder/a picture.pi"
fi
exit $status
