/*
 * Turns one character of the font in a device context into path segments or a pixel block, then
 * moves the caller's pen past it. Both routes ask GDI twice, first for the size and then for the
 * data. GlyphToPath passes the outline to OutlineToPath, while the two bitmap functions share
 * RenderGlyph, which passes its buffer to BitmapToBlock. The pen places the glyph before it is
 * advanced, so calls for successive characters lay out a line. The two routes use different pen
 * units, so one pen cannot serve both.
 */
#include "plugins/tools/text/GlyphConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "plugins/tools/ToolFixed.h"

namespace {

// Both codes are positive, so FAILED does not recognise them. Callers have to compare with the
// value, as RenderGlyph does.
constexpr HRESULT kOutOfMemory = 0x20002;
constexpr HRESULT kFailed = 0x40002;
constexpr uint32_t kSpace = 32;

MAT2 Matrix(int16_t whole, uint16_t fraction) {
  MAT2 m{};
  m.eM11 = {fraction, whole};
  m.eM22 = {fraction, whole};
  return m;
}

// 0x1000 of 65536 is 1/16, so an em of 2048 pixels yields an outline 128 units high. Transform's
// divisor of 512 depends on this scale.
const MAT2 kOutlineMatrix = Matrix(0, 0x1000);
const MAT2 kUnitMatrix = Matrix(1, 0);

// The buffer is plain bytes, so memcpy avoids misaligned reads. A FIXED stores its fraction first,
// so on little-endian Windows its four bytes read as one 16.16 number.
int32_t ReadI32(const uint8_t* at) {
  int32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

uint32_t ReadU32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

uint16_t ReadU16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

class OutlineWalk {
 public:
  OutlineWalk(IHostServices* services, PathHandle* path, const int32_t pen[2], int32_t h)
      : services_(services), path_(path), pen_{pen[0], pen[1]}, h_(h) {}

  // Converts 16.16 outline units to 18.14 path units. A full em is 128 * 65536 = 8388608; times h
  // / 512 that is 16384 * h, which is h pixels with 14 fraction bits. The sum is formed in double
  // and limited to 32 bits only at the end.
  POINT Transform(const uint8_t* at) const {
    const double fx = ReadI32(at), fy = ReadI32(at + 4);
    return {ClampToInt32(static_cast<double>(pen_[0]) + std::trunc(fx * h_ / 512)),
            ClampToInt32(static_cast<double>(pen_[1]) + std::trunc(fy * h_ / 512))};
  }
  void Line(const POINT& a, const POINT& b) { services_->AddLine(path_, &a, &b); }
  // Raises a quadratic curve to the cubic the host takes: each inner point lies two thirds of the
  // way from an end to the control point. With 0, 30 and 60 they are 20 and 40. The sums use 64
  // bits because three coordinates can exceed 32.
  void Curve(const POINT& a, const POINT& c, const POINT& e) {
    const POINT c1{ClampToInt32((int64_t{a.x} + 2 * int64_t{c.x}) / 3), ClampToInt32((int64_t{a.y} + 2 * int64_t{c.y}) / 3)};
    const POINT c2{ClampToInt32((int64_t{e.x} + 2 * int64_t{c.x}) / 3), ClampToInt32((int64_t{e.y} + 2 * int64_t{c.y}) / 3)};
    services_->AddBezier(path_, &a, &c1, &c2, &e);
  }

 private:
  IHostServices* services_;
  PathHandle* path_;
  int64_t pen_[2];
  int32_t h_;
};

// The metrics must be those of the unscaled 2048 pixel em. A cell of 1024 at h = 20 gives 1024 * 8
// * 20 = 163840, which is 10 pixels in 18.14.
void Advance(int32_t pen[2], const GLYPHMETRICS& metrics, int32_t h) {
  pen[0] = ClampToInt32(int64_t{pen[0]} + ((int64_t{metrics.gmCellIncX} << 14) / 2048) * h);
  pen[1] = ClampToInt32(int64_t{pen[1]} + ((int64_t{metrics.gmCellIncY} << 14) / 2048) * h);
}

HRESULT RenderGlyph(IDrawSurface* surface, int32_t pen[2], HDC dc, uint32_t code, bool gray) {
  const UINT format = gray ? GGO_GRAY8_BITMAP : GGO_BITMAP;
  GLYPHMETRICS metrics{};
  DWORD n = GetGlyphOutlineA(dc, code, format, &metrics, 0, nullptr, &kUnitMatrix);
  // A glyph without bitmap data (a space) only advances the pen.
  if (n != GDI_ERROR && n != 0) {
    // The buffer grows to the full box if GDI asks for less, so BitmapToBlock finds a byte for
    // each row. The cap keeps n positive in the signed test below.
    const uint64_t rows = uint64_t{metrics.gmBlackBoxY} * GlyphRowStride(metrics.gmBlackBoxX, gray);
    if (rows > n) n = static_cast<DWORD>(std::min<uint64_t>(rows, 0x7FFFFFFF));
  }
  if (n != GDI_ERROR && static_cast<int32_t>(n) > 0) {
    // Cleared first: the second call may write fewer rows than the box has.
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[n]());
    if (!bits) return kOutOfMemory;
    if (GetGlyphOutlineA(dc, code, format, &metrics, n, bits.get(), &kUnitMatrix) == GDI_ERROR) {
      if (code == kSpace) {
        pen[0] += metrics.gmCellIncX;
        pen[1] += metrics.gmCellIncY;
      }
      return kFailed;
    }
    const HRESULT drawn = BitmapToBlock(surface, bits.get(), n, metrics, pen, gray);
    // Both tests are needed, since kFailed is not a failure to the macro.
    if (FAILED(drawn) || drawn == kFailed) return drawn;
  }
  pen[0] += metrics.gmCellIncX;
  pen[1] += metrics.gmCellIncY;
  return S_OK;
}

}  // namespace

HRESULT OutlineToPath(IHostServices* services, PathHandle* path, const uint8_t* outline, size_t n,
                      const int32_t pen[2], int32_t h) {
  if (services == nullptr || outline == nullptr) return E_INVALIDARG;
  OutlineWalk walk(services, path, pen, h);
  constexpr size_t kHeader = 16, kCurveHeader = 4, kPoint = 8;
  for (size_t at = 0; at + kHeader <= n;) {
    const uint32_t cb = ReadU32(outline + at);
    // A length below the header's would never move the walk forward, and one beyond the remaining
    // bytes would read past the buffer.
    if (cb < kHeader || cb > n - at) break;
    const uint8_t* polygon = outline + at;
    const POINT start = walk.Transform(polygon + 8);
    POINT current = start;
    for (size_t c = kHeader; c + kCurveHeader <= cb;) {
      const uint16_t type = ReadU16(polygon + c);
      const uint16_t count = ReadU16(polygon + c + 2);
      const uint8_t* points = polygon + c + kCurveHeader;
      if (size_t{count} * kPoint > cb - c - kCurveHeader) break;
      if (type == 1) {
        for (uint16_t i = 0; i < count; ++i) {
          const POINT p = walk.Transform(points + i * kPoint);
          walk.Line(current, p);
          current = p;
        }
      } else if (type == 2) {
        // The first point is only a control point; each later one completes a curve. Between two
        // controls the end is their midpoint, and the last point is a real end. From 0 with points
        // 10, 30, 40 the curves are 0-10-20 and 20-30-40.
        POINT a = current;
        for (uint16_t i = 0; i < count; ++i) {
          const POINT p = walk.Transform(points + i * kPoint);
          if (i == 0) {
            a = current;
            current = p;
            continue;
          }
          const POINT control = current;
          const POINT end = i < count - 1 ? POINT{static_cast<LONG>((int64_t{control.x} + p.x) / 2),
                                                  static_cast<LONG>((int64_t{control.y} + p.y) / 2)}
                                          : p;
          walk.Curve(a, control, end);
          a = end;
          current = p;
        }
      }
      // Records of other types are stepped over by their length, drawing nothing.
      c += kCurveHeader + size_t{count} * kPoint;
    }
    // The contour is closed even when a broken record ended the inner loop early.
    walk.Line(current, start);
    at += cb;
  }
  return S_OK;
}

// Rows are padded to four bytes: a width of 10 takes 12 bytes in gray and 4 in mono.
uint32_t GlyphRowStride(uint32_t width, bool gray) {
  return gray ? ((width + 3) & ~3u) : ((((width + 7) >> 3) + 3) & ~3u);
}

HRESULT BitmapToBlock(IDrawSurface* surface, const uint8_t* bits, size_t n, const GLYPHMETRICS& metrics,
                      const int32_t pen[2], bool gray) {
  const uint32_t width = metrics.gmBlackBoxX, height = metrics.gmBlackBoxY;
  if (width == 0 || height == 0) return S_OK;
  const uint32_t stride = GlyphRowStride(width, gray);
  std::vector<uint16_t> pixels;
  try {
    pixels.assign(size_t{width} * height * 4, 0);
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  for (uint32_t r = 0; r < height; ++r) {
    // GDI's first row is the top one, while the block stores the bottom row first.
    uint16_t* row = &pixels[size_t{height - 1 - r} * width * 4];
    for (uint32_t i = 0; i < width; ++i) {
      const size_t at = size_t{r} * stride + (gray ? i : i / 8);
      if (at >= n) continue;
      // Gray levels 0 to 64 become 0 to 65280, and a set bit becomes 65535. Mono pixels run from
      // the high bit down. Only the fourth channel is written; the colours stay 0.
      const uint32_t coverage = gray ? std::min<uint32_t>(bits[at], 64) * 1020 : ((bits[at] >> (7 - i % 8)) & 1) * 65535;
      row[i * 4 + 3] = static_cast<uint16_t>(coverage);
    }
  }
  FilterBlock block;
  block.area.left = pen[0] + metrics.gmptGlyphOrigin.x;
  block.area.right = block.area.left + static_cast<LONG>(width);
  // Here y grows upwards, so bottom holds the upper edge: with the pen at 0, an origin of 10 and a
  // height of 12, bottom is 10 and top is -2.
  block.area.bottom = pen[1] + metrics.gmptGlyphOrigin.y;
  block.area.top = block.area.bottom - static_cast<LONG>(height);
  block.kind = kBlockPixels64;
  block.pixels = pixels.data();
  surface->FillArea(&block);
  return S_OK;
}

HRESULT GlyphToPath(IDrawSurface* surface, PathHandle path, int32_t pen[2], HDC dc, uint32_t code, int32_t h) {
  if (surface == nullptr || pen == nullptr) return E_INVALIDARG;
  GLYPHMETRICS metrics{};
  const DWORD n = GetGlyphOutlineA(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &kOutlineMatrix);
  if (n != GDI_ERROR && static_cast<int32_t>(n) > 0) {
    std::unique_ptr<uint8_t[]> outline(new (std::nothrow) uint8_t[n]());
    if (!outline) return kOutOfMemory;
    if (GetGlyphOutlineA(dc, code, GGO_NATIVE, &metrics, n, outline.get(), &kOutlineMatrix) == GDI_ERROR) {
      if (code == kSpace) {
        GetGlyphOutlineA(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &kUnitMatrix);
        Advance(pen, metrics, h);
      }
      return kFailed;
    }
    OutlineToPath(surface, &path, outline.get(), n, pen, h);
  }
  // The metrics are fetched again because those of the outline call were scaled by 1/16.
  GetGlyphOutlineA(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &kUnitMatrix);
  Advance(pen, metrics, h);
  return S_OK;
}

HRESULT RenderGlyphMono(IDrawSurface* surface, int32_t pen[2], HDC dc, uint32_t code) {
  if (surface == nullptr || pen == nullptr) return E_INVALIDARG;
  return RenderGlyph(surface, pen, dc, code, false);
}

HRESULT RenderGlyphGray(IDrawSurface* surface, int32_t pen[2], HDC dc, uint32_t code) {
  if (surface == nullptr || pen == nullptr) return E_INVALIDARG;
  return RenderGlyph(surface, pen, dc, code, true);
}
