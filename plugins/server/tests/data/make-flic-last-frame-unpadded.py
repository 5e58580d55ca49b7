#!/usr/bin/env python3
"""Writes flic-last-frame-unpadded.flc beside this script: a 4 x 3 FLC of two
frames whose last frame chunk, like the file size in the header, counts the
even-padding byte that the file then leaves off. Every frame is complete.

Frame 0 sets palette entries 0-2 (red, green, blue) and copies indices
0 1 2 0 / 1 2 0 1 / 2 0 1 2; frame 1 sets entry 3 (white) and copies
3 3 3 3 / 2 2 1 1 / 0 0 0 0."""
import os
import struct

WIDTH, HEIGHT = 4, 3


def chunk(kind, data):
    return struct.pack("<IH", 6 + len(data), kind) + data


def frame(subchunks, padded):
    body = b"".join(subchunks)
    size = 16 + len(body)
    size += size % 2  # the size says even, whether or not the byte is there
    data = struct.pack("<IHHHHHH", size, 0xF1FA, len(subchunks), 0, 0, 0, 0) + body
    return data + b"\0" * (size - len(data)) if padded else data


palette = chunk(4, struct.pack("<HBB", 1, 0, 3) + bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
white = chunk(4, struct.pack("<HBB", 1, 3, 1) + bytes([255, 255, 255]))
first = frame([palette, chunk(16, bytes([0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2]))], True)
last = frame([white, chunk(16, bytes([3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0]))], False)
frames = first + last
header = bytearray(128)
struct.pack_into("<IHHHHHHI", header, 0, 128 + len(frames) + 1, 0xAF12, 2, WIDTH, HEIGHT, 8, 0, 40)
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flic-last-frame-unpadded.flc")
with open(path, "wb") as out:
    out.write(bytes(header) + frames)
