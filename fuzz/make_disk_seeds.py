#!/usr/bin/env python3
"""Writes the seed files of the disk-image fuzzer into fuzz/seeds/disk_image/:
small FAT12 volumes (512- and 1024-byte sectors) holding a subfolder, a file
over several clusters and Shift-JIS names, the same volumes in .FDI and .D88
files (164- and 160-entry track tables, two disks in one), raw 2352-byte CD
sectors and cue sheets. Run it from anywhere; it replaces the seed folder."""
import os
import shutil
import struct
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SLOT = 32


def slot_name(name):
    base, _, ext = name.partition(b".")
    if base[:1] == b"\xe5":
        base = b"\x05" + base[1:]
    return base.ljust(8) + ext.ljust(3)


def slot(name, attributes, cluster, size):
    return name + bytes([attributes]) + bytes(10) + struct.pack("<HHHI", 0x6000, 0x1C21, cluster, size)


def fat12(entries, sectors):
    fat = bytearray(sectors)
    for cluster, value in enumerate(entries):
        at = cluster + cluster // 2
        pair = fat[at] | fat[at + 1] << 8
        pair = (pair & 0xF000) | value if cluster % 2 == 0 else (pair & 0x000F) | value << 4
        fat[at:at + 2] = struct.pack("<H", pair)
    return bytes(fat)


def volume(sector_size, total_sectors, media=0xF8):
    """A FAT12 volume: one reserved sector, two FATs of one sector, a root of
    32 slots, one sector per cluster."""
    root_sectors = 32 * SLOT // sector_size
    data_start = 1 + 2 + root_sectors
    cluster_bytes = sector_size
    files = [
        (b"PXAVU.LST", b"#\r\nCAT01\tA cat\r\n\x95\x5c\x8e\x86\tCover\r\n\x1a"),
        (b"CAT01.PI", bytes((i * 7) & 0xFF for i in range(3 * cluster_bytes + 100))),
        (b"\x95\x5c\x8e\x86.PI", b"Pi" + bytes(200)),
        (b"\xe5\x5c.PI", b"E5 lead byte"),
    ]
    image = bytearray(total_sectors * sector_size)
    entries = [0xF00 | media, 0xFFF]
    root = bytearray()
    root += slot(b"PXAVU DISK ", 0x08, 0, 0)
    root += slot(b"\xe5ELETED TXT", 0x20, 2, 100)

    def allocate(data):
        first = len(entries)
        count = max(1, -(-len(data) // cluster_bytes))
        for i in range(count):
            entries.append(first + i + 1 if i + 1 < count else 0xFFF)
            start = (data_start + first + i - 2) * sector_size
            chunk = data[i * cluster_bytes:(i + 1) * cluster_bytes]
            image[start:start + len(chunk)] = chunk
        return first

    for name, data in files:
        root += slot(slot_name(name), 0x20, allocate(data), len(data))
    sub = len(entries)
    inner = slot(b".          ", 0x10, sub, 0) + slot(b"..         ", 0x10, 0, 0)
    allocate(bytes(cluster_bytes))
    kana = len(entries)
    allocate(bytes(cluster_bytes))
    inner += slot(slot_name(b"\xb6\xc5"), 0x10, kana, 0)
    pic = b"In a folder" * 30
    inner += slot(b"PIC     PI ", 0x20, allocate(pic), len(pic))
    start = (data_start + sub - 2) * sector_size
    image[start:start + len(inner)] = inner
    kana_slots = slot(b".          ", 0x10, kana, 0) + slot(b"..         ", 0x10, sub, 0)
    start = (data_start + kana - 2) * sector_size
    image[start:start + len(kana_slots)] = kana_slots
    root += slot(b"SUB        ", 0x10, sub, 0)
    fat = fat12(entries, sector_size)
    image[sector_size:2 * sector_size] = fat
    image[2 * sector_size:3 * sector_size] = fat
    image[3 * sector_size:3 * sector_size + len(root)] = root
    image[0:11] = b"\xeb\x3c\x90PXAVU   "
    image[11:36] = struct.pack("<HBHBHHBHHHII", sector_size, 1, 1, 2, 32, total_sectors, media, 1, 8, 1, 0, 0)
    return bytes(image)


def fdi(flat, sector_size, per_track, heads, cylinders, header_size=4096):
    header = struct.pack("<8I", 0, 0x90, header_size, len(flat), sector_size, per_track, heads, cylinders)
    return header.ljust(header_size, b"\0") + flat


def d88(flat, sector_size, per_track, heads, cylinders, entries=164):
    table_end = 0x20 + 4 * entries
    tracks = bytearray()
    offsets = []
    size_code = {128: 0, 256: 1, 512: 2, 1024: 3}[sector_size]
    for track in range(cylinders * heads):
        offsets.append(table_end + len(tracks))
        for record in list(range(1, per_track + 1, 2)) + list(range(2, per_track + 1, 2)):
            at = (track * per_track + record - 1) * sector_size
            tracks += struct.pack("<BBBBHBBB5xH", track // heads, track % heads, record, size_code, per_track,
                                  0, 0, 0, sector_size)
            tracks += flat[at:at + sector_size]
    offsets += [0] * (entries - len(offsets))
    header = b"PXAVU".ljust(0x1B, b"\0") + bytes([0x20]) + struct.pack("<I", table_end + len(tracks))
    return header + struct.pack("<%dI" % entries, *offsets) + bytes(tracks)


def raw_cd(mode, sectors=3):
    image = bytearray()
    for lba in range(sectors):
        data = bytearray(2048)
        data[0:6] = b"\x01CD001"
        frame = lba + 150
        bcd = [((v // 10) << 4) | v % 10 for v in (frame // 4500, frame // 75 % 60, frame % 75)]
        sector = b"\x00" + b"\xff" * 10 + b"\x00" + bytes(bcd) + bytes([mode])
        if mode == 2:
            sector += bytes([0, 0, 8, 0, 0, 0, 8, 0])
        image += (sector + data).ljust(2352, b"\0")
    return bytes(image)


def seeds():
    small512 = volume(512, 32)
    small1024 = volume(1024, 16)
    yield "fat12_512.img", small512
    yield "fat12_1024.img", small1024
    yield "short_header.fdi", fdi(small512, 512, 8, 2, 2, header_size=32)
    yield "full_header.fdi", fdi(small1024, 1024, 8, 1, 2)
    yield "table164.d88", d88(small1024, 1024, 8, 1, 2)
    yield "table160.d88", d88(small512, 512, 8, 2, 2, entries=160)
    yield "two_disks.d88", d88(small1024, 1024, 8, 1, 2) + d88(small512, 512, 8, 2, 2, entries=160)
    yield "mode1.bin", raw_cd(1)
    yield "mode2.bin", raw_cd(2)
    yield "data_after_audio.cue", (b'FILE "DISC ONE.BIN" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n'
                                   b'  TRACK 02 MODE1/2352\r\n    INDEX 00 00:04:00\r\n    INDEX 01 00:06:00\r\n')
    yield "two_files.cue", (b"\xef\xbb\xbfREM by hand\nfile a.bin binary\ntrack 1 mode2/2352\nindex 1 00:00:00\n"
                            b"track 2 audio\nindex 0 01:00:00\nindex 1 01:02:00\nFILE b.wav WAVE\nTRACK 3 AUDIO\n"
                            b"INDEX 01 00:00:00\n")


def main():
    folder = os.path.join(HERE, "seeds", "disk_image")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds():
        # Each file written beside its name and renamed into place.
        with tempfile.NamedTemporaryFile(dir=folder, prefix="." + name, delete=False) as out:
            out.write(data)
        os.replace(out.name, os.path.join(folder, name))


if __name__ == "__main__":
    main()
