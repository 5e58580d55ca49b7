// Lines, outlines and filled shapes drawn with the DC's pen and brush.
#include <algorithm>

#include "gdi/Brush.h"
#include "gdi/PenStroke.h"
#include "gdi/RegionObject.h"
#include "gdi/ShapeSpans.h"
#include "gdi/SysColors.h"

using namespace platform;

namespace {

// The corners may come in either order: (10, 8, 2, 3) is turned into left 2, top 3, right 10,
// bottom 8 before it is clamped.
RECT Normalized(int left, int top, int right, int bottom) {
  return ClampRect(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

std::vector<POINT> Clamped(const POINT* points, int count) {
  std::vector<POINT> out(points, points + count);
  for (POINT& p : out) p = ClampPoint(p);
  return out;
}

// FillRect and friends also take a system colour index + 1 for a brush.
std::shared_ptr<Brush> BrushFromHandle(HBRUSH handle) {
  // Raw values 1 to kSysColorCount are read as a colour index plus one, so 1 is index 0 and 31 is
  // index 30. A brush whose own handle fell in that range could not be reached here. Zero goes to
  // the ordinary lookup.
  if (handle.raw() > 0 && handle.raw() <= static_cast<uint32_t>(kSysColorCount))
    return FindGdiObject<Brush>(GetSysColorBrush(static_cast<int>(handle.raw()) - 1));
  return FindGdiObject<Brush>(handle);
}

// The rows of a rectangle that can show; coordinates far off the surface cost nothing.
std::vector<RowSpan> RectSpans(const DrawTarget& target, const RECT& rect) {
  // Clipping comes before the loop, so the number of spans is bounded by the visible rows and not
  // by the height of the rectangle. The rectangle must be in the same coordinates as DcClipBox().
  RECT r = IntersectRects(rect, target.DcClipBox());
  std::vector<RowSpan> spans;
  for (int32_t y = r.top; y < r.bottom; ++y) spans.push_back({y, r.left, r.right});
  return spans;
}

// Rows a shape needs computed: the visible ones and a margin for its outline.
std::pair<int32_t, int32_t> RowsNeeded(const DrawTarget& target, int32_t margin) {
  // The margin keeps the cut-off of the computed rows away from the visible ones, where it could
  // pass for the shape's own edge. With a clip box of rows 0 to 100 and a pen 5 wide, the range is
  // [-6, 106).
  RECT box = target.DcClipBox();
  return {box.top - margin - 1, box.bottom + margin + 1};
}

// A convex shape: the brush inside, the pen's ring around it, each pixel once.
BOOL DrawConvex(HDC dc, const RECT& box, bool roundRect, int cornerWidth, int cornerHeight) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  const DcState& state = context->state;
  bool pen = !state.pen->IsNull();
  // Without a pen the shape is one pixel smaller to the right and bottom.
  RECT r = pen ? box : RECT{box.left, box.top, box.right - 1, box.bottom - 1};
  // A box that is empty, or became so by the one-pixel reduction, counts as drawn.
  if (RectEmpty(r)) return TRUE;
  auto rows = RowsNeeded(target, pen ? state.pen->PixelWidth() : 0);
  ConvexShape shape = roundRect ? RoundRectShape(r, cornerWidth, cornerHeight, rows) : EllipseShape(r, rows);
  if (!pen) {
    FillSpansWithBrush(target, AllRows(shape), *state.brush, state.rop2);
    return TRUE;
  }
  std::vector<RowSpan> ring, inside;
  SplitOutline(shape, state.pen->PixelWidth(), ring, inside);
  // The brush and the pen both combine with the surface through rop2, so the two span lists must
  // not overlap: under R2_XORPEN a shared pixel would be combined twice.
  FillSpansWithBrush(target, inside, *state.brush, state.rop2);
  FillSpansWithPixel(target, ring, TargetPixel(target, state.pen->color), state.rop2);
  return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  // The old position has to be read before the next statement overwrites it. When the DC is not
  // found, the caller's point is left untouched.
  if (previous != nullptr) *previous = context->state.position;
  context->state.position = ClampPoint(POINT{x, y});
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  {
    DrawTarget target(*context, true);
    if (target.Ok()) {
      PenStroke stroke(target, *context->state.pen);
      // The segment starts at the stored position, so that may only be replaced after this call.
      stroke.Segment(context->state.position, ClampPoint(POINT{x, y}));
    }
  }
  // The position moves even when the target was not Ok, and the call still succeeds; Polyline()
  // and Polygon() return FALSE in that case.
  context->state.position = ClampPoint(POINT{x, y});
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  auto context = DeviceContext::Find(dc);
  if (!context || points == nullptr || count < 2) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  PenStroke stroke(target, *context->state.pen);
  std::vector<POINT> p = Clamped(points, count);
  // The line stays open: 3 points give the segments 0-1 and 1-2. The DC's current position is
  // neither used nor moved.
  for (int i = 0; i + 1 < count; ++i) stroke.Segment(p[i], p[i + 1]);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto context = DeviceContext::Find(dc);
  if (!context || points == nullptr || count < 2) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  const DcState& state = context->state;
  std::vector<POINT> p = Clamped(points, count);
  // The fill goes first so that the outline is painted over its edge. It needs no margin for the
  // pen, because the outline comes from PenStroke and not from these rows.
  FillSpansWithBrush(target, PolygonSpans(p.data(), count, RowsNeeded(target, 0)), *state.brush, state.rop2);
  PenStroke stroke(target, *state.pen);
  // The modulo closes the figure: with 4 points the last segment runs from p[3] back to p[0].
  for (int i = 0; i < count; ++i) stroke.Segment(p[i], p[(i + 1) % count]);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  const DcState& state = context->state;
  RECT r = Normalized(left, top, right, bottom);
  if (state.pen->IsNull()) {
    // Without a pen the right and bottom edges lose a pixel, as in DrawConvex(): (0, 0, 10, 10)
    // fills columns and rows 0 to 8.
    FillSpansWithBrush(target, RectSpans(target, RECT{r.left, r.top, r.right - 1, r.bottom - 1}), *state.brush, state.rop2);
    return TRUE;
  }
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  int w = state.pen->PixelWidth();
  // A pen one pixel wide is drawn as four strokes; a wider one is built below as a frame of spans.
  if (w == 1) {
    // The fill leaves out the outline's pixels, so that rop2 is not applied to them twice. For (0,
    // 0, 10, 10) it covers 1 to 8, and the outline runs along 0 and 9.
    FillSpansWithBrush(target, RectSpans(target, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}), *state.brush, state.rop2);
    PenStroke stroke(target, *state.pen);
    POINT corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    // A rectangle one pixel high or wide is its single line.
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
      // By GDI convention a line leaves out its end point, so the last pixel is plotted
      // separately. For a 1 by 1 rectangle both corners coincide and this is its one pixel.
      PlotPixel(target, r.right - 1, r.bottom - 1, TargetPixel(target, state.pen->color), state.rop2);
      stroke.Segment(corners[0], corners[2]);
      return TRUE;
    }
    // Each segment starts at the corner where the one before it ended, so with end points left out
    // each corner is drawn once.
    for (int i = 0; i < 4; ++i) stroke.Segment(corners[i], corners[(i + 1) % 4]);
    return TRUE;
  }
  // Wide pens: a frame of the pen's width inside the rectangle.
  SpanSet frame;
  // A 20 by 20 rectangle at the origin with a pen 3 wide leaves the inside [3, 17) both ways. If
  // the pen is too wide for the rectangle, the inside turns over: a width of 5 gives left 3 and
  // right 2.
  RECT inner{r.left + w, r.top + w, r.right - w, r.bottom - w};
  RECT visible = target.DcClipBox();
  for (int32_t y = std::max(r.top, visible.top); y < std::min(r.bottom, visible.bottom); ++y) {
    // Rows above or below the inside, and all rows when no inside is left across, belong wholly to
    // the frame. The other rows get a left and a right piece.
    if (y < inner.top || y >= inner.bottom || inner.left >= inner.right) {
      frame.Add(y, r.left, r.right);
    } else {
      frame.Add(y, r.left, inner.left);
      frame.Add(y, inner.right, r.right);
    }
  }
  if (!RectEmpty(inner)) FillSpansWithBrush(target, RectSpans(target, inner), *state.brush, state.rop2);
  FillSpansWithPixel(target, frame.Spans(), TargetPixel(target, state.pen->color), state.rop2);
  return TRUE;
}

// The two zeros are placeholders: DrawConvex() reads the corner size only for a rounded rectangle.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawConvex(dc, Normalized(left, top, right, bottom), false, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return DrawConvex(dc, Normalized(left, top, right, bottom), true, width, height);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH handle) {
  auto context = DeviceContext::Find(dc);
  auto brush = BrushFromHandle(handle);
  if (!context || !brush || rect == nullptr) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  // R2_COPYPEN is passed instead of the DC's rop2, so a raster operation set on the DC has no
  // effect on this fill. An empty rectangle paints nothing and still succeeds.
  if (!RectEmpty(*rect)) FillSpansWithBrush(target, RectSpans(target, ClampRect(*rect)), *brush, R2_COPYPEN);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH handle) {
  auto context = DeviceContext::Find(dc);
  auto brush = BrushFromHandle(handle);
  if (!context || !brush || rect == nullptr) return FALSE;
  // This test stands before the target is set up, so an empty rectangle succeeds even on a DC that
  // cannot be drawn to.
  if (RectEmpty(*rect)) return TRUE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  SpanSet frame;
  const RECT r = ClampRect(*rect);
  RECT visible = target.DcClipBox();
  for (int32_t y = std::max(r.top, visible.top); y < std::min(r.bottom, visible.bottom); ++y) {
    if (y == r.top || y == r.bottom - 1) {
      frame.Add(y, r.left, r.right);
    } else {
      // In a rectangle one pixel wide both pieces are the same pixel, for example [4, 5) twice;
      // SpanSet merges them into one span.
      frame.Add(y, r.left, r.left + 1);
      frame.Add(y, r.right - 1, r.right);
    }
  }
  FillSpansWithBrush(target, frame.Spans(), *brush, R2_COPYPEN);
  return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  auto context = DeviceContext::Find(dc);
  if (!context || rect == nullptr) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  // XOR with this mask flips the three colour bytes and keeps the top byte: 0x00123456 becomes
  // 0x00EDCBA9. A second call with the same rectangle restores the pixels.
  if (!RectEmpty(*rect)) FillSpansWithPixel(target, RectSpans(target, ClampRect(*rect)), 0x00FFFFFFu, R2_XORPEN);
  return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH handle) {
  auto context = DeviceContext::Find(dc);
  auto brush = BrushFromHandle(handle);
  auto object = FindGdiObject<RegionObject>(region);
  if (!context || !brush || !object) return FALSE;
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  std::vector<RowSpan> spans;
  // Each rectangle is clipped on its own, so parts outside the visible area add nothing. The spans
  // are joined in the order the region gives them and are not merged.
  for (const RECT& r : object->region.Rects()) {
    std::vector<RowSpan> part = RectSpans(target, r);
    spans.insert(spans.end(), part.begin(), part.end());
  }
  FillSpansWithBrush(target, spans, *brush, R2_COPYPEN);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto context = DeviceContext::Find(dc);
  if (!context) return CLR_INVALID;
  DrawTarget target(*context, true);
  POINT o = context->Origin();
  // Clamping comes before the origin is added, so that extreme coordinates do not overflow the
  // sum.
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  if (!target.Ok() || !target.Visible(x + o.x, y + o.y)) return CLR_INVALID;
  uint32_t pixel = TargetPixel(target, color);
  target.Pixels().At(x + o.x, y + o.y) = pixel;
  // The colour is converted back from the pixel that was stored, so the result shows what
  // TargetPixel() made of the requested colour.
  return ColorFromPixel(pixel);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto context = DeviceContext::Find(dc);
  if (!context) return CLR_INVALID;
  // Passes false where the drawing functions pass true, as this call only reads a pixel.
  DrawTarget target(*context, false);
  POINT o = context->Origin();
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  if (!target.Ok() || !target.Visible(x + o.x, y + o.y)) return CLR_INVALID;
  return ColorFromPixel(target.Pixels().At(x + o.x, y + o.y));
}
