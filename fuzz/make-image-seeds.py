#!/usr/bin/env python3
"""Writes small image files into the folder given, as seeds for the image
decoder: readable PNG and JPEG files of the kinds it reads, and files that
once crashed, flooded or froze it."""
import os
import struct
import sys
import zlib

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

def write(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

# PNG
def chunk(kind, data, length=None):
    size = len(data) if length is None else length
    return struct.pack(">I", size) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

def png(width, height, colour_type, depth, rows, extra=b"", interlace=0):
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace))
    data = zlib.compress(b"".join(b"\0" + row for row in rows))
    return b"\x89PNG\r\n\x1a\n" + header + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")

write("rgba.png", png(3, 2, 6, 8, [bytes(range(12)), bytes(range(12, 24))]))
write("grey.png", png(4, 1, 0, 8, [b"\x00\x40\x80\xff"]))
write("grey16-interlaced.png", png(2, 2, 0, 16, [b"\x00\x01\x02\x03"] * 2, interlace=1))
write("palette-transparent.png", png(2, 1, 3, 8, [b"\x00\x01"],
                                     chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00") + chunk(b"tRNS", b"\x80")))
write("text.png", png(1, 1, 2, 8, [b"\x10\x20\x30"],
                      chunk(b"tEXt", b"Title\0Logo") + chunk(b"zTXt", b"k\0\0" + zlib.compress(b"text" * 100))))
for kind in (b"tEXt", b"zTXt", b"iTXt", b"sPLT", b"pCAL", b"sCAL"):
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
    write("huge-%s.png" % kind.decode(), b"\x89PNG\r\n\x1a\n" + header + struct.pack(">I", 0x7fffffff) + kind
          + b"key\0some text")

# GIF, which is refused: a 1 x 1 screen holding images of several sizes.
for width, height in ((1, 1), (0, 1), (65535, 65535)):
    write("image-%dx%d.gif" % (width, height),
          b"GIF89a" + bytes([1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, ord(","), 0, 0, 0, 0])
          + struct.pack("<HH", width, height) + bytes([0, 2, 2, 0x44, 0x01, 0, ord(";")]))

# JPEG: grey, one code "0" in each table (no change of average, end of block).
def segment(marker, body):
    return bytes([0xff, marker]) + struct.pack(">H", len(body) + 2) + body

def jpeg(width, height, progressive, scans):
    out = b"\xff\xd8" + segment(0xdb, b"\0" + b"\x01" * 64)
    out += segment(0xc2 if progressive else 0xc0, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    out += segment(0xc4, b"\x00" + b"\x01" + b"\0" * 15 + b"\x00")
    out += segment(0xc4, b"\x10" + b"\x01" + b"\0" * 15 + (b"\xe0" if progressive else b"\x00"))
    for ss, se in scans:
        out += segment(0xda, bytes([1, 1, 0x00, ss, se, 0]))
        blocks = ((width + 7) // 8) * ((height + 7) // 8)
        bits = (blocks + 16383) // 16384 * 15 if ss > 0 else (blocks if progressive else 2 * blocks)
        out += b"\0" * (bits // 8) + (bytes([0xff >> (bits % 8)]) if bits % 8 else b"")
    return out + b"\xff\xd9"

write("baseline.jpg", jpeg(16, 8, False, [(0, 63)]))
write("progressive.jpg", jpeg(16, 16, True, [(0, 0), (1, 63)]))
write("many-scans.jpg", jpeg(64, 64, True, [(0, 0)] + [(1, 63)] * 300))
