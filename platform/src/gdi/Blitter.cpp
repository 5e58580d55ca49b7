#include "gdi/Blitter.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Index into a source range of n pixels for destination index i of m.
inline int32_t Nearest(int32_t i, int32_t m, int32_t n) {
  return static_cast<int32_t>((static_cast<int64_t>(2 * i + 1) * n) / (2 * static_cast<int64_t>(m)));
}

// Makes the size positive; a negative one mirrors the image on that axis and
// covers the pixels from x + width + 1 up to x, as the blits always have.
void Normalize(BlitRect& r, bool& flipX, bool& flipY) {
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

}  // namespace

BlitSource SurfaceSource(Surface& surface, bool monochrome, bool sameSurface) {
  BlitSource source;
  source.width = surface.Width();
  source.height = surface.Height();
  source.monochrome = monochrome;
  source.sameSurface = sameSurface;
  Surface* s = &surface;
  source.row = [s](int32_t y, uint32_t*) -> const uint32_t* { return s->Row(y); };
  return source;
}

void Blit(DrawTarget& target, BlitRect d, const BlitSource* source, BlitRect s, DWORD rop) {
  bool flipX = false, flipY = false;
  Normalize(d, flipX, flipY);
  Normalize(s, flipX, flipY);
  if (d.width == 0 || d.height == 0) return;
  bool useSource = RopUsesSource(rop) && source != nullptr;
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
  colors.opaque = true;
  uint32_t solidPattern = usePattern && brush->IsSolid() ? TargetPixel(target, brush->Color()) : 0;
  bool solid = usePattern && brush->IsSolid();
  uint32_t bkPixel = PixelFromColor(state.backgroundColor);
  uint32_t textPixel = PixelFromColor(state.textColor);
  bool monoIn = useSource && source->monochrome && !target.Monochrome();
  bool monoOut = useSource && !source->monochrome && target.Monochrome();
  bool stretched = useSource && (s.width != d.width || s.height != d.height);
  bool straightCopy = useSource && index == RopIndex(SRCCOPY) && !stretched && !flipX && !flipY && !monoIn && !monoOut;

  POINT o = target.Origin();
  std::vector<uint32_t> scratch(useSource ? static_cast<size_t>(source->width) : 0);
  std::vector<uint32_t> copy;
  // Overlapping copies on one surface go bottom-up when moving down.
  bool reverse = useSource && source->sameSurface && d.y + o.y > s.y;
  for (int32_t k = 0; k < d.height; ++k) {
    int32_t i = reverse ? d.height - 1 - k : k;
    int32_t y = d.y + i;
    const uint32_t* srcRow = nullptr;
    if (useSource) {
      int32_t j = stretched ? Nearest(i, d.height, s.height) : i;
      int32_t sy = s.y + (flipY ? s.height - 1 - j : j);
      if (sy < 0 || sy >= source->height) continue;
      srcRow = source->row(sy, scratch.data());
      if (srcRow == nullptr) continue;
      if (source->sameSurface) {
        copy.assign(srcRow, srcRow + source->width);
        srcRow = copy.data();
      }
    }
    target.ForSpan(y + o.y, d.x + o.x, d.x + d.width + o.x, [&](uint32_t* row, int32_t a, int32_t b) {
      if (straightCopy) {
        int32_t sa = s.x + (a - o.x - d.x), sb = sa + (b - a);
        int32_t ca = std::max(sa, 0), cb = std::min(sb, source->width);
        if (ca < cb) std::memmove(row + a + (ca - sa), srcRow + ca, 4 * static_cast<size_t>(cb - ca));
        return;
      }
      if (!useSource && solid && index == RopIndex(PATCOPY)) {
        std::fill(row + a, row + b, solidPattern);
        return;
      }
      int32_t py = y - state.brushOrigin.y;
      for (int32_t x = a; x < b; ++x) {
        uint32_t sp = 0;
        if (useSource) {
          int32_t ix = x - o.x - d.x;
          int32_t jx = stretched ? Nearest(ix, d.width, s.width) : ix;
          int32_t sx = s.x + (flipX ? s.width - 1 - jx : jx);
          if (sx < 0 || sx >= source->width) continue;
          sp = srcRow[sx];
          if (monoIn) sp = (sp & 0xFFFFFFu) != 0 ? bkPixel : textPixel;
          else if (monoOut) sp = (sp & 0xFFFFFFu) == source->backgroundPixel ? 0xFFFFFFu : 0;
        }
        uint32_t pp = solidPattern;
        if (usePattern && !solid) brush->Sample(x - o.x - state.brushOrigin.x, py, colors, pp);
        row[x] = ApplyRop3(index, pp, sp, row[x]);
      }
    });
  }
}

}  // namespace platform
