#!/bin/sh
# The web build leaves in its site only what it made and the collection
# published there: files an earlier build left (a renamed page module, an
# older archive library) go, and so do they from the manifest's list of
# files, which the offline copy keeps. Usage: prune_site_test.sh SOURCE_DIR
set -u
prune=$1/tools/web/prune-site
site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT
status=0
mkdir -p "$site/libarchive" "$site/gone"
for file in kept.js old.js pxavu.data pxavu-data.js libarchive/libarchive.wasm libarchive/old.wasm gone/x.js; do
    echo "$file" > "$site/$file"
done
cat > "$site/pxavu-site.json" <<'JSON'
{"title": "Holiday", "list": "pxavu.lst", "key": "k", "files": {"kept.js": 1, "old.js": 1, "pxavu.data": 1}}
JSON
python3 "$prune" "$site" kept.js libarchive/libarchive.wasm || { echo "prune-site failed"; exit 1; }
for file in old.js libarchive/old.wasm gone/x.js gone; do
    [ -e "$site/$file" ] && { echo "$file is still there"; status=1; }
done
for file in kept.js libarchive/libarchive.wasm pxavu.data pxavu-data.js pxavu-site.json; do
    [ -f "$site/$file" ] || { echo "$file was removed"; status=1; }
done
python3 - "$site/pxavu-site.json" <<'PY' || status=1
import json, sys
manifest = json.load(open(sys.argv[1], encoding="utf-8"))
expected = {"kept.js": 8, "pxavu-data.js": 14, "pxavu.data": 11}
if manifest["files"] != expected or manifest["title"] != "Holiday" or manifest["key"] != "k":
    print("manifest:", manifest)
    sys.exit(1)
PY
exit $status
