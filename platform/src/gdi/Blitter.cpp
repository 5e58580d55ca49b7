/*
 * Draws one rectangle onto a target, row by row, combining source, brush pattern and existing
 * pixels through a raster operation. Blit first limits and normalizes both rectangles, works out
 * which rows and columns the clip lets through, and classifies the job. Shrinking copies in
 * HALFTONE mode go to an averaging routine; the rest run through one row loop whose span callback
 * tries the cheaper cases before the general per-pixel one. Destination rectangles are in DC
 * coordinates until the target's origin is added for each span, while source rectangles are
 * already in surface pixels.
 */
#include "gdi/Blitter.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Index into a source range of n pixels for destination index i of m.
inline int32_t Nearest(int32_t i, int32_t m, int32_t n) {
  // Maps the centre of destination pixel i to the source. With m = 4 and n = 2, index 1 gives 3 *
  // 2 / 8 = 0 and index 2 gives 5 * 2 / 8 = 1, so each source pixel is used twice.
  return static_cast<int32_t>((static_cast<int64_t>(2 * i + 1) * n) / (2 * static_cast<int64_t>(m)));
}

// Both edges kept within the coordinate limit, the far one computed wide.
BlitRect Clamped(const BlitRect& r) {
  auto limit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit)); };
  int32_t x = limit(r.x), y = limit(r.y);
  return BlitRect{x, y, limit(int64_t{r.x} + r.width) - x, limit(int64_t{r.y} + r.height) - y};
}

// Makes the size positive; a negative one mirrors the image on that axis and
// covers the pixels from x + width + 1 up to x, as the blits always have.
void Normalize(BlitRect& r, bool& flipX, bool& flipY) {
  // For x = 10 and width = -3 this gives x = 8 and width = 3, covering pixels 8, 9 and 10. The
  // flags are toggled, not set, so mirroring both source and destination on an axis cancels out.
  if (r.width < 0) {
    r.x += r.width + 1;
    r.width = -r.width;
    flipX = !flipX;
  }
  if (r.height < 0) {
    r.y += r.height + 1;
    r.height = -r.height;
    flipY = !flipY;
  }
}

// The destination columns and rows (indices into the blit's rectangle) that
// the clip lets through; work outside them is skipped.
struct VisiblePart {
  std::pair<int32_t, int32_t> columns;
  std::pair<int32_t, int32_t> rows;
};

// With the clip box from 5 to 9, d.x = 2 and a width of 10, the visible columns are [3, 7). A clip
// box wholly outside yields an empty range, which Blit checks for. The differences are taken in 64
// bits so that they cannot overflow.
VisiblePart VisibleOf(const DrawTarget& target, const BlitRect& d) {
  RECT box = target.DcClipBox();
  auto clampRange = [](int64_t from, int64_t to, int32_t size) {
    return std::pair<int32_t, int32_t>{static_cast<int32_t>(std::clamp<int64_t>(from, 0, size)),
                                       static_cast<int32_t>(std::clamp<int64_t>(to, 0, size))};
  };
  return VisiblePart{clampRange(int64_t{box.left} - d.x, int64_t{box.right} - d.x, d.width),
                     clampRange(int64_t{box.top} - d.y, int64_t{box.bottom} - d.y, d.height)};
}

// The source range [first, last) behind destination index i of m when n
// source pixels map onto m: the whole box when shrinking, the nearest pixel
// when enlarging.
std::pair<int32_t, int32_t> SourceRange(int32_t i, int32_t m, int32_t n) {
  if (n <= m) {
    int32_t k = Nearest(i, m, n);
    return {k, k + 1};
  }
  // Neighbouring ranges meet without gap or overlap: 8 source pixels onto 3 give [0, 2), [2, 5)
  // and [5, 8).
  auto first = static_cast<int32_t>(static_cast<int64_t>(i) * n / m);
  auto last = static_cast<int32_t>(static_cast<int64_t>(i + 1) * n / m);
  return {first, std::max(last, first + 1)};
}

// HALFTONE stretching of a shrinking copy: each destination pixel is the
// average of the source pixels it covers.
void HalftoneCopy(DrawTarget& target, const BlitRect& d, const BlitSource& source, const BlitRect& s,
                  const VisiblePart& visible) {
  POINT o = target.Origin();
  std::vector<uint32_t> scratch(static_cast<size_t>(source.width));
  int32_t firstColumn = visible.columns.first;
  std::vector<std::pair<int32_t, int32_t>> columns(static_cast<size_t>(visible.columns.second - firstColumn));
  for (int32_t ix = firstColumn; ix < visible.columns.second; ++ix) {
    auto [first, last] = SourceRange(ix, d.width, s.width);
    // Clamping to the source's width leaves an empty range for columns wholly outside it, so they
    // add nothing to the sums.
    columns[static_cast<size_t>(ix - firstColumn)] = {std::clamp(s.x + first, 0, source.width),
                                                      std::clamp(s.x + last, 0, source.width)};
  }
  // Four values per visible column: the sums of the low, middle and high colour bytes, then the
  // number of pixels added.
  std::vector<uint64_t> sums(columns.size() * 4);
  for (int32_t i = visible.rows.first; i < visible.rows.second; ++i) {
    std::fill(sums.begin(), sums.end(), 0);
    auto [first, last] = SourceRange(i, d.height, s.height);
    for (int32_t j = s.y + first; j < s.y + last; ++j) {
      if (j < 0 || j >= source.height) continue;
      const uint32_t* row = source.row(j, scratch.data());
      if (row == nullptr) continue;
      for (size_t ix = 0; ix < columns.size(); ++ix) {
        uint64_t* sum = &sums[ix * 4];
        for (int32_t sx = columns[ix].first; sx < columns[ix].second; ++sx) {
          uint32_t p = row[sx];
          sum[0] += p & 0xFF;
          sum[1] += (p >> 8) & 0xFF;
          sum[2] += (p >> 16) & 0xFF;
          ++sum[3];
        }
      }
    }
    target.ForSpan(d.y + i + o.y, d.x + o.x, d.x + d.width + o.x, [&](uint32_t* row, int32_t a, int32_t b) {
      for (int32_t x = a; x < b; ++x) {
        // The callback's x is a surface coordinate, while sums begins at the first visible column;
        // hence the three subtractions.
        const uint64_t* sum = &sums[static_cast<size_t>(x - o.x - d.x - firstColumn) * 4];
        // No source pixel lay behind this one, so the destination keeps its value and the division
        // by zero is avoided.
        if (sum[3] == 0) continue;
        // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3
        // instead of 2.
        uint64_t n = sum[3], half = n / 2;
        row[x] = static_cast<uint32_t>(((sum[2] + half) / n) << 16 | ((sum[1] + half) / n) << 8 | ((sum[0] + half) / n));
      }
    });
  }
}

}  // namespace

BlitSource SurfaceSource(Surface& surface, bool monochrome, bool sameSurface) {
  BlitSource source;
  source.width = surface.Width();
  source.height = surface.Height();
  source.monochrome = monochrome;
  source.sameSurface = sameSurface;
  Surface* s = &surface;
  // Surface rows are already 32-bit, so scratch is not needed. The lambda holds a pointer to the
  // surface, which must outlive the returned source.
  source.row = [s](int32_t y, uint32_t*) -> const uint32_t* { return s->Row(y); };
  return source;
}

void Blit(DrawTarget& target, BlitRect d, const BlitSource* source, BlitRect s, DWORD rop) {
  for (BlitRect* r : {&d, &s}) *r = Clamped(*r);
  bool flipX = false, flipY = false;
  Normalize(d, flipX, flipY);
  Normalize(s, flipX, flipY);
  if (d.width == 0 || d.height == 0) return;
  bool useSource = RopUsesSource(rop) && source != nullptr;
  // An operation that needs a source draws nothing if there is none or its rectangle is empty;
  // this also keeps zero sizes out of the mapping.
  if (RopUsesSource(rop) && (source == nullptr || s.width == 0 || s.height == 0)) return;
  uint8_t index = RopIndex(rop);
  const DcState& state = target.Dc().state;
  bool usePattern = RopUsesPattern(rop);
  const Brush* brush = state.brush.get();
  if (usePattern && (brush == nullptr || brush->IsNull())) {
    // A null brush has no pattern to paint with.
    return;
  }
  BrushColors colors = ColorsOf(state);
  // Makes Brush::Sample paint the gaps of a hatch in the background colour whatever the DC's
  // background mode, so the general loop can ignore its result.
  colors.opaque = true;
  uint32_t solidPattern = usePattern && brush->IsSolid() ? TargetPixel(target, brush->Color()) : 0;
  bool solid = usePattern && brush->IsSolid();
  uint32_t bkPixel = PixelFromColor(state.backgroundColor);
  uint32_t textPixel = PixelFromColor(state.textColor);
  // Colour conversion applies only when exactly one side is monochrome; two monochrome sides
  // exchange their pixels unchanged.
  bool monoIn = useSource && source->monochrome && !target.Monochrome();
  bool monoOut = useSource && !source->monochrome && target.Monochrome();
  bool stretched = useSource && (s.width != d.width || s.height != d.height);
  bool straightCopy = useSource && index == RopIndex(SRCCOPY) && !stretched && !flipX && !flipY && !monoIn && !monoOut;

  // Same-size, unmirrored colour blits with a solid or no pattern.
  bool unscaledPlain = useSource && !stretched && !flipX && !flipY && !monoIn && !monoOut && (!usePattern || solid);
  // Also true for straight copies, but the row callback tests those first, so its mapped branch
  // sees only stretched or mirrored ones.
  bool mappedCopy = useSource && index == RopIndex(SRCCOPY) && !monoIn && !monoOut;
  VisiblePart visible = VisibleOf(target, d);
  if (visible.columns.first >= visible.columns.second || visible.rows.first >= visible.rows.second) return;
  // Averaging needs at least one shrinking axis and no mirroring; other stretches use the nearest
  // pixel.
  if (mappedCopy && state.stretchMode == HALFTONE && stretched && !flipX && !flipY &&
      (s.width > d.width || s.height > d.height)) {
    HalftoneCopy(target, d, *source, s, visible);
    return;
  }
  POINT o = target.Origin();
  // The source column of each visible destination column, -1 outside the source.
  std::vector<int32_t> columns;
  if (useSource && !straightCopy && !unscaledPlain) {
    columns.resize(static_cast<size_t>(visible.columns.second - visible.columns.first));
    for (int32_t ix = visible.columns.first; ix < visible.columns.second; ++ix) {
      int32_t jx = stretched ? Nearest(ix, d.width, s.width) : ix;
      // Mirroring counts back from the last source column: with s.x = 10 and s.width = 4, index 0
      // reads column 13 and index 3 reads column 10.
      int32_t sx = s.x + (flipX ? s.width - 1 - jx : jx);
      columns[static_cast<size_t>(ix - visible.columns.first)] = sx < 0 || sx >= source->width ? -1 : sx;
    }
  }
  std::vector<uint32_t> scratch(useSource ? static_cast<size_t>(source->width) : 0);
  std::vector<uint32_t> copy;
  // Overlapping copies on one surface go bottom-up when moving down.
  bool reverse = useSource && source->sameSurface && d.y + o.y > s.y;
  for (int32_t k = visible.rows.first; k < visible.rows.second; ++k) {
    // Reversal stays within the visible rows: for [2, 5) the order is 4, 3, 2, so that a downward
    // move reads source rows before it overwrites them.
    int32_t i = reverse ? visible.rows.second - 1 - (k - visible.rows.first) : k;
    int32_t y = d.y + i;
    const uint32_t* srcRow = nullptr;
    if (useSource) {
      int32_t j = stretched ? Nearest(i, d.height, s.height) : i;
      int32_t sy = s.y + (flipY ? s.height - 1 - j : j);
      // Destination rows that map outside the source are left untouched, not blackened.
      if (sy < 0 || sy >= source->height) continue;
      srcRow = source->row(sy, scratch.data());
      if (srcRow == nullptr) continue;
      if (source->sameSurface) {
        // The row being written may be the one being read, so pixels are taken from a copy that
        // the writes cannot alter.
        copy.assign(srcRow, srcRow + source->width);
        srcRow = copy.data();
      }
    }
    target.ForSpan(y + o.y, d.x + o.x, d.x + d.width + o.x, [&](uint32_t* row, int32_t a, int32_t b) {
      if (straightCopy) {
        // Trims the span to the source's width. With o.x = 0, d.x = 100, s.x = -2 and a span of
        // [100, 110), sa is -2 and ca is 0, so copying starts at destination pixel 102.
        int32_t sa = s.x + (a - o.x - d.x), sb = sa + (b - a);
        int32_t ca = std::max(sa, 0), cb = std::min(sb, source->width);
        if (ca < cb) std::memmove(row + a + (ca - sa), srcRow + ca, 4 * static_cast<size_t>(cb - ca));
        return;
      }
      if (!useSource && solid && index == RopIndex(PATCOPY)) {
        FillPixels(row + a, b - a, solidPattern);
        return;
      }
      if (unscaledPlain) {
        // The distance from a surface column to its source column; the limits below keep x + shift
        // within [0, source->width).
        int32_t shift = s.x - o.x - d.x;
        int32_t ca = std::max(a, -shift), cb = std::min(b, source->width - shift);
        for (int32_t x = ca; x < cb; ++x) row[x] = EvaluateRop3(index, solidPattern, srcRow[x + shift], row[x]);
        return;
      }
      if (mappedCopy) {
        // Entry 0 of columns stands for the first visible column, so the pointer is moved on to
        // the entry for a.
        const int32_t* map = columns.data() + (a - o.x - d.x - visible.columns.first);
        for (int32_t x = a; x < b; ++x, ++map)
          if (*map >= 0) row[x] = srcRow[*map];
        return;
      }
      // Pattern positions are measured from the brush origin in DC coordinates, not from the
      // rectangle, so adjoining fills continue the same pattern.
      int32_t py = y - state.brushOrigin.y;
      for (int32_t x = a; x < b; ++x) {
        uint32_t sp = 0;
        if (useSource) {
          int32_t sx = columns[static_cast<size_t>(x - o.x - d.x - visible.columns.first)];
          if (sx < 0) continue;
          sp = srcRow[sx];
          // In a monochrome source, black takes the target DC's text colour and any other value
          // its background colour.
          if (monoIn) sp = (sp & 0xFFFFFFu) != 0 ? bkPixel : textPixel;
          else if (monoOut) sp = (sp & 0xFFFFFFu) == source->backgroundPixel ? 0xFFFFFFu : 0;
        }
        uint32_t pp = solidPattern;
        if (usePattern && !solid) brush->Sample(x - o.x - state.brushOrigin.x, py, colors, pp);
        row[x] = EvaluateRop3(index, pp, sp, row[x]);
      }
    });
  }
}

}  // namespace platform
