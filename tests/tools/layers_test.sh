#!/bin/sh
# Checks that every include of src/ runs from a room to itself or to a room
# below it, as the libraries of CMakeLists.txt link them. Usage:
# layers_test.sh SOURCE_DIR
set -e
cd "$1/src"

# The rooms each room may include, itself among them.
allowed() {
    case "$1" in
        machine) echo "machine" ;;
        base) echo "machine base" ;;
        pi) echo "machine pi" ;;
        catalogue) echo "machine base catalogue" ;;
        present) echo "machine base pi present" ;;
        menu) echo "machine base pi catalogue present menu" ;;
        shell) echo "machine base pi catalogue present menu shell" ;;
        host/container) echo "machine host/disk host/container" ;;
        host/posix) echo "machine host/disk host/container host/posix" ;;
        host/shared) echo "machine host/posix host/shared" ;;
        host/headless) echo "machine host/posix host/shared host/headless" ;;
        host/tool) echo "machine host/posix host/tool" ;;
        host/disk) echo "host/disk" ;;
        host/web) echo "machine base pi catalogue present menu shell host/container host/posix host/shared host/headless host/web" ;;
        host/main) echo "machine base pi catalogue present menu shell host/posix host/shared host/headless host/sdl" ;;
        host/memory) echo "machine pi host/memory" ;;
        host/*) echo "machine base pi catalogue present menu shell host/posix host/shared host/memory $1" ;;
        *) echo "" ;;
    esac
}

# The room of a file or of an included path: its folder under src/.
room_of() {
    case "$1" in
        host/*/*) echo "$1" | cut -d/ -f1-2 ;;
        host/*) echo "host/main" ;;
        */*) echo "$1" | cut -d/ -f1 ;;
        *) echo "" ;;
    esac
}

status=0
for file in $(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort); do
    room=$(room_of "$file")
    rooms=$(allowed "$room")
    if [ -z "$rooms" ]; then
        echo "$file: not in any room"
        status=1
        continue
    fi
    for target in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
        to=$(room_of "$target")
        case " $rooms " in
            *" $to "*) ;;
            *) echo "$file includes $target: $room may not reach $to"; status=1 ;;
        esac
    done
done
exit $status
