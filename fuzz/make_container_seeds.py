#!/usr/bin/env python3
"""Writes the seed files of the container fuzzer into fuzz/seeds/container/:
a small ZIP and tar with Shift-JIS names (one whose second byte is 5Ch, a
subfolder, an entry named ../x.pi), and the LZH fixture the tests use. Run it
from anywhere; it replaces the seed folder."""
import io
import os
import shutil
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MEMBERS = [
    (b"PXAVU.LST", b"#\r\nCAT01\r\n\x95\x5c\x8e\x86\r\nSUB\\PIC\r\n\x1a"),
    (b"CAT01.PI", b"Pi\x1a" + bytes(60)),
    (b"\x95\x5c\x8e\x86.PI", b"Pi\x1a" + bytes(40)),
    (b"SUB/PIC.PI", b"Pi\x1a" + bytes(20)),
    (b"../X.PI", b"outside"),
]


def write_zip(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in MEMBERS:
            info = zipfile.ZipInfo(name.decode("latin-1"), (1994, 1, 1, 0, 0, 0))
            archive.writestr(info, data)


def write_tar(path):
    with tarfile.open(path, "w", format=tarfile.USTAR_FORMAT, encoding="latin-1") as archive:
        for name, data in MEMBERS:
            info = tarfile.TarInfo(name.decode("latin-1"))
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))


def main():
    folder = os.path.join(HERE, "seeds", "container")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    write_zip(os.path.join(folder, "sjis.zip"))
    write_tar(os.path.join(folder, "sjis.tar"))
    shutil.copy(os.path.join(HERE, "..", "tests", "fixtures", "LH6.LZH"), os.path.join(folder, "lh6.lzh"))


if __name__ == "__main__":
    main()
