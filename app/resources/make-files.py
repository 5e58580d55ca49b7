#!/usr/bin/env python3
"""Draws Corv's toolbar strips, handle glyphs, icons and splash into images/,
and writes the sample animation and the help file's popups into installed/.

Run from anywhere; the results are committed, so the build never needs this.
Toolbar strips use light grey (192, 192, 192) as their transparent colour,
glyphs and icon masks use magenta, as the loaders expect.
"""
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")
INSTALLED = os.path.join(HERE, "installed")

GREY = (192, 192, 192)
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
MID = (128, 128, 128)
RED = (200, 0, 0)
GREEN = (0, 150, 0)
BLUE = (0, 0, 210)
YELLOW = (230, 200, 0)
TEAL = (0, 128, 128)
PAPER = (250, 250, 240)

# A 3 x 5 font for the letters and signs the buttons carry.
FONT = {
    "A": ["010", "101", "111", "101", "101"], "B": ["110", "101", "110", "101", "110"],
    "C": ["011", "100", "100", "100", "011"], "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"], "F": ["111", "100", "110", "100", "100"],
    "G": ["011", "100", "101", "101", "011"], "H": ["101", "101", "111", "101", "101"],
    "I": ["111", "010", "010", "010", "111"], "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"], "N": ["110", "101", "101", "101", "101"],
    "P": ["110", "101", "110", "100", "100"], "R": ["110", "101", "110", "101", "101"],
    "S": ["011", "100", "010", "001", "110"], "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"], "X": ["101", "101", "010", "101", "101"],
    "1": ["010", "110", "010", "010", "111"], "3": ["110", "001", "010", "001", "110"],
    "2": ["110", "001", "010", "100", "111"], "4": ["101", "101", "111", "001", "001"],
    "6": ["011", "100", "110", "101", "010"], "?": ["110", "001", "010", "000", "010"],
    "+": ["000", "010", "111", "010", "000"], "-": ["000", "000", "111", "000", "000"],
    ":": ["000", "010", "000", "010", "000"],
}


class Image:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c); self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c); self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c, ring=False):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (ring and r - 1 <= d <= r) or (not ring and d <= r):
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT[ch]
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + i * scale, y + j * scale, x + i * scale + scale - 1, y + j * scale + scale - 1, c)
            x += 4 * scale

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])


def bmp_bytes(img):
    row = (img.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(img.h - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in img.px[y]:
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 54) + header + data


def write_bmp(name, img):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bmp_bytes(img))


def dib_with_mask(img, transparent):
    """A 32-bit icon or cursor image: XOR bits, then the AND mask."""
    xor = bytearray()
    mask_row = ((img.w + 31) // 32) * 4
    mask = bytearray()
    for y in range(img.h - 1, -1, -1):
        bits = bytearray(mask_row)
        for x, c in enumerate(img.px[y]):
            if c == transparent:
                xor += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                xor += bytes((c[2], c[1], c[0], 255))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, img.w, img.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def write_icon_file(name, images, kind=1, hotspot=(0, 0)):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        blob = dib_with_mask(img, MAGENTA)
        a, b = (1, 32) if kind == 1 else hotspot
        entries.append(struct.pack("<BBBBHHII", img.w % 256, img.h % 256, 0, 0, a, b, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, kind, len(images)) + b"".join(entries) + b"".join(blobs))


# Small pictures the buttons share.
def page(img, x=3, y=1, w=9, h=13):
    img.rect(x, y, x + w, y + h, PAPER); img.frame(x, y, x + w, y + h, DARK)

def arrow(img, direction, c=BLACK, x=8, y=8):
    if direction == "up":
        for i in range(4): img.line(x - i, y - 3 + i, x + i, y - 3 + i, c)
        img.rect(x - 1, y + 1, x + 1, y + 4, c)
    elif direction == "down":
        for i in range(4): img.line(x - i, y + 3 - i, x + i, y + 3 - i, c)
        img.rect(x - 1, y - 4, x + 1, y - 1, c)
    elif direction == "left":
        for i in range(4): img.line(x - 3 + i, y - i, x - 3 + i, y + i, c)
        img.rect(x + 1, y - 1, x + 4, y + 1, c)
    else:
        for i in range(4): img.line(x + 3 - i, y - i, x + 3 - i, y + i, c)
        img.rect(x - 4, y - 1, x - 1, y + 1, c)

def triangle(img, right, x, c=BLACK):
    for i in range(5):
        if right: img.line(x + i, 3 + i, x + i, 12 - i, c)
        else: img.line(x - i, 3 + i, x - i, 12 - i, c)

def layers(img, n=3):
    for i in range(n):
        img.rect(2 + i, 9 - 3 * i, 11 + i, 13 - 3 * i, (90 + 50 * i, 140, 220 - 40 * i))
        img.frame(2 + i, 9 - 3 * i, 11 + i, 13 - 3 * i, DARK)

def film(img):
    img.rect(1, 3, 14, 12, DARK)
    for x in range(2, 14, 3): img.set(x, 4, WHITE); img.set(x, 11, WHITE)
    img.rect(3, 6, 6, 9, (120, 180, 240)); img.rect(9, 6, 12, 9, (120, 180, 240))

def marquee(img, c=BLACK):
    for x in range(2, 14, 2): img.set(x, 3, c); img.set(x + 1, 12, c)
    for y in range(3, 13, 2): img.set(2, y, c); img.set(13, y + 1, c)

def windows(img, n):
    for i in range(n):
        img.rect(2 + 3 * i, 2 + 3 * i, 9 + 3 * i, 8 + 3 * i, WHITE)
        img.frame(2 + 3 * i, 2 + 3 * i, 9 + 3 * i, 8 + 3 * i, DARK)
        img.rect(2 + 3 * i, 2 + 3 * i, 9 + 3 * i, 3 + 3 * i, BLUE)

def magnifier(img, sign):
    img.disc(6, 6, 4.5, WHITE); img.disc(6, 6, 4.5, DARK, ring=True)
    img.line(9, 9, 14, 14, DARK); img.line(10, 9, 14, 13, DARK)
    if sign: img.text(5, 4, sign, BLACK)

def label(img, s, c=BLACK, y=5):
    img.text(8 - (len(s) * 4 - 1) // 2, y, s, c)

def channel(img, c, letter, edit):
    img.rect(2, 2, 13, 13, c if not edit else WHITE); img.frame(2, 2, 13, 13, DARK)
    if edit:
        img.text(6, 5, letter, c)
        img.line(9, 12, 14, 7, DARK)
    else:
        img.text(6, 5, letter, WHITE)


def button(draw):
    img = Image(16, 16, GREY)
    draw(img)
    return img


def strip(name, drawings):
    img = Image(16 * len(drawings), 16, GREY)
    for i, d in enumerate(drawings):
        img.paste(button(d), 16 * i, 0)
    write_bmp(name, img)


def pages():
    return [
        lambda i: (i.line(3, 13, 11, 5, DARK), i.line(4, 13, 12, 5, DARK), i.rect(11, 3, 13, 5, RED)),
        lambda i: (i.disc(8, 6, 4, (160, 100, 40)), i.rect(7, 10, 9, 14, DARK)),
        lambda i: (i.frame(2, 2, 13, 13, BLACK), i.frame(3, 3, 12, 12, BLACK)),
        lambda i: (i.rect(2, 2, 13, 13, BLUE), i.frame(2, 2, 13, 13, BLACK)),
        lambda i: (i.disc(8, 8, 6, RED), i.disc(8, 8, 4, GREEN), i.disc(8, 8, 2, BLUE)),
        lambda i: [i.rect(2 + 4 * (k % 3), 2 + 4 * (k // 3), 4 + 4 * (k % 3), 4 + 4 * (k // 3),
                          (RED, GREEN, BLUE, YELLOW, TEAL, BLACK, WHITE, MID, (200, 100, 0))[k]) for k in range(9)],
        lambda i: [(i.line(2, y, 13, y, DARK), i.rect(3 + 3 * k, y - 1, 4 + 3 * k, y + 1, RED))
                   for k, y in enumerate((4, 8, 12))],
        lambda i: layers(i),
        lambda i: (page(i), i.text(5, 5, "P", BLUE)),
    ]


def standard():
    return [
        lambda i: (page(i), i.text(5, 4, "+", GREEN)),
        lambda i: (i.rect(1, 5, 13, 13, YELLOW), i.frame(1, 5, 13, 13, DARK), i.rect(1, 3, 6, 5, YELLOW), i.frame(1, 3, 6, 5, DARK)),
        lambda i: (i.rect(2, 2, 13, 13, BLUE), i.rect(4, 2, 11, 6, WHITE), i.rect(5, 9, 10, 13, MID)),
        lambda i: (i.disc(5, 11, 2, BLACK, ring=True), i.disc(10, 11, 2, BLACK, ring=True), i.line(5, 9, 10, 2, BLACK), i.line(10, 9, 5, 2, BLACK)),
        lambda i: (page(i, 2, 1, 7, 9), page(i, 6, 5, 7, 9)),
        lambda i: (i.rect(3, 2, 12, 14, (160, 110, 60)), i.rect(5, 4, 10, 13, PAPER), i.rect(6, 1, 9, 3, MID)),
        lambda i: (page(i), i.rect(5, 5, 10, 10, (120, 180, 240))),
        lambda i: (i.line(3, 3, 12, 12, RED), i.line(4, 3, 13, 12, RED), i.line(12, 3, 3, 12, RED), i.line(13, 3, 4, 12, RED)),
        lambda i: arrow(i, "left", BLUE),
        lambda i: arrow(i, "right", BLUE),
        lambda i: (i.rect(4, 2, 11, 6, PAPER), i.frame(4, 2, 11, 6, DARK), i.rect(1, 6, 14, 11, MID), i.rect(4, 10, 11, 14, PAPER), i.frame(4, 10, 11, 14, DARK)),
        lambda i: (i.disc(8, 8, 6, YELLOW), label(i, "?", BLACK)),
    ]


def grid_and_rulers():
    def grid(i):
        for k in range(2, 15, 4): i.line(k, 1, k, 14, MID); i.line(1, k, 14, k, MID)
    def hruler(i):
        i.rect(1, 5, 14, 10, YELLOW); i.frame(1, 5, 14, 10, DARK)
        for x in range(3, 14, 2): i.line(x, 5, x, 7, DARK)
    def vruler(i):
        i.rect(5, 1, 10, 14, YELLOW); i.frame(5, 1, 10, 14, DARK)
        for y in range(3, 14, 2): i.line(5, y, 7, y, DARK)
    return [
        lambda i: (grid(i), i.disc(11, 11, 3, RED)),
        grid,
        lambda i: (grid(i), i.rect(5, 5, 7, 7, RED)),
        lambda i: (hruler(i), vruler(i)),
        lambda i: (i.frame(1, 1, 14, 14, MID), i.line(2, 2, 13, 13, RED), i.line(13, 2, 2, 13, RED)),
        hruler,
        vruler,
    ]


def animation():
    return [
        lambda i: (film(i), i.text(6, 5, "+", GREEN)),
        lambda i: (film(i), i.text(6, 5, "-", RED)),
        lambda i: (i.disc(8, 8, 6, WHITE), i.disc(8, 8, 6, DARK, ring=True), i.line(8, 8, 8, 4, BLACK), i.line(8, 8, 11, 8, BLACK)),
        lambda i: (film(i), i.text(3, 6, "N", YELLOW)),
        lambda i: (arrow(i, "left", BLUE, 8, 5), arrow(i, "right", BLUE, 8, 11)),
        lambda i: (layers(i, 2), arrow(i, "right", RED, 8, 3)),
        lambda i: (i.rect(1, 3, 7, 12, RED), i.rect(8, 3, 14, 12, BLUE), i.line(7, 3, 8, 12, WHITE)),
        lambda i: (page(i), film(i)),
        lambda i: film(i),
        lambda i: film(i),
        lambda i: (i.rect(1, 10, 14, 14, DARK), [i.rect(2 + 4 * k, 11, 4 + 4 * k, 13, (120, 180, 240)) for k in range(3)]),
        lambda i: (film(i), i.rect(3, 6, 6, 9, RED)),
        lambda i: (film(i), i.rect(3, 6, 6, 9, RED), i.rect(9, 6, 12, 9, RED)),
        lambda i: (i.rect(1, 3, 14, 12, RED), label(i, "A", WHITE)),
    ]


def channels():
    return [
        lambda i: (i.rect(2, 2, 5, 13, RED), i.rect(6, 2, 9, 13, GREEN), i.rect(10, 2, 13, 13, BLUE)),
        lambda i: channel(i, RED, "R", False),
        lambda i: channel(i, GREEN, "G", False),
        lambda i: channel(i, BLUE, "B", False),
        lambda i: (i.rect(2, 2, 5, 13, RED), i.rect(6, 2, 9, 13, GREEN), i.rect(10, 2, 13, 13, BLUE), i.line(6, 14, 14, 6, BLACK)),
        lambda i: channel(i, RED, "R", True),
        lambda i: channel(i, GREEN, "G", True),
        lambda i: channel(i, BLUE, "B", True),
        lambda i: channel(i, DARK, "A", True),
    ]


def image():
    return [
        lambda i: (i.frame(1, 5, 10, 14, DARK), i.frame(1, 1, 14, 14, MID), arrow(i, "right", RED, 11, 3)),
        lambda i: (marquee(i), i.line(1, 5, 14, 5, RED), i.line(5, 1, 5, 14, RED)),
        lambda i: (i.frame(1, 1, 14, 14, DARK), i.rect(1, 1, 14, 3, BLUE), i.line(4, 6, 11, 6, RED), i.line(4, 6, 4, 13, RED)),
        lambda i: label(i, "32", BLACK),
        lambda i: label(i, "64", BLACK),
        lambda i: (page(i), [i.line(5, y, 10, y, DARK) for y in (4, 7, 10)]),
    ]


def layer():
    return [
        lambda i: (layers(i, 2), i.text(11, 1, "+", GREEN)),
        lambda i: (layers(i, 2), i.text(11, 1, "-", RED)),
        lambda i: (layers(i, 2), i.line(2, 1, 13, 1, BLACK), arrow(i, "up", RED, 13, 6)),
        lambda i: (layers(i, 2), arrow(i, "up", RED, 13, 6)),
        lambda i: (layers(i, 2), arrow(i, "down", RED, 13, 9)),
        lambda i: (layers(i, 2), i.line(2, 14, 13, 14, BLACK), arrow(i, "down", RED, 13, 9)),
        lambda i: (layers(i, 3), label(i, "M", WHITE, 9)),
        lambda i: (layers(i, 3), label(i, "V", WHITE, 9)),
        lambda i: (layers(i, 3), label(i, "S", WHITE, 9)),
    ]


def selection():
    return [
        lambda i: (i.rect(3, 3, 12, 12, (180, 210, 250)), marquee(i)),
        lambda i: (marquee(i, MID), i.line(3, 3, 12, 12, RED), i.line(12, 3, 3, 12, RED)),
        lambda i: (i.rect(1, 1, 14, 14, (180, 210, 250)), i.rect(4, 4, 11, 11, GREY), marquee(i)),
        lambda i: (marquee(i), i.disc(8, 8, 2, RED)),
        lambda i: (marquee(i), arrow(i, "up", BLUE)),
        lambda i: (marquee(i), arrow(i, "down", BLUE)),
        lambda i: (marquee(i, MID), i.disc(8, 8, 3, BLACK, ring=True)),
        lambda i: (marquee(i), i.text(6, 5, "X", RED)),
        lambda i: marquee(i),
        lambda i: (marquee(i), [i.rect(x, y, x + 1, y + 1, BLACK) for x in (1, 7, 13) for y in (2, 11)]),
        lambda i: (marquee(i), i.disc(8, 8, 5, BLUE, ring=True), arrow(i, "right", BLUE, 11, 3)),
    ]


def transport():
    return [
        lambda i: (i.rect(3, 3, 4, 12, BLACK), triangle(i, False, 11)),
        lambda i: (triangle(i, False, 9), triangle(i, False, 13)),
        lambda i: (triangle(i, True, 3), triangle(i, True, 7)),
        lambda i: (triangle(i, True, 4), i.rect(11, 3, 12, 12, BLACK)),
        lambda i: i.rect(4, 4, 11, 11, BLACK),
        lambda i: triangle(i, True, 5, GREEN),
        lambda i: (marquee(i, MID), triangle(i, True, 6, GREEN)),
        lambda i: (i.disc(8, 8, 5, BLACK, ring=True), arrow(i, "right", BLACK, 10, 3)),
        lambda i: triangle(i, True, 5, GREEN),
        lambda i: i.rect(4, 4, 11, 11, BLACK),
    ]


def window():
    return [
        lambda i: (windows(i, 1), i.text(10, 9, "+", GREEN)),
        lambda i: windows(i, 3),
        lambda i: (i.frame(1, 1, 14, 6, DARK), i.rect(1, 1, 14, 2, BLUE), i.frame(1, 9, 14, 14, DARK), i.rect(1, 9, 14, 10, BLUE)),
        lambda i: (i.frame(1, 1, 6, 14, DARK), i.rect(1, 1, 6, 2, BLUE), i.frame(9, 1, 14, 14, DARK), i.rect(9, 1, 14, 2, BLUE)),
        lambda i: [i.rect(1 + 5 * k, 11, 4 + 5 * k, 14, BLUE) for k in range(3)],
        lambda i: (i.rect(2, 11, 13, 13, BLUE), arrow(i, "down", BLACK, 8, 5)),
        lambda i: (windows(i, 2), arrow(i, "up", BLACK, 13, 11)),
        lambda i: (windows(i, 2), i.text(10, 9, "X", RED)),
    ]


def zoom():
    return [
        lambda i: magnifier(i, "+"),
        lambda i: magnifier(i, "-"),
        lambda i: (magnifier(i, None), i.text(3, 4, "1", BLACK), i.text(6, 4, ":", BLACK), i.text(7, 4, "1", BLACK)),
        lambda i: (marquee(i), magnifier(i, None)),
        lambda i: (i.frame(1, 1, 14, 14, DARK), arrow(i, "left", BLUE, 5, 8), arrow(i, "right", BLUE, 10, 8)),
    ]


def glyph(draw):
    img = Image(16, 16, MAGENTA)
    draw(img)
    return img


def glyphs():
    return {
        159: lambda i: (i.rect(5, 5, 10, 10, WHITE), i.frame(5, 5, 10, 10, BLACK)),
        160: lambda i: (i.rect(6, 6, 9, 9, WHITE), i.frame(6, 6, 9, 9, BLACK)),
        161: lambda i: (i.disc(7.5, 7.5, 3.5, WHITE), i.disc(7.5, 7.5, 3.5, BLACK, ring=True)),
        162: lambda i: [i.line(7 - k, 3 + k, 8 + k, 3 + k, BLACK) or i.line(7 - k, 12 - k, 8 + k, 12 - k, BLACK) for k in range(5)],
        163: lambda i: (i.line(2, 7, 13, 7, BLACK), i.line(2, 8, 13, 8, BLACK), triangle_h(i)),
        164: lambda i: (i.line(7, 2, 7, 13, BLACK), i.line(8, 2, 8, 13, BLACK), triangle_v(i)),
        165: lambda i: (i.line(7, 3, 7, 12, BLACK), i.line(3, 7, 12, 7, BLACK), i.frame(6, 6, 8, 8, WHITE)),
        166: lambda i: i.rect(5, 5, 10, 10, BLACK),
    }


def triangle_h(i):
    for k in range(3):
        i.line(2 + k, 7 - k, 2 + k, 8 + k, BLACK); i.line(13 - k, 7 - k, 13 - k, 8 + k, BLACK)


def triangle_v(i):
    for k in range(3):
        i.line(7 - k, 2 + k, 8 + k, 2 + k, BLACK); i.line(7 - k, 13 - k, 8 + k, 13 - k, BLACK)


def program_icon(size):
    img = Image(size, size, MAGENTA)
    s = size / 32
    img.rect(int(2 * s), int(6 * s), int(29 * s), int(27 * s), DARK)
    img.rect(int(4 * s), int(8 * s), int(27 * s), int(25 * s), (120, 180, 240))
    img.disc(20 * s, 14 * s, 4 * s, YELLOW)
    for x in range(int(4 * s), int(27 * s) + 1):
        top = int(25 * s - abs(x - 12 * s) * 0.9)
        for y in range(max(top, int(17 * s)), int(25 * s) + 1):
            img.set(x, y, GREEN)
    img.disc(9 * s, 11 * s, 3 * s, BLACK)
    img.line(int(9 * s), int(11 * s), int(14 * s), int(9 * s), BLACK)
    return img


def document_icon(size, animated):
    img = Image(size, size, MAGENTA)
    s = size / 16
    img.rect(int(2 * s), int(1 * s), int(13 * s), int(14 * s), PAPER)
    img.frame(int(2 * s), int(1 * s), int(13 * s), int(14 * s), DARK)
    img.rect(int(4 * s), int(4 * s), int(11 * s), int(10 * s), (120, 180, 240))
    img.disc(9 * s, 6 * s, 1.5 * s, YELLOW)
    if animated:
        for y in range(int(2 * s), int(14 * s), max(1, int(2 * s))):
            img.set(int(3 * s), y, DARK); img.set(int(12 * s), y, DARK)
    return img


def selection_icon(masked):
    img = Image(16, 16, MAGENTA)
    if masked:
        img.disc(7.5, 7.5, 5.5, (180, 210, 250))
    for x in range(2, 14, 2):
        img.set(x, 2, BLACK); img.set(x + 1, 13, BLACK)
    for y in range(2, 14, 2):
        img.set(2, y + 1, BLACK); img.set(13, y, BLACK)
    return img


def splash():
    path = os.path.join(OUT, "splash.jpg")
    subprocess.run(["convert", "-size", "496x340", "gradient:#1d3557-#457b9d",
                    "-fill", "#f1faee", "-draw", "rectangle 0,250 496,254",
                    "-fill", "#a8dadc", "-draw", "circle 400,90 400,40",
                    "-fill", "#e63946", "-draw", "polygon 40,250 150,120 260,250",
                    "-fill", "#f4a261", "-draw", "polygon 180,250 290,150 400,250",
                    "-fill", "#f1faee", "-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "-pointsize", "44", "-gravity", "southwest",
                    "-annotate", "+40+36", "Corvane",
                    "-quality", "90", "-strip", path], check=True)


def startup_animation():
    frames = []
    for x in (16, 32, 48):
        frames += ["(", "-size", "64x64", "xc:#1d3557", "-fill", "#e63946", "-draw", "circle %d,32 %d,22" % (x, x), ")"]
    subprocess.run(["convert", "-delay", "20"] + frames + ["-loop", "0", os.path.join(INSTALLED, "startup.gif")], check=True)


# Context help shows a popup per command (topic 65536 + id) and one per
# dynamic list (the topic of the list's first id).
LIST_POPUPS = [
    (79759, "Shows or hides a layer."), (79861, "Makes the top or the bottom layer current."),
    (79863, "Makes a layer the current layer."), (79991, "Shows a layer alone, or all layers again."),
    (93562, "Shows or hides a toolbar."), (93663, "Shows or hides a page."),
]


def help_file():
    import re
    popups = list(LIST_POPUPS)
    seen = set()
    for line in open(os.path.join(HERE, "Menus.res")):
        m = re.match(r'\s*item "((?:[^"\\]|\\.)*)" (\d+)', line)
        if not m or int(m.group(2)) in seen or int(m.group(2)) in (57616, 28026, 28127) or m.group(1).startswith("No "):
            continue
        seen.add(int(m.group(2)))
        text = m.group(1).split("\\t")[0].replace("&", "").rstrip(".")
        popups.append((65536 + int(m.group(2)), "Runs the command %s." % text.replace('"', "'")))
    with open(os.path.join(INSTALLED, "corv.chm"), "w") as f:
        f.write("index help/index.html\n")
        f.write("topic 394534 help/keyboard-shortcuts.html\n")
        f.write("topic 394535 help/troubleshooting.html\n")
        for topic, text in sorted(popups):
            f.write('popup %d "%s"\n' % (topic, text))


def main():
    os.makedirs(OUT, exist_ok=True)
    strip("toolbar-pages.bmp", pages())
    strip("toolbar-standard.bmp", standard())
    strip("toolbar-grid.bmp", grid_and_rulers())
    strip("toolbar-animation.bmp", animation())
    strip("toolbar-channels.bmp", channels())
    strip("toolbar-image.bmp", image())
    strip("toolbar-layer.bmp", layer())
    strip("toolbar-selection.bmp", selection())
    strip("toolbar-transport.bmp", transport())
    strip("toolbar-window.bmp", window())
    strip("toolbar-zoom.bmp", zoom())
    for number, draw in glyphs().items():
        write_bmp("glyph-%d.bmp" % number, glyph(draw))
    write_icon_file("corvane.ico", [program_icon(32), program_icon(16)])
    write_icon_file("bitmap-document.ico", [document_icon(32, False), document_icon(16, False)])
    write_icon_file("animation-document.ico", [document_icon(32, True), document_icon(16, True)])
    write_icon_file("selection.ico", [selection_icon(False)])
    write_icon_file("selection-masked.ico", [selection_icon(True)])
    splash()
    startup_animation()
    help_file()


if __name__ == "__main__":
    main()
