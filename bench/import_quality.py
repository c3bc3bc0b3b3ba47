#!/usr/bin/python3
"""Quality and speed of `pitool import` beside ImageMagick.

For every photograph and drawing found (python3-skimage's data pictures and
the desktop backgrounds, when installed), runs

  pitool import IN OUT.pi
  convert IN -resize 640x400 -dither FloydSteinberg -colors 16 OUT.png

rounds ImageMagick's colours to the nearest level the machine shows (level L
of 0..15, the upper four bits of a palette byte, is shown as 17 L: see
shown() and src/machine/shown_colour.h), and compares both, as the machine
shows them, with the source resized to the same size by a third resampler
that neither uses (scikit-image's cubic spline), so that neither side's own
resampling is the reference:

- CIEDE2000: the mean difference per pixel (lower is better); it counts
  dithering as error, pixel by pixel;
- S-CIELAB: the mean CIEDE2000 difference after both pictures are blurred
  as the eye blurs them on the screen (see eye_blurred_lab), which counts
  dithering for the colour it mixes; at 28 pixels per degree, the 640x400
  screen on a 15-inch 4:3 monitor seen from about 70 cm;
- banding: false edges where the source is smooth, in percent (lower is
  better; see banding). Both pictures are blurred as for S-CIELAB and then
  over 2 pixels more, which evens a dither pattern out but leaves the step
  between two flat bands of colour; a pixel is smooth where the reference's
  gradient there is below 0.25 CIELAB units a pixel, and on a false edge
  where the shown picture's is 1.0 or more. The figure is the share of the
  smooth pixels that lie on a false edge: 0 for a picture that is as smooth
  as its source, some 10 for a 16-level gradient without dithering;
- colours alone: `pitool import` of the very picture ImageMagick quantises
  (its own resize, taken at its size), both against that picture: the
  colours and dithering alone, no resampling;
- least: the mean CIEDE2000 of the reference with every pixel in its own
  nearest machine colour (see least_ciede2000), and how many colours that
  takes. On a grey picture no picture on the machine is lower, pixel by
  pixel, whatever its palette or dithering; one of 16 colours reaches it
  when it takes at most 16.

Pictures with transparency are flattened onto black for all, as `pitool
import` does by default. The time is the wall time of one `pitool import`
process (the median of three runs); the batch line is one `pitool import
--outdir` run over all pictures.

usage: bench/import_quality.py [BUILD_DIR]   (default: build)
       IMPORT_OPTIONS="--dither 0.5" bench/import_quality.py   (options for every import)
"""
import glob
import itertools
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy
from scipy import ndimage
from skimage import color, io, transform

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


# S-CIELAB (Zhang and Wandell, 1996): both pictures are blurred as the eye
# blurs them at a viewing distance, in an opponent colour space, before the
# CIEDE2000 difference, so that dithering counts for the colour it mixes.
# The 640 pixels of the screen span the 28 cm wide picture of a 15-inch 4:3
# monitor seen from 70 cm: 2 atan(14 / 70) = 22.6 degrees, 28 pixels a degree.
PIXELS_PER_DEGREE = 28
# The banding figure (see banding).
BAND_BLUR = 2.0          # pixels, beyond the eye's blur
SMOOTH_GRADIENT = 0.25   # CIELAB units a pixel
EDGE_GRADIENT = 1.0


def shown(picture):
    """A picture of palette bytes as the machine shows them: the level, the
    upper four bits, times 17 (ShownComponent in src/machine/shown_colour.h).
    A picture already in shown colours (17 L) stays as it is."""
    return ((picture.astype(numpy.uint16) >> 4) * 17).astype(numpy.uint8)
TO_OPPONENT = numpy.array([[0.279, 0.72, -0.107], [-0.449, 0.29, -0.077], [0.086, -0.59, 0.501]])
OPPONENT_FILTERS = [([0.921, 0.105, -0.108], [0.0283, 0.133, 4.336]),  # luminance
                    ([0.531, 0.330], [0.0392, 0.494]),                 # red-green
                    ([0.488, 0.371], [0.0536, 0.386])]                 # blue-yellow


def eye_blurred_lab(image):
    opponent = color.rgb2xyz(image) @ TO_OPPONENT.T
    for channel, (weights, spreads) in enumerate(OPPONENT_FILTERS):
        plane = opponent[..., channel]
        # each Gaussian exp(-x^2 / spread^2), spread in pixels, weighted, summing to one
        blurred = sum(w * ndimage.gaussian_filter(plane, s * PIXELS_PER_DEGREE / numpy.sqrt(2), mode="reflect")
                      for w, s in zip(weights, spreads))
        opponent[..., channel] = blurred / sum(weights)
    return color.xyz2lab(opponent @ numpy.linalg.inv(TO_OPPONENT).T)


def mean_s_cielab(reference, picture):
    return float(numpy.mean(color.deltaE_ciede2000(eye_blurred_lab(reference), eye_blurred_lab(picture))))


def gradient(lab):
    """The CIELAB gradient per pixel (central differences) after a blur of
    BAND_BLUR pixels."""
    lab = numpy.stack([ndimage.gaussian_filter(lab[..., c], BAND_BLUR, mode="reflect") for c in range(3)], axis=-1)
    return numpy.sqrt((numpy.gradient(lab, axis=0) ** 2 + numpy.gradient(lab, axis=1) ** 2).sum(axis=-1))


def banding(reference, picture):
    """Percent of the reference's smooth pixels on a false edge of the
    picture (see the module's docstring)."""
    smooth = gradient(eye_blurred_lab(reference)) < SMOOTH_GRADIENT
    edges = gradient(eye_blurred_lab(picture)) >= EDGE_GRADIENT
    return 100.0 * numpy.count_nonzero(smooth & edges) / max(1, numpy.count_nonzero(smooth))


def least_ciede2000(reference):
    """Each pixel in the nearest by CIEDE2000 of the eight machine colours
    around it, those whose components are the levels just below and just
    above its own (level L shown as 17 L): the mean CIEDE2000 of that
    picture, and how many colours it uses. For a grey pixel this is its
    nearest machine colour of all; for a saturated one a colour further out
    is sometimes nearer, so on colourful pictures the figure is a little
    above the true least."""
    lab = color.rgb2lab(reference)
    below = numpy.minimum(reference // 17, 15).astype(numpy.int64)
    best = numpy.full(reference.shape[:2], numpy.inf)
    choice = numpy.zeros(reference.shape[:2], numpy.int64)
    for corner in itertools.product((0, 1), repeat=3):
        levels = numpy.minimum(below + numpy.array(corner), 15)
        error = color.deltaE_ciede2000(lab, color.rgb2lab((levels * 17).astype(numpy.uint8)))
        better = error < best
        best[better] = error[better]
        choice[better] = (levels[..., 0] * 256 + levels[..., 1] * 16 + levels[..., 2])[better]
    return float(numpy.mean(best)), len(numpy.unique(choice))


def neutral_resize(source_path, width, height):
    """The source at the given size by a resampler neither side uses
    (scikit-image's cubic spline, smoothed first when reducing), flattened
    onto black."""
    image = io.imread(source_path)
    if image.ndim == 2:
        image = numpy.stack([image] * 3, axis=-1)
    image = image.astype(numpy.float64) / (65535.0 if image.dtype == numpy.uint16 else 255.0)
    if image.shape[2] == 4:
        image = image[..., :3] * image[..., 3:4]
    elif image.shape[2] == 2:
        image = numpy.stack([image[..., 0] * image[..., 1]] * 3, axis=-1)
    image = image[..., :3]
    reducing = width < image.shape[1] or height < image.shape[0]
    resized = transform.resize(image, (height, width), order=3, mode="edge", anti_aliasing=reducing)
    return numpy.clip(numpy.rint(resized * 255), 0, 255).astype(numpy.uint8)


def imagemagick(source, work):
    """The user's ImageMagick way, its colours rounded to the machine's levels."""
    out = os.path.join(work, "im.png")
    flat = [source + "[0]", "-background", "black", "-alpha", "remove", "-alpha", "off"]
    if run(["convert"] + flat + ["-resize", "640x400", "-dither", "FloydSteinberg", "-colors", "16",
                                 "PNG24:" + out]).returncode != 0:
        return None, None, None
    image = rgb(out)
    levels = numpy.clip(numpy.rint(image / 17.0), 0, 15).astype(numpy.uint8) * 17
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
    return shown(rgb(png)), statistics.median(times)


def content(picture, width, height):
    """The fitted picture's area, centred on the 640x400 screen."""
    left, top = (SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2
    return picture[top:top + height, left:left + width]


def measure(reference, ours, theirs, im_resized, alone):
    """The figures of one picture, import's and convert's side by side."""
    return {"ciede2000": (mean_ciede2000(reference, ours), mean_ciede2000(reference, theirs)),
            "s-cielab": (mean_s_cielab(reference, ours), mean_s_cielab(reference, theirs)),
            "banding": (banding(reference, ours), banding(reference, theirs)),
            "alone": (mean_ciede2000(im_resized, alone), mean_ciede2000(im_resized, theirs))}


COLUMNS = ("ciede2000", "s-cielab", "banding", "alone")


def print_header():
    print("%-22s %9s | %-14s| %-14s| %-14s| %-14s| %-10s| %4s" % (
        "", "", "CIEDE2000", "S-CIELAB", "banding %", "colours alone", "least", ""))
    print("%-22s %9s |" % ("picture", "source") + " %6s %6s |" % ("import", "conv.") * len(COLUMNS)
          + " %6s %3s | %4s" % ("error", "of", "ms"))


def print_row(name, size, row):
    cells = "".join(" %6.3f %6.3f%1s|" % (row[k][0], row[k][1], "" if row[k][0] < row[k][1] else "*")
                    for k in COLUMNS)
    print("%-22s %9s |%s %6.3f %3d | %4.0f" % (name[:22], size, cells, row["least"], min(row["colours"], 999),
                                               row["ms"]))


def print_summary(names, rows):
    def mean(key, side):
        return statistics.mean(r[key][side] for r in rows)

    def lower(key):
        return sum(r[key][0] < r[key][1] for r in rows)

    print("(* where import is not lower than convert)")
    print("mean CIEDE2000:       import %.3f, convert %.3f; import lower on %d of %d" % (
        mean("ciede2000", 0), mean("ciede2000", 1), lower("ciede2000"), len(rows)))
    ratios = [r["s-cielab"][0] / r["s-cielab"][1] - 1 for r in rows]
    worst = max(range(len(rows)), key=lambda i: ratios[i])
    print("mean S-CIELAB:        import %.3f, convert %.3f (import %+.1f%%); import lower on %d of %d;"
          " worst %s (%+.1f%%)" % (mean("s-cielab", 0), mean("s-cielab", 1),
                                   100 * (mean("s-cielab", 0) / mean("s-cielab", 1) - 1), lower("s-cielab"),
                                   len(rows), names[worst], 100 * ratios[worst]))
    print("banding:              import %.2f%%, convert %.2f%% of the smooth pixels; import lower on %d of %d" % (
        mean("banding", 0), mean("banding", 1), lower("banding"), len(rows)))
    print("colours alone:        import %.3f, convert %.3f; import lower on %d of %d" % (
        mean("alone", 0), mean("alone", 1), lower("alone"), len(rows)))
    floor = [name for name, r in zip(names, rows) if r["colours"] <= 16 and r["ciede2000"][1] - r["least"] < 0.0005]
    print("least CIEDE2000:      reachable in 16 colours on %d of %d; convert has it on %s" % (
        sum(r["colours"] <= 16 for r in rows), len(rows), ", ".join(floor) or "none"))
    print("one import process: median %.0f ms, slowest %.0f ms"
          % (statistics.median(r["ms"] for r in rows), max(r["ms"] for r in rows)))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    pitool = os.path.abspath(os.path.join(build, "pitool"))
    sources = sorted({path for pattern in SOURCES for path in glob.glob(pattern, recursive=True)})
    print_header()
    rows, names, readable = [], [], []
    with tempfile.TemporaryDirectory() as work:
        for source in sources:
            name = os.path.basename(source)
            imported, took = pitool_import(pitool, source, work)
            theirs, im_resized, im_resized_path = imagemagick(source, work)
            if imported is None or theirs is None:
                print("%-22s refused: %s" % (name, took if imported is None else "by convert"))
                continue
            readable.append(source)
            height, width = im_resized.shape[:2]
            ours = content(imported, width, height)
            reference = neutral_resize(source, width, height)
            alone = content(pitool_import(pitool, im_resized_path, work, 1)[0], width, height)
            row = measure(reference, ours, theirs, im_resized, alone)
            row["least"], row["colours"] = least_ciede2000(reference)
            row["ms"] = took * 1000
            rows.append(row)
            names.append(name)
            print_row(name, run(["identify", "-format", "%wx%h", source + "[0]"]).stdout, row)
        outdir = os.path.join(work, "batch")
        os.mkdir(outdir)
        start = time.perf_counter()
        run([pitool, "import"] + readable + ["--outdir", outdir])
        batch = time.perf_counter() - start
    if not rows:
        return
    print_summary(names, rows)
    print("batch: %d pictures in one pitool import --outdir run: %.0f ms, %.1f ms per picture on %d cores"
          % (len(readable), batch * 1000, batch * 1000 / len(readable), os.cpu_count()))


if __name__ == "__main__":
    main()
