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

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
GREEN = (0, 150, 0)
YELLOW = (230, 200, 0)
PAPER = (250, 250, 240)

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


def status_icon(kind):
    """The status panes' icons: 420 the info area's pointer, 421 swap's disk,
    422 memory's chip, 425 a plug-in's text."""
    img = Image(16, 16, MAGENTA)
    if kind == 420:
        for i in range(9):
            img.set(3, 3 + i, BLACK); img.set(3 + i // 2, 3 + i, BLACK)
        img.line(3, 11, 7, 9, BLACK); img.line(6, 10, 9, 14, BLACK)
    elif kind == 421:
        img.rect(2, 4, 13, 11, DARK); img.rect(3, 5, 12, 7, (160, 160, 160))
        img.set(11, 9, GREEN); img.set(12, 9, GREEN)
    elif kind == 422:
        img.rect(4, 3, 11, 12, DARK)
        for y in range(4, 12, 2):
            img.set(2, y, BLACK); img.set(3, y, BLACK); img.set(12, y, BLACK); img.set(13, y, BLACK)
        img.set(7, 5, YELLOW); img.set(8, 5, YELLOW)
    else:
        img.rect(3, 6, 9, 12, GREEN); img.rect(5, 3, 7, 5, GREEN); img.rect(10, 8, 12, 10, GREEN)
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


STATUS_ICONS = {420: "status-info.ico", 421: "status-swap.ico", 422: "status-memory.ico", 425: "status-plugin.ico"}


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, draw in glyphs().items():
        write_bmp("glyph-%d.bmp" % number, glyph(draw))
    write_icon_file("corvane.ico", [program_icon(32), program_icon(16)])
    write_icon_file("bitmap-document.ico", [document_icon(32, False), document_icon(16, False)])
    write_icon_file("animation-document.ico", [document_icon(32, True), document_icon(16, True)])
    write_icon_file("selection.ico", [selection_icon(False)])
    write_icon_file("selection-masked.ico", [selection_icon(True)])
    for number, name in STATUS_ICONS.items():
        write_icon_file(name, [status_icon(number)])
    splash()
    startup_animation()
    help_file()


if __name__ == "__main__":
    main()
