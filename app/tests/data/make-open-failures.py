#!/usr/bin/env python3
"""Writes the files whose headers read well but whose pixels do not: each
passes a filter's open and fails only once its pixels are read."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_idat_truncated():
    width = height = 64
    rows = b"".join(b"\0" + bytes((x * 4 + y) & 0xFF for x in range(width * 3)) for y in range(height))
    whole = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
             + png_chunk(b"IDAT", zlib.compress(rows, 0)) + png_chunk(b"IEND", b""))
    # The file ends a third of the way into the pixel data.
    return whole[:33 + 8 + len(rows) // 3]


def bmp_pixels_truncated():
    width = height = 32
    row = width * 3
    pixels = bytes((i * 7) & 0xFF for i in range(row * height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels[: len(pixels) // 2]


def gif_lzw_code_size_12():
    screen = struct.pack("<6sHHBBB", b"GIF89a", 8, 8, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    image = struct.pack("<BHHHHB", 0x2C, 0, 0, 8, 8, 0)
    # Codes are at most 12 bits wide, so no stream can start at 12.
    data = bytes([12, 4, 0x00, 0x10, 0x20, 0x30, 0])
    return screen + image + data + b";"


FILES = {
    "png-idat-truncated.png": png_idat_truncated,
    "bmp-pixels-truncated.bmp": bmp_pixels_truncated,
    "gif-lzw-code-size-12.gif": gif_lzw_code_size_12,
}

if __name__ == "__main__":
    for name, make in FILES.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(make())
