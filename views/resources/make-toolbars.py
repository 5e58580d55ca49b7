#!/usr/bin/python3
"""Draws the main frame's toolbar strips into images/: one 16 x 16 cell per
image index, laid on the button face (192, 192, 192) that the toolbars take
as clear, saved as 24-bit BMPs.

Commands that the Tango icon set (Debian's tango-icon-theme, public domain,
installed by scripts/setup) has an icon for take it; the rest are pixel art
drawn here, in the set's colours. Needs Debian's python3 with python3-pil.
The results are committed, so the build never needs this.
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")
TANGO = "/usr/share/icons/Tango/16x16"
FACE = (192, 192, 192)

# The icon set's palette.
BUTTER, BUTTER_DARK = (252, 233, 79), (196, 160, 0)
ORANGE, ORANGE_DARK = (252, 175, 62), (206, 92, 0)
GREEN, GREEN_DARK = (115, 210, 22), (78, 154, 6)
BLUE_LIGHT, BLUE, BLUE_DARK = (114, 159, 207), (52, 101, 164), (32, 74, 135)
PLUM = (117, 80, 123)
RED, RED_DARK = (239, 41, 41), (164, 0, 0)
PAPER, LIGHT, MID, GREY, DARK, INK = (255, 255, 255), (238, 238, 236), (211, 215, 207), (136, 138, 133), (85, 87, 83), (46, 52, 54)


def tango(name):
    for folder in ("actions", "apps", "mimetypes", "places", "status", "categories", "devices"):
        path = os.path.join(TANGO, folder, name + ".png")
        if os.path.exists(path):
            return Image.open(path).convert("RGBA")
    raise SystemExit("the Tango icon %s is missing: run scripts/setup" % name)


def blank():
    return Image.new("RGBA", (16, 16), (0, 0, 0, 0))


def pen(image):
    return ImageDraw.Draw(image)


def on(base, top, x=0, y=0):
    base.alpha_composite(top, (x, y))
    return base


def small(image, size):
    return image.resize((size, size), Image.LANCZOS)


# Badges in a corner, over whatever the cell shows.
def plus(image):
    d = pen(image)
    d.rectangle((9, 11, 15, 13), fill=GREEN_DARK)
    d.rectangle((11, 9, 13, 15), fill=GREEN_DARK)
    d.line((10, 12, 14, 12), fill=GREEN)
    d.line((12, 10, 12, 14), fill=GREEN)
    return image


def cross(image):
    d = pen(image)
    d.line((9, 9, 15, 15), fill=RED_DARK, width=3)
    d.line((9, 15, 15, 9), fill=RED_DARK, width=3)
    d.line((10, 10, 14, 14), fill=RED)
    d.line((10, 14, 14, 10), fill=RED)
    return image


def sheet(d, box, fill=PAPER, edge=GREY):
    d.rectangle(box, fill=fill, outline=edge)


def window(d, box, title=BLUE):
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=PAPER, outline=INK)
    d.rectangle((x0 + 1, y0 + 1, x1 - 1, y0 + 2), fill=title)


def film(d, box):
    """A frame of film: dark strip with sprocket holes and a picture."""
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=INK)
    for y in range(y0 + 1, y1, 3):
        d.point((x0 + 1, y), fill=LIGHT)
        d.point((x1 - 1, y), fill=LIGHT)
    d.rectangle((x0 + 3, y0 + 1, x1 - 3, y1 - 1), fill=BLUE_LIGHT)


def grid(d, box, colour=GREY, step=3):
    x0, y0, x1, y1 = box
    for x in range(x0, x1 + 1, step):
        d.line((x, y0, x, y1), fill=colour)
    for y in range(y0, y1 + 1, step):
        d.line((x0, y, x1, y), fill=colour)


def ruler(d, box, horizontal):
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=BUTTER, outline=BUTTER_DARK)
    if horizontal:
        for x in range(x0 + 2, x1, 2):
            d.line((x, y0 + 1, x, y0 + (3 if (x - x0) % 4 == 2 else 2)), fill=INK)
    else:
        for y in range(y0 + 2, y1, 2):
            d.line((x0 + 1, y, x0 + (3 if (y - y0) % 4 == 2 else 2), y), fill=INK)


def pencil(d, x0=2, y0=13, colour=ORANGE):
    """A pencil from its tip at the bottom left, up to the right."""
    for i in range(9):
        d.line((x0 + 2 + i, y0 - 2 - i, x0 + 4 + i, y0 - i), fill=colour)
    d.line((x0 + 3, y0 - 1, x0 + 11, y0 - 9), fill=ORANGE_DARK)
    d.polygon(((x0, y0), (x0 + 1, y0 - 3), (x0 + 3, y0 - 1)), fill=BUTTER_DARK)
    d.point((x0, y0), fill=INK)


def magnifier():
    return tango("edit-find")


def arrow_right(d, x, y, colour=INK):
    d.line((x, y, x + 4, y), fill=colour)
    d.line((x + 3, y - 1, x + 3, y + 1), fill=colour)
    d.point((x + 2, y - 2), fill=colour)
    d.point((x + 2, y + 2), fill=colour)


def eye(d, y=5, colour=INK):
    d.ellipse((1, y - 3, 14, y + 3), fill=PAPER, outline=colour)
    d.ellipse((5, y - 2, 10, y + 2), fill=BLUE)
    d.point((7, y - 1), fill=PAPER)


def channel(colour, edit):
    image = blank()
    d = pen(image)
    if colour is None:
        for i, c in enumerate((RED, GREEN, BLUE)):
            d.ellipse((i * 4, 8 - (i % 2) * 2, i * 4 + 7, 15 - (i % 2) * 2), fill=c, outline=INK)
    else:
        d.rectangle((1, 8, 10, 15), fill=colour, outline=INK)
    if edit:
        pencil(d, 6, 11)
    else:
        eye(d, 4)
    return image


# ---- The strips, cell by cell, in image-index order ----

def page_tool():
    image = blank()
    pencil(pen(image), 2, 14)
    return image


def page_brush():
    image = blank()
    d = pen(image)
    d.line((9, 1, 14, 6), fill=ORANGE_DARK, width=3)
    d.rectangle((6, 6, 9, 9), fill=GREY, outline=DARK)
    d.polygon(((1, 15), (2, 10), (6, 8), (8, 10), (6, 14)), fill=BLUE, outline=BLUE_DARK)
    return image


def page_outline():
    image = blank()
    d = pen(image)
    d.rectangle((2, 2, 13, 13), outline=BLUE_DARK)
    d.rectangle((3, 3, 12, 12), outline=BLUE)
    return image


def page_fill():
    image = blank()
    d = pen(image)
    d.rectangle((2, 2, 13, 13), fill=ORANGE, outline=ORANGE_DARK)
    return image


def page_colour_chooser():
    image = blank()
    d = pen(image)
    hues = [RED, ORANGE, BUTTER, GREEN, BLUE_LIGHT, BLUE, PLUM]
    for i, c in enumerate(hues):
        d.rectangle((1 + i * 2, 2, 2 + i * 2, 13), fill=c)
    d.rectangle((0, 1, 15, 14), outline=INK)
    return image


def page_swatches():
    image = blank()
    d = pen(image)
    colours = [RED, GREEN, BLUE, BUTTER, ORANGE, PLUM, INK, PAPER, BLUE_LIGHT]
    for i, c in enumerate(colours):
        x, y = 1 + (i % 3) * 5, 1 + (i // 3) * 5
        d.rectangle((x, y, x + 3, y + 3), fill=c, outline=DARK)
    return image


def page_colour_editor():
    image = blank()
    d = pen(image)
    for y, c, at in ((3, RED, 9), (8, GREEN, 4), (13, BLUE, 11)):
        d.line((1, y, 14, y), fill=c, width=2)
        d.rectangle((at - 1, y - 2, at + 1, y + 2), fill=LIGHT, outline=INK)
    return image


def page_layer():
    image = blank()
    d = pen(image)
    for i, c in enumerate((BLUE_LIGHT, GREEN, BUTTER)):
        o = 6 - i * 3
        d.polygon(((o, 2 + o), (o + 8, 2 + o - 1), (o + 9, 6 + o), (o + 1, 7 + o)), fill=c, outline=INK)
    return image


def grid_settings():
    image = blank()
    d = pen(image)
    d.rectangle((0, 0, 12, 12), fill=PAPER)
    grid(d, (0, 0, 12, 12))
    d.ellipse((8, 8, 15, 15), fill=GREY, outline=INK)
    d.ellipse((10, 10, 13, 13), fill=LIGHT, outline=INK)
    return image


def grid_view():
    image = blank()
    d = pen(image)
    d.rectangle((1, 1, 14, 14), fill=PAPER)
    grid(d, (1, 1, 14, 14), BLUE)
    return image


def grid_snap():
    image = blank()
    d = pen(image)
    grid(d, (1, 1, 14, 14), GREY)
    d.arc((3, 1, 13, 11), 0, 180, fill=RED_DARK, width=3)
    d.rectangle((3, 3, 5, 7), fill=RED)
    d.rectangle((11, 3, 13, 7), fill=RED)
    d.rectangle((3, 2, 5, 3), fill=LIGHT)
    d.rectangle((11, 2, 13, 3), fill=LIGHT)
    return image


def rulers(show):
    image = blank()
    d = pen(image)
    ruler(d, (0, 0, 15, 4), True)
    ruler(d, (0, 0, 4, 15), False)
    if not show:
        cross(image)
    return image


def one_ruler(horizontal):
    image = blank()
    d = pen(image)
    ruler(d, (0, 5, 15, 10) if horizontal else (5, 0, 10, 15), horizontal)
    return image


def frames(badge=None):
    image = blank()
    film(pen(image), (1, 0, 10, 15))
    return badge(image) if badge else image


def frame_delays():
    image = blank()
    d = pen(image)
    film(d, (0, 0, 8, 15))
    d.ellipse((5, 5, 15, 15), fill=PAPER, outline=INK)
    d.line((10, 10, 10, 7), fill=INK)
    d.line((10, 10, 12, 11), fill=INK)
    return image


def frame_name():
    image = blank()
    d = pen(image)
    film(d, (0, 0, 8, 15))
    d.rectangle((6, 8, 15, 15), fill=PAPER, outline=INK)
    d.line((8, 14, 10, 9), fill=INK)
    d.line((10, 9, 12, 14), fill=INK)
    d.line((9, 12, 11, 12), fill=INK)
    return image


def reverse_frames():
    image = blank()
    d = pen(image)
    for x, c in ((1, BLUE_LIGHT), (6, GREEN), (11, BUTTER)):
        d.rectangle((x, 1, x + 3, 7), fill=c, outline=INK)
    d.line((2, 12, 13, 12), fill=INK)
    d.line((2, 12, 4, 10), fill=INK)
    d.line((2, 12, 4, 14), fill=INK)
    d.line((13, 12, 11, 10), fill=INK)
    d.line((13, 12, 11, 14), fill=INK)
    return image


def layer_slide():
    image = blank()
    d = pen(image)
    d.rectangle((0, 4, 9, 13), fill=BLUE_LIGHT, outline=INK)
    d.rectangle((5, 2, 11, 8), fill=BUTTER, outline=BUTTER_DARK)
    arrow_right(d, 10, 12)
    return image


def transition():
    image = blank()
    d = pen(image)
    d.rectangle((0, 0, 15, 15), fill=BLUE_LIGHT, outline=INK)
    d.polygon(((1, 1), (14, 1), (1, 14)), fill=BUTTER)
    d.line((1, 14, 14, 1), fill=INK)
    return image


def create_animation():
    image = blank()
    d = pen(image)
    d.rectangle((0, 6, 9, 15), fill=GREEN, outline=INK)
    d.rectangle((3, 3, 12, 12), fill=BUTTER, outline=INK)
    film(d, (8, 0, 15, 9))
    return image


def reel():
    image = blank()
    d = pen(image)
    d.rectangle((0, 3, 15, 12), fill=INK)
    for x in range(1, 15, 3):
        d.point((x, 4), fill=LIGHT)
        d.point((x, 11), fill=LIGHT)
    for x, c in ((1, BLUE_LIGHT), (6, GREEN), (11, BUTTER)):
        d.rectangle((x, 6, x + 3, 9), fill=c)
    return image


def edit_frames(which):
    image = blank()
    d = pen(image)
    for i in range(3):
        on_frame = which == "all" or (which == "current" and i == 1) or (which == "selected" and i < 2)
        d.rectangle((i * 5, 7, i * 5 + 4, 14), fill=ORANGE if on_frame else LIGHT, outline=INK)
    pencil(d, 5, 8)
    return image


def resize():
    image = blank()
    d = pen(image)
    d.rectangle((0, 6, 9, 15), fill=BLUE_LIGHT, outline=INK)
    d.line((7, 8, 14, 1), fill=INK)
    d.line((10, 1, 14, 1), fill=INK)
    d.line((14, 1, 14, 5), fill=INK)
    return image


def crop(to_selection):
    image = blank()
    d = pen(image)
    d.rectangle((1, 1, 14, 14), fill=BLUE_LIGHT if to_selection else LIGHT)
    if to_selection:
        for i in range(4, 12, 2):
            for p in ((i, 4), (i, 11), (4, i), (11, i)):
                d.point(p, fill=INK)
    else:
        window(d, (3, 3, 12, 12))
    d.line((3, 0, 3, 12), fill=INK)
    d.line((3, 12, 15, 12), fill=INK)
    d.line((0, 3, 12, 3), fill=INK)
    d.line((12, 3, 12, 15), fill=INK)
    return image


def depth(bits):
    image = blank()
    d = pen(image)
    d.rectangle((0, 0, 15, 15), outline=INK)
    bands = [RED, GREEN, BLUE, INK] if bits == 32 else [RED, RED_DARK, GREEN, GREEN_DARK, BLUE, BLUE_DARK, INK]
    width = 14 // len(bands)
    for i, c in enumerate(bands):
        d.rectangle((1 + i * width, 1, i * width + width, 14), fill=c)
    return image


def layer_sheets(badge):
    image = page_layer()
    return badge(image)


def merge(kind):
    image = blank()
    d = pen(image)
    for i, c in enumerate((BLUE_LIGHT, GREEN, BUTTER)):
        chosen = kind == "all" or (kind == "visible" and i != 1) or (kind == "selected" and i == 2)
        d.rectangle((1 + i * 2, 1 + i * 2, 7 + i * 2, 5 + i * 2), fill=c if chosen else LIGHT, outline=INK)
    d.line((8, 8, 8, 12), fill=INK)
    d.line((6, 10, 8, 12), fill=INK)
    d.line((10, 10, 8, 12), fill=INK)
    d.rectangle((2, 13, 14, 15), fill=ORANGE, outline=INK)
    return image


def marquee(d, box, fill=None):
    x0, y0, x1, y1 = box
    if fill:
        d.rectangle(box, fill=fill)
    for x in range(x0, x1 + 1):
        for y in (y0, y1):
            d.point((x, y), fill=INK if (x + y) % 2 else PAPER)
    for y in range(y0, y1 + 1):
        for x in (x0, x1):
            d.point((x, y), fill=INK if (x + y) % 2 else PAPER)


def deselect():
    image = blank()
    marquee(pen(image), (1, 1, 12, 12))
    return cross(image)


def invert_selection():
    image = blank()
    d = pen(image)
    d.rectangle((1, 1, 14, 14), fill=BLUE_LIGHT)
    d.rectangle((5, 5, 10, 10), fill=PAPER)
    marquee(d, (5, 5, 10, 10))
    marquee(d, (1, 1, 14, 14))
    return image


def modify_selection():
    image = blank()
    d = pen(image)
    marquee(d, (1, 1, 10, 10))
    pencil(d, 5, 15)
    return image


def float_selection(up):
    image = blank()
    d = pen(image)
    d.rectangle((0, 10, 15, 15), fill=LIGHT, outline=GREY)
    top = 1 if up else 6
    d.rectangle((4, top, 11, top + 5), fill=ORANGE, outline=INK)
    x = 13
    if up:
        d.line((x, 8, x, 2), fill=INK)
        d.line((x - 2, 4, x, 2), fill=INK)
        d.line((x + 2, 4, x, 2), fill=INK)
    else:
        d.line((x, 1, x, 7), fill=INK)
        d.line((x - 2, 5, x, 7), fill=INK)
        d.line((x + 2, 5, x, 7), fill=INK)
    return image


def hide_selection():
    image = blank()
    d = pen(image)
    marquee(d, (1, 1, 14, 14))
    eye(d, 8)
    d.line((2, 13, 13, 3), fill=RED_DARK, width=2)
    return image


def clear_transformations():
    image = blank()
    d = pen(image)
    d.polygon(((4, 1), (14, 4), (11, 14), (1, 11)), outline=GREY)
    d.rectangle((3, 3, 12, 12), outline=INK)
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        d.rectangle((x - 1, y - 1, x + 1, y + 1), fill=PAPER, outline=INK)
    return image


def handles(d, box):
    x0, y0, x1, y1 = box
    for x in (x0, (x0 + x1) // 2, x1):
        for y in (y0, (y0 + y1) // 2, y1):
            if (x, y) != ((x0 + x1) // 2, (y0 + y1) // 2):
                d.rectangle((x - 1, y - 1, x + 1, y + 1), fill=PAPER, outline=INK)


def stretch_mode():
    image = blank()
    d = pen(image)
    d.rectangle((2, 2, 13, 13), outline=INK)
    handles(d, (2, 2, 13, 13))
    return image


def rotate_mode():
    image = blank()
    d = pen(image)
    d.arc((1, 1, 14, 14), 200, 520, fill=BLUE_DARK, width=2)
    d.polygon(((1, 4), (5, 4), (2, 8)), fill=BLUE_DARK)
    d.rectangle((6, 6, 9, 9), fill=PAPER, outline=INK)
    return image


# The icon set's media buttons are white on white; these are dark on the face.
def transport(kind):
    image = blank()
    d = pen(image)
    if kind == "stop":
        d.rectangle((3, 3, 12, 12), fill=INK)
    elif kind == "play":
        d.polygon(((4, 2), (12, 8), (4, 14)), fill=GREEN, outline=GREEN_DARK)
    else:
        left = kind in ("first", "previous")
        step = -1 if left else 1
        if kind in ("first", "last"):
            x = 0 if left else 14
            d.rectangle((x, 2, x + 1, 14), fill=INK)
            triangles = [9 if left else 6]
        else:
            triangles = [7, 14] if left else [8, 1]
        for base in triangles:
            d.polygon(((base + 7 * step, 8), (base, 2), (base, 14)), fill=INK)
    return image


def play_selection():
    image = transport("play")
    d = pen(image)
    d.line((0, 1, 0, 14), fill=INK)
    d.line((0, 1, 2, 1), fill=INK)
    d.line((0, 14, 2, 14), fill=INK)
    d.line((15, 1, 15, 14), fill=INK)
    d.line((13, 1, 15, 1), fill=INK)
    d.line((13, 14, 15, 14), fill=INK)
    return image


def windows(arrangement):
    image = blank()
    d = pen(image)
    if arrangement == "cascade":
        for i in range(3):
            window(d, (i * 3, i * 3, i * 3 + 9, i * 3 + 9))
    elif arrangement == "horizontal":
        window(d, (0, 0, 15, 7))
        window(d, (0, 8, 15, 15))
    elif arrangement == "vertical":
        window(d, (0, 0, 7, 15))
        window(d, (8, 0, 15, 15))
    elif arrangement in ("icons", "minimize"):
        # Two minimized windows along the bottom, under an open one.
        for x in (0, 8):
            d.rectangle((x, 11, x + 7, 15), fill=MID, outline=INK)
            d.rectangle((x + 1, 12, x + 6, 13), fill=BLUE)
        window(d, (2, 0, 13, 9 if arrangement == "icons" else 8))
        if arrangement == "minimize":
            d.line((7, 7, 7, 10), fill=INK)
    elif arrangement == "restore":
        window(d, (0, 4, 9, 15))
        window(d, (6, 0, 15, 9))
    elif arrangement == "close":
        window(d, (0, 0, 11, 11))
        cross(image)
    return image


def zoom(symbol):
    image = magnifier()
    d = pen(image)
    if symbol in ("in", "out"):
        d.line((3, 6, 7, 6), fill=INK, width=1)
        if symbol == "in":
            d.line((5, 4, 5, 8), fill=INK)
    elif symbol == "one":
        d.line((3, 4, 4, 3), fill=INK)
        d.line((4, 3, 4, 8), fill=INK)
        d.point((6, 4), fill=INK)
        d.point((6, 7), fill=INK)
        d.line((8, 4, 9, 3), fill=INK)
        d.line((9, 3, 9, 8), fill=INK)
    elif symbol == "selection":
        marquee(d, (2, 2, 8, 8))
    elif symbol == "fit":
        d.rectangle((2, 3, 8, 8), fill=BLUE_LIGHT, outline=INK)
    return image


def paste_as_new_image():
    image = tango("edit-paste")
    on(image, small(tango("image-x-generic"), 9), 7, 7)
    return image


def help_contents():
    return tango("help-browser")


STRIPS = {
    "toolbar-pages.bmp": [page_tool(), page_brush(), page_outline(), page_fill(), page_colour_chooser(),
                          page_swatches(), page_colour_editor(), page_layer(), blank()],
    "toolbar-standard.bmp": [tango("document-new"), tango("document-open"), tango("document-save"),
                             tango("edit-cut"), tango("edit-copy"), tango("edit-paste"), paste_as_new_image(),
                             tango("edit-delete"), tango("edit-undo"), tango("edit-redo"),
                             tango("document-print"), help_contents()],
    "toolbar-grid.bmp": [grid_settings(), grid_view(), grid_snap(), rulers(True), rulers(False), one_ruler(True),
                         one_ruler(False)],
    "toolbar-animation.bmp": [frames(plus), frames(cross), frame_delays(), frame_name(), reverse_frames(),
                              layer_slide(), transition(), create_animation(), blank(), blank(), reel(),
                              edit_frames("current"), edit_frames("selected"), edit_frames("all")],
    "toolbar-channels.bmp": [channel(None, False), channel(RED, False), channel(GREEN, False),
                             channel(BLUE, False), channel(None, True), channel(RED, True), channel(GREEN, True),
                             channel(BLUE, True), channel(GREY, True)],
    "toolbar-image.bmp": [resize(), crop(True), crop(False), depth(32), depth(64), tango("document-properties")],
    "toolbar-layer.bmp": [layer_sheets(plus), layer_sheets(cross), tango("go-top"), tango("go-up"),
                          tango("go-down"), tango("go-bottom"), merge("all"), merge("visible"), merge("selected")],
    "toolbar-selection.bmp": [tango("edit-select-all"), deselect(), invert_selection(), modify_selection(),
                              float_selection(True), float_selection(False), hide_selection(),
                              clear_transformations(), blank(), stretch_mode(), rotate_mode()],
    "toolbar-transport.bmp": [transport("first"), transport("previous"), transport("next"), transport("last"),
                              transport("stop"), transport("play"), play_selection(), tango("view-refresh"),
                              blank(), blank()],
    "toolbar-window.bmp": [tango("window-new"), windows("cascade"), windows("horizontal"), windows("vertical"),
                           windows("icons"), windows("minimize"), windows("restore"), windows("close")],
    "toolbar-zoom.bmp": [zoom("in"), zoom("out"), zoom("one"), zoom("selection"), zoom("fit")],
}


def main():
    for name, cells in STRIPS.items():
        strip = Image.new("RGBA", (16 * len(cells), 16), FACE + (255,))
        for n, cell in enumerate(cells):
            strip.alpha_composite(cell, (16 * n, 0))
        strip.convert("RGB").save(os.path.join(OUT, name))


if __name__ == "__main__":
    main()
