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
            share/thumbnailers/pxavu-pi.thumbnailer share/pxavu/comspec; do
    if [ ! -s "$prefix/$file" ]; then
        echo "missing: $file"
        status=1
    fi
done
for program in bin/pxavu bin/pitool share/pxavu/comspec; do
    [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
"$prefix/bin/pitool" --version >/dev/null || { echo "installed pitool does not run"; status=1; }
exit $status
