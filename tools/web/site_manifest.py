# The site's manifest, pxavu-site.json, which the page reads first: the
# collection's title, list file and content key, and the size of every file
# at the site's top (for the loading's progress and the offline copy; the
# archive library in its folder is fetched only when an archive is opened).
import json
import os
import tempfile

Manifest = "pxavu-site.json"


def site_files(site):
    files = {}
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name != Manifest and not name.startswith(".") and os.path.isfile(path) and not os.path.islink(path):
            files[name] = os.path.getsize(path)
    return files


def write_manifest(site, manifest):
    manifest = dict(manifest, files=site_files(site))
    handle, temporary = tempfile.mkstemp(dir=site, prefix="." + Manifest + ".")
    try:
        os.fchmod(handle, 0o644)  # as the site's other files, for any web server
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            json.dump(manifest, f, ensure_ascii=False, indent=1)
            f.write("\n")
        os.replace(temporary, os.path.join(site, Manifest))
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def read_manifest(site):
    path = os.path.join(site, Manifest)
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)
