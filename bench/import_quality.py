#!/usr/bin/python3
"""Quality and speed of `pitool import` beside ImageMagick.

For every photograph and drawing found (python3-skimage's data pictures and
the desktop backgrounds, when installed), runs

  pitool import IN OUT.pi
  convert IN -resize 640x400 -dither FloydSteinberg -colors 16 OUT.png

rounds ImageMagick's colours to the nearest level the machine shows (level L
of 0..15 is shown as the byte 16 L, as `pitool decode` writes the palette),
and compares both, as the machine shows them, with the source resized to the
same size by ImageMagick without quantising: the mean CIEDE2000 difference
per pixel (lower is better). Resampling filters differ (libvips Lanczos,
ImageMagick Mitchell when enlarging), so the table also gives `pitool import`
of the very picture ImageMagick quantises (the resized source, which import
takes at its own size): that column compares the colours alone. Pictures with transparency are flattened onto
black for all three, as `pitool import` does by default. The time is the
wall time of one `pitool import` process (the median of three runs); the
batch line is one `pitool import --outdir` run over all pictures.

usage: bench/import_quality.py [BUILD_DIR]   (default: build)
       IMPORT_OPTIONS="--dither 0.5" bench/import_quality.py   (options for every import)
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy
from skimage import color, io

SOURCES = ["/usr/lib/python3/dist-packages/skimage/data/*.png",
           "/usr/lib/python3/dist-packages/skimage/data/*.jpg",
           "/usr/share/backgrounds/**/*.png", "/usr/share/backgrounds/**/*.jpg",
           "/usr/share/wallpapers/**/*.png", "/usr/share/wallpapers/**/*.jpg",
           "/usr/share/images/desktop-base/**/*.png", "/usr/share/images/desktop-base/**/*.jpg"]
SCREEN_WIDTH, SCREEN_HEIGHT = 640, 400


def run(args):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def rgb(path):
    image = io.imread(path)
    if image.ndim == 2:
        image = numpy.stack([image] * 3, axis=-1)
    return image[..., :3].astype(numpy.uint8)


def mean_ciede2000(reference, shown):
    return float(numpy.mean(color.deltaE_ciede2000(color.rgb2lab(reference), color.rgb2lab(shown))))


def imagemagick(source, work):
    """The user's ImageMagick way, its colours rounded to the machine's levels."""
    out = os.path.join(work, "im.png")
    flat = [source + "[0]", "-background", "black", "-alpha", "remove", "-alpha", "off"]
    if run(["convert"] + flat + ["-resize", "640x400", "-dither", "FloydSteinberg", "-colors", "16",
                                 "PNG24:" + out]).returncode != 0:
        return None, None, None
    image = rgb(out)
    levels = numpy.clip(numpy.rint(image / 16.0), 0, 15).astype(numpy.uint8) * 16
    height, width = image.shape[:2]
    reference = os.path.join(work, "ref.png")
    run(["convert"] + flat + ["-resize", "%dx%d!" % (width, height), "PNG24:" + reference])
    return levels, rgb(reference), reference


OPTIONS = os.environ.get("IMPORT_OPTIONS", "").split()  # e.g. IMPORT_OPTIONS="--dither 0.5"


def pitool_import(pitool, source, work, runs=3):
    """The median wall time of the imports and the picture as decoded."""
    out = os.path.join(work, "imported.pi")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = run([pitool, "import", source, out] + OPTIONS)
        times.append(time.perf_counter() - start)
        if result.returncode != 0:
            return None, result.stderr.strip()
    png = os.path.join(work, "imported.png")
    run([pitool, "decode", out, png])
    return rgb(png), statistics.median(times)


def content(picture, width, height):
    """The fitted picture's area, centred on the 640x400 screen."""
    left, top = (SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2
    return picture[top:top + height, left:left + width]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    pitool = os.path.abspath(os.path.join(build, "pitool"))
    sources = sorted({path for pattern in SOURCES for path in glob.glob(pattern, recursive=True)})
    print("%-24s %10s %8s %8s %8s %7s %7s" % ("picture", "source", "import", "same in", "convert", "better",
                                              "imp. ms"))
    rows, readable = [], []
    with tempfile.TemporaryDirectory() as work:
        for source in sources:
            name = os.path.basename(source)
            imported, took = pitool_import(pitool, source, work)
            theirs, reference, reference_path = imagemagick(source, work)
            if imported is None or theirs is None:
                print("%-24s refused: %s" % (name, took if imported is None else "by convert"))
                continue
            readable.append(source)
            height, width = reference.shape[:2]
            ours = mean_ciede2000(reference, content(imported, width, height))
            same_in = mean_ciede2000(reference, content(pitool_import(pitool, reference_path, work, 1)[0],
                                                        width, height))
            other = mean_ciede2000(reference, theirs)
            size = run(["identify", "-format", "%wx%h", source + "[0]"]).stdout
            rows.append((ours, same_in, other, took))
            better = "yes" if ours < other and same_in < other else "same in" if same_in < other else "NO"
            print("%-24s %10s %8.3f %8.3f %8.3f %7s %7.0f" % (name, size, ours, same_in, other, better,
                                                              took * 1000))
        outdir = os.path.join(work, "batch")
        os.mkdir(outdir)
        start = time.perf_counter()
        run([pitool, "import"] + readable + ["--outdir", outdir])
        batch = time.perf_counter() - start
    if rows:
        print("mean CIEDE2000: import %.3f, import of the same input %.3f, convert %.3f" %
              tuple(statistics.mean(r[i] for r in rows) for i in range(3)))
        print("lower than convert: import on %d of %d pictures, import of the same input on %d"
              % (sum(r[0] < r[2] for r in rows), len(rows), sum(r[1] < r[2] for r in rows)))
        print("one import process: median %.0f ms, slowest %.0f ms"
              % (statistics.median(r[3] for r in rows) * 1000, max(r[3] for r in rows) * 1000))
        print("batch: %d pictures in one pitool import --outdir run: %.0f ms, %.1f ms per picture on %d cores"
              % (len(readable), batch * 1000, batch * 1000 / len(readable), os.cpu_count()))


if __name__ == "__main__":
    main()
