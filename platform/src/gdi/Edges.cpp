// Three-dimensional edges, frame controls and focus rectangles in the
// classic look.
#include <algorithm>
#include <string>

#include "gdi/DrawTarget.h"
#include "gdi/Raster.h"
#include "gdi/SysColors.h"

using namespace platform;

namespace {

// Takes a system colour index, not a colour. The brush belongs to the system and must not be
// deleted.
void Fill(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
  RECT r{left, top, right, bottom};
  if (!RectEmpty(r)) FillRect(dc, &r, GetSysColorBrush(colorIndex));
}

// Like Fill, but for an actual colour value, so it creates a brush of its own and has to delete it
// again.
void FillColor(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  RECT r{left, top, right, bottom};
  if (RectEmpty(r)) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// One ring of an edge: top and left in one colour, bottom and right (with
// the two far corners) in the other.
void Ring(HDC dc, RECT& r, UINT flags, int topLeft, int bottomRight) {
  // The top and left strips stop one pixel short, leaving the top right and bottom left corners to
  // the other colour. In a 10 by 10 box at 0,0 the top strip covers x 0 to 8 and the right strip y
  // 0 to 9.
  if (flags & BF_TOP) Fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  if (flags & BF_LEFT) Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  if (flags & BF_BOTTOM) Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  if (flags & BF_RIGHT) Fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
  // Shrinking waits until all strips are drawn, since they share the same coordinates. Just the
  // sides named in flags move in, so the next ring nests directly inside this one.
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_BOTTOM) --r.bottom;
  if (flags & BF_RIGHT) --r.right;
}

// Centres the picture in the box and sets a pixel for each '#'; other characters leave the
// background as it is. The width is taken from the first row, so all rows must be equally long.
void Glyph(HDC dc, const RECT& box, const char* rows[], int height, COLORREF color) {
  int width = static_cast<int>(std::char_traits<char>::length(rows[0]));
  int x0 = box.left + (box.right - box.left - width) / 2;
  int y0 = box.top + (box.bottom - box.top - height) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rows[y][x] == '#') SetPixel(dc, x0 + x, y0 + y, color);
}

// The row counts of these pictures are repeated as plain numbers where they are used, so adding or
// removing a row means changing the number as well.
const char* kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* kMinimize[] = {"......", "......", "......", "......", "......", "######", "######"};
const char* kMaximize[] = {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                           "#########"};
const char* kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#", "#....####",
                          "#....#...", "#....#...", "######..."};
const char* kArrowUp[] = {"...#...", "..###..", ".#####.", "#######"};
const char* kArrowDown[] = {"#######", ".#####.", "..###..", "...#..."};
const char* kArrowLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
const char* kArrowRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
const char* kCheck[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// Carries the row count along with the rows, because an array passed as a pointer loses its
// length.
struct GlyphShape {
  const char** rows;
  int height;
};

GlyphShape CaptionGlyph(UINT state) {
  // The low byte holds the kind of button; flags such as DFCS_PUSHED and DFCS_INACTIVE lie above
  // it and would spoil the comparison. The close button is the value 0 and falls to the default.
  switch (state & 0xFF) {
    case DFCS_CAPTIONMIN: return {kMinimize, 7};
    case DFCS_CAPTIONMAX: return {kMaximize, 8};
    case DFCS_CAPTIONRESTORE: return {kRestore, 9};
    default: return {kClose, 7};
  }
}

GlyphShape ScrollGlyph(UINT state) {
  // Same low-byte selection as in CaptionGlyph. The vertical arrows have 4 rows, the horizontal
  // ones 7.
  switch (state & 0xFF) {
    case DFCS_SCROLLDOWN: return {kArrowDown, 4};
    case DFCS_SCROLLLEFT: return {kArrowLeft, 7};
    case DFCS_SCROLLRIGHT: return {kArrowRight, 7};
    default: return {kArrowUp, 4};
  }
}

// A raised (or, pressed, sunken) button face with a glyph in the middle.
BOOL GlyphButton(HDC dc, const RECT& rect, UINT state, GlyphShape glyph) {
  RECT r = rect;
  bool pushed = (state & DFCS_PUSHED) != 0;
  DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  // A pressed button's glyph moves down and right by one pixel.
  int shift = pushed ? 1 : 0;
  RECT box{rect.left + shift, rect.top + shift, rect.right + shift, rect.bottom + shift};
  if (state & DFCS_INACTIVE) {
    // The light copy, one pixel down and right, must be drawn first: the grey glyph then covers it
    // where they overlap, which gives the engraved look.
    RECT shadow{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
    Glyph(dc, shadow, glyph.rows, glyph.height, ClassicSysColor(COLOR_BTNHIGHLIGHT));
    Glyph(dc, box, glyph.rows, glyph.height, ClassicSysColor(COLOR_GRAYTEXT));
  } else {
    Glyph(dc, box, glyph.rows, glyph.height, ClassicSysColor(COLOR_BTNTEXT));
  }
  return TRUE;
}

}  // namespace

// Draws the outer ring, then the inner one in the rectangle the first has shrunk, then fills what
// is left. EDGE_RAISED on all sides of a 20 by 20 box at 0,0 leaves 2,2 to 18,18 for the middle.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (rect == nullptr) return FALSE;
  RECT r = *rect;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    // Monochrome takes precedence over flat and draws a single ring, even when both an outer and
    // an inner edge are asked for.
    if (outer || inner) Ring(dc, r, flags, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  } else if (flags & BF_FLAT) {
    if (outer) Ring(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    if (inner) Ring(dc, r, flags, COLOR_BTNFACE, COLOR_BTNFACE);
  } else {
    if (outer & BDR_RAISEDOUTER) Ring(dc, r, flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (outer & BDR_SUNKENOUTER) Ring(dc, r, flags, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    if (inner & BDR_RAISEDINNER) Ring(dc, r, flags, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    else if (inner & BDR_SUNKENINNER) Ring(dc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (flags & BF_MIDDLE) Fill(dc, r.left, r.top, r.right, r.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
  // Callers see the shrunken rectangle only if they ask for it; otherwise theirs stays as it was.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (rect == nullptr) return FALSE;
  switch (type) {
    case DFC_CAPTION: return GlyphButton(dc, *rect, state, CaptionGlyph(state));
    case DFC_SCROLL: return GlyphButton(dc, *rect, state, ScrollGlyph(state));
    case DFC_BUTTON:
      if (state & DFCS_BUTTONPUSH) {
        RECT r = *rect;
        return DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
      } else {
        // A check box: a sunken square, white inside, with the mark.
        int size = std::min(rect->right - rect->left, rect->bottom - rect->top);
        // The square sits at the left and is centred vertically: a rectangle 13 wide and 21 high
        // at 0,0 gives a box from 0,4 to 13,17. The bottom is set afterwards because it depends on
        // the top.
        RECT box{rect->left, rect->top + (rect->bottom - rect->top - size) / 2, rect->left + size, 0};
        box.bottom = box.top + size;
        // BF_ADJUST moves box inside the two rings, so the fill and the mark below don't paint
        // over the edge. A 13-pixel box keeps 9 pixels, leaving one around the 7-pixel mark.
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillColor(dc, box.left, box.top, box.right, box.bottom,
                  ClassicSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW));
        if (state & DFCS_CHECKED)
          Glyph(dc, box, kCheck, 7, ClassicSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        return TRUE;
      }
    default:
      return FALSE;
  }
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto context = DeviceContext::Find(dc);
  if (!context || rect == nullptr || RectEmpty(*rect)) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  POINT o = target.Origin();
  // Every other pixel of the frame is inverted, so drawing it twice removes it.
  auto invert = [&](int32_t x, int32_t y) {
    int32_t sx = x + o.x, sy = y + o.y;
    // The parity is taken from target coordinates, not from the rectangle, so the dots fall on the
    // same pixels wherever a frame starts. The mask leaves the top byte of the pixel alone.
    if (((sx + sy) & 1) == 0 && target.Visible(sx, sy)) target.Pixels().At(sx, sy) ^= 0x00FFFFFFu;
  };
  const RECT& r = *rect;
  for (int32_t x = r.left; x < r.right; ++x) {
    invert(x, r.top);
    // In a frame one pixel high the top and bottom rows coincide, and a second inversion would
    // erase the first. The side columns below skip the corners and guard a one-pixel width for the
    // same reason.
    if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
  }
  for (int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
    invert(r.left, y);
    if (r.right - 1 > r.left) invert(r.right - 1, y);
  }
  return TRUE;
}
