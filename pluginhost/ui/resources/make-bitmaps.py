#!/usr/bin/env python3
"""Draws the plug-in dialogs' toolbar strips: 16 x 16 glyphs on the magenta
button face, written as 24-bit bitmaps beside this script."""
import os
import struct

FACE = (192, 192, 192)
INK = (0, 0, 0)
BLUE = (0, 64, 192)
RED = (192, 0, 0)
GREEN = (0, 128, 0)


def glyph(rows, colour):
    """A 16 x 16 glyph from rows of '#' marks."""
    cells = [[FACE] * 16 for _ in range(16)]
    for y, row in enumerate(rows):
        for x, mark in enumerate(row):
            if mark == '#':
                cells[y][x] = colour
    return cells


def box(x0, y0, x1, y1, colour, filled=True):
    cells = [[FACE] * 16 for _ in range(16)]
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if filled or x in (x0, x1) or y in (y0, y1):
                cells[y][x] = colour
    return cells


def triangle(right, colour, left=3, bar=None):
    cells = [[FACE] * 16 for _ in range(16)]
    for y in range(3, 13):
        half = 5 - abs(y - 7.5) + 0.5
        for x in range(int(half * 1.6)):
            cells[y][left + x if right else 12 - left - x] = colour
    if bar is not None:
        for y in range(3, 13):
            cells[y][bar] = colour
            cells[y][bar + 1] = colour
    return cells


def magnifier(sign):
    cells = box(2, 2, 10, 10, INK, filled=False)
    for i in range(4):
        cells[11 + i][11 + i] = INK
    for x in range(4, 9):
        cells[6][x] = INK
    if sign == '+':
        for y in range(4, 9):
            cells[y][6] = INK
    return cells


def write(name, images):
    width = 16 * len(images)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(15, -1, -1):
        row = bytearray()
        for cells in images:
            for (r, g, b) in cells[y]:
                row += bytes((b, g, r))
        row += bytes(stride - len(row))
        pixels += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(os.path.join(os.path.dirname(__file__), 'images', name), 'wb') as out:
        out.write(header + info + pixels)


def main():
    # 158: original, new, zoom in, zoom out, 1:1, fit, preview, composite, first, transition, last.
    write('preview-views.bmp', [
        box(2, 2, 13, 13, BLUE), box(2, 2, 13, 13, RED), magnifier('+'), magnifier('-'),
        glyph(['', '', '', '  #   ##   #', ' ##  #  # ##', '  #   ##   #', '  #   ##   #', '  #  #  #  #',
               ' ###  ##  ###'], INK),
        box(1, 1, 14, 14, INK, filled=False), glyph(['', '', '', '', '  ###########', ' #    ###    #',
                                                      '#    #####    #', ' #    ###    #', '  ###########'], INK),
        glyph(['', '', ' ########', ' #      #', ' #  ########', ' #  #   #  #', ' ###########', '    #      #',
               '    ########'], INK),
        box(2, 2, 9, 9, BLUE), box(4, 4, 11, 11, GREEN), box(6, 6, 13, 13, RED)])
    # 168-175 (those the plug-in toolbars use): anti-alias, selection handles,
    # brush to selection, auto-select, eraser, antialias selection.
    write('fixed-antialias.bmp', [glyph(['', '', '        ##', '      ##', '    ##', '  ##', ' #', '#'], INK)])
    write('fixed-handles.bmp', [box(2, 2, 13, 13, INK, filled=False)])
    write('fixed-brush-selection.bmp', [box(3, 3, 12, 12, BLUE)])
    write('fixed-auto-select.bmp', [box(2, 2, 13, 13, GREEN, filled=False)])
    write('fixed-eraser.bmp', [box(3, 6, 12, 11, RED)])
    write('fixed-antialias-selection.bmp', [glyph(['', '', '  ########', '  #      #', '  #      #', '  ########'], BLUE)])
    # 167: the Vary button.
    write('filter-vary.bmp', [glyph(['', '', ' ##         ###', ' ##       ##', ' ##     ##', ' ##   ##',
                                     ' ## ##', ' ###', ' ## ##', ' ##   ##', ' ##     ##', ' ##       ##',
                                     ' ##         ###'], BLUE)])


main()
