#!/usr/bin/env python3
"""Writes the seed files of the list-file, document, console and PNG-encode
fuzzers into fuzz/seeds/<target>/: small generated inputs that reach each
rule of what the target reads. Run it from anywhere; it replaces the four
seed folders."""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = b"\r\n"
ESC = b"\x1b"


def sjis(text):
    return text.encode("cp932")


def list_seeds():
    lines = [b";sample collection", b".mag\t\tmview", b".txt\tless -R", b"title1", b"title2\tlogo", b"#",
             b"cat01\t" + sjis("最初の猫") + b" The first cat", b"cat02\t\tSecond\tnote",
             b"\tno name", b"only_tabs\t\t\t", b" ;not a comment", b"." , b"a" * 14 + b"\t" + b"t" * 60,
             b"x" * 100, b"n" * 59 + b"\t" + b"y" * 40]
    yield "sample.lst", CRLF.join(lines) + CRLF
    yield "lf_only.lst", b"\n".join(lines)
    yield "cr_only.lst", b"\r".join(lines)
    yield "empty.lst", b""
    yield "comments.lst", b";one\r\n;two\r\n"
    yield "eof_mark.lst", b"#\r\nfirst\r\n\x1asecond\r\n"
    yield "marker_last.lst", b".a\tcmd\r\nopen\r\n#\r\n"
    yield "markers.lst", b"a\r\n#\r\nb\r\n#\r\nc\r\n\r\n\r\n"
    many = [b".h%d\tcmd" % i for i in range(3)] + [b"#"] + [b"item%02d\tTitle %d" % (i, i) for i in range(84)]
    many.append(b".late\tcmd")
    yield "past_the_table.lst", CRLF.join(many) + CRLF
    yield "long_line_eof.lst", b"#\r\n" + b"z" * 90 + b"\x1a" + b"tail"
    yield "cr_then_cr_lf.lst", b"a\r\r\nb\r\n\n\rc"


def doc_seeds():
    yield "tabs.doc", CRLF.join([b"\tcolumn one", b"a\tb", b"1234567\tx", b"12345678\ty", b"x" * 77 + b"\t",
                                 b"x" * 74 + b"\t" + b"y" * 5, b"\t\t\t\t\t\t\t\t\t\t\t"]) + CRLF
    yield "thirty.doc", CRLF.join(b"line %03d" % i for i in range(30)) + CRLF
    yield "long.doc", CRLF.join(b"%03d " % i + b"=" * (i % 90) for i in range(320)) + CRLF
    yield "japanese.doc", CRLF.join(sjis(t) for t in ["日本語の説明", "ＰＸＡＶＵ　ヘルプ", "半角ｶﾅ"]) + CRLF
    yield "escapes.doc", CRLF.join([ESC + b"[2J", ESC + b"[30mlabel" + ESC + b"[m", ESC + b"E",
                                    ESC + b"[10;20Hmoved", ESC + b"[0vgone", ESC + b"[1vback"]) + CRLF
    yield "eof_mark.doc", b"shown\r\n\x1ahidden\r\n"
    yield "lf_only.doc", b"one\ntwo\nthree\n" * 10
    yield "empty.doc", b""


def console_seeds():
    texts = {
        "goto.txt": ESC + b"[5;10Hhere" + ESC + b"[1;1H" + ESC + b"[25;80Hcorner" + ESC + b"[;H" +
                    ESC + b"[99999;99999H",
        "clear_colour.txt": b"text" + ESC + b"[2J" + ESC + b"[30mblack" + ESC + b"[m" +
                            ESC + b"[37;31;0;35m" + ESC + b"[1J",
        "scroll.txt": b"".join(b"row %d\r\n" % i for i in range(30)) + ESC + b"[1;1H" + (ESC + b"E") * 3,
        "layer.txt": b"before" + ESC + b"[1vinside" + ESC + b"[0vafter" + ESC + b"[1v",
        "double_bytes.txt": sjis("全角の文字と半角ｶﾅ") + b"\x81" + b"\x0a" + b"\x82\x9f" + b"x" * 79 + sjis("漢"),
        "tabs.txt": b"\ta\tbb\tccc" + b"x" * 70 + b"\t\t" + b"end\r\n",
        "unfinished.txt": ESC + b"[12;" + b"3" * 40 + ESC + b"[" + b"\x81",
        "controls.txt": bytes(range(0, 32)) + b"\x7f\x80\xa0\xfd\xfe\xff",
    }
    for name, text in texts.items():
        for chunk in (0, 1, 3):
            yield "%d_%s" % (chunk, name), bytes([chunk]) + text


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def pack_row(values, depth):
    if depth >= 8:
        return b"".join(v.to_bytes(depth // 8, "big") for v in values)
    out, bits, count = [], 0, 0
    for v in values:
        bits = bits << depth | v
        count += depth
        if count == 8:
            out.append(bits)
            bits, count = 0, 0
    if count:
        out.append(bits << (8 - count))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, colour_type, depth, pixel, palette=None, trns=None, interlace=False):
    """pixel(x, y) gives the samples of one pixel as a tuple."""
    def rows(xs, ys):
        out = b""
        for y in ys:
            samples = [s for x in xs for s in pixel(x, y)]
            out += b"\0" + pack_row(samples, depth)
        return out
    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs, ys = range(x0, width, dx), range(y0, height, dy)
            if len(xs) and len(ys):
                raw += rows(xs, ys)
    else:
        raw = rows(range(width), range(height))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0))
    if palette is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(raw))
    return out + chunk(b"IEND", b"")


def png_seeds():
    grey16 = [(i * 17, i * 17, i * 17) for i in range(16)]
    # The last byte of each seed picks the encode options in the fuzzer; the
    # bytes after IEND are ignored by the PNG reader.
    def seed(name, data, options):
        return name, data + bytes([options])
    yield seed("indexed4_16x8.png", png(16, 8, 3, 4, lambda x, y: ((x + y) % 16,), grey16), 0)
    yield seed("indexed1_8x4.png", png(8, 4, 3, 1, lambda x, y: ((x ^ y) & 1,), [(0, 0, 0), (255, 255, 255)]), 1)
    yield seed("indexed2_10x3.png", png(10, 3, 3, 2, lambda x, y: ((x + 2 * y) % 4,), grey16[:4]), 2)
    yield seed("indexed8_used_17.png",
               png(8, 3, 3, 8, lambda x, y: ((x + 8 * y) % 17,), grey16 + [(1, 2, 3)]), 3)
    yield seed("indexed8_short_palette.png", png(12, 2, 3, 8, lambda x, y: (x % 3,), grey16[:3]), 0)
    yield seed("indexed_trns.png", png(8, 8, 3, 4, lambda x, y: (x % 5,), grey16[:5], trns=b"\0\x80"), 1)
    yield seed("indexed_interlaced.png",
               png(14, 9, 3, 4, lambda x, y: ((x * y) % 16,), grey16, interlace=True), 2)
    yield seed("grey8.png", png(8, 5, 0, 8, lambda x, y: ((x * 32) % 256,)), 3)
    yield seed("grey1.png", png(16, 2, 0, 1, lambda x, y: ((x + y) & 1,)), 0)
    yield seed("grey16_trns.png", png(8, 2, 0, 16, lambda x, y: (x * 4000,), trns=b"\0\0"), 1)
    yield seed("grey_alpha.png", png(8, 3, 4, 8, lambda x, y: (x * 30, 255 - x)), 2)
    yield seed("rgb8.png", png(10, 6, 2, 8, lambda x, y: ((x % 4) * 80, (y % 4) * 80, 0)), 3)
    yield seed("rgb16.png", png(8, 2, 2, 16, lambda x, y: (x * 8000, 0, y * 9000)), 0)
    yield seed("rgba_interlaced.png",
               png(18, 5, 6, 8, lambda x, y: (x * 10, y * 40, 7, 128), interlace=True), 1)
    yield seed("rgb_17_colours.png", png(18, 1, 2, 8, lambda x, y: (x * 14, 0, 0)), 2)
    yield seed("odd_width.png", png(9, 2, 3, 4, lambda x, y: (x % 2,), grey16[:2]), 3)
    yield seed("narrow.png", png(6, 2, 3, 4, lambda x, y: (0,), grey16[:1]), 0)
    yield seed("wide_1280x2.png", png(1280, 2, 3, 4, lambda x, y: ((x // 7) % 16,), grey16), 1)
    yield seed("too_wide_1282x1.png", png(1282, 1, 3, 4, lambda x, y: (0,), grey16), 2)
    whole = png(16, 4, 3, 4, lambda x, y: (x % 16,), grey16)
    yield seed("truncated.png", whole[: len(whole) - 20], 3)
    yield seed("not_png.png", b"GIF89a" + bytes(20), 0)


def write(folder, seeds):
    path = os.path.join(HERE, "seeds", folder)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    for name, data in seeds:
        with open(os.path.join(path, name), "wb") as out:
            out.write(data)


def main():
    write("list_file", list_seeds())
    write("document", doc_seeds())
    write("console", console_seeds())
    write("png_encode", png_seeds())


if __name__ == "__main__":
    main()
