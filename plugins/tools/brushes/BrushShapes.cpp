/*
 * Fills a caller's buffer with a round or rectangular coverage mask. Each pixel centre is measured
 * from the buffer's centre, turned back into the brush's own axes and reduced to a normalised
 * distance, which the falloff converts to a shape value. Opacity scales that value as it is
 * stored, and density dropout runs last over the finished mask.
 */
#include "plugins/tools/brushes/BrushShapes.h"

#include <algorithm>
#include <cmath>

#include "plugins/tools/brushes/BrushTip.h"

namespace {

struct TipValues {
  int32_t tw, th;
  double opacity, density, hardness;
  double c, s;
  uint32_t opa;
};

TipValues ReadTip(const ParamValue* params) {
  TipValues t;
  t.tw = BrushDimension(params[kBrushWidth]);
  t.th = BrushDimension(params[kBrushHeight]);
  t.opacity = BrushFraction(params[kBrushOpacity]);
  t.density = BrushFraction(params[kBrushDensity]);
  t.hardness = BrushFraction(params[kBrushHardness]);
  // The negative angle undoes the brush's rotation. At 90 degrees a pixel 5 below the centre gets
  // u = 5, w = 0, so it is tested against the width.
  const double a = -BrushRotation(params[kBrushRotation]) * 0.017453294444444444;
  t.c = std::cos(a);
  t.s = std::sin(a);
  t.opa = static_cast<uint32_t>(t.opacity * 65535);
  return t;
}

void Put(uint16_t* pixels, int64_t index, uint32_t value, uint32_t opa) {
  uint16_t* p = pixels + index * 4;
  p[0] = p[1] = p[2] = 0;
  // Opacity 0.5 gives opa 32767, so a full shape value of 65535 is stored as 32767.
  p[3] = static_cast<uint16_t>(uint64_t{value} * opa / 65535);
}

void Finish(uint16_t* pixels, int32_t width, int32_t height, double density) {
  const SIZE size{width, height};
  ApplyDensityDropout(pixels, &size, density);
}

}  // namespace

uint32_t BrushFalloff(double m, double hardness) {
  if (m > 1) return 0;
  // Hardness 1 has to leave here, because the exponent below would divide by zero.
  if (hardness >= 1) return m < 1 ? 65535 : 0;
  // Hardness 0 falls linearly, so m = 0.5 gives 32767; hardness 0.5 squares m and gives 49151.
  return static_cast<uint32_t>((1 - std::pow(m, 1 / (1 - hardness))) * 65535);
}

void GenerateRoundTip(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) {
  if (pixels == nullptr || width < 1 || height < 1) return;
  const TipValues t = ReadTip(params);
  // The circle is drawn unturned only into a buffer of its own size.
  if (t.tw == t.th && width == t.tw && height == t.tw) {
    const double r = t.tw * 0.5;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const double dx = (x + 0.5) - r, dy = (y + 0.5) - r;
        const double m = std::sqrt(dx * dx + dy * dy) / r;
        uint32_t v = 0;
        if (m <= 1) v = t.hardness >= 1 ? 65535 : BrushFalloff(m, t.hardness);
        Put(pixels, int64_t{y} * width + x, v, t.opa);
      }
    }
    Finish(pixels, width, height, t.density);
    return;
  }
  const double ra = t.tw * 0.5, rb = t.th * 0.5, cw = width * 0.5, ch = height * 0.5;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const double xx = (x + 0.5) - cw, yy = (y + 0.5) - ch;
      const double u = xx * t.c - yy * t.s, w = xx * t.s + yy * t.c;
      const double d = std::sqrt(u * u + w * w);
      uint32_t v = 65535;
      // The centre of an odd-sized tip has d = 0, which would make the division by a below 0 / 0;
      // it takes full coverage instead.
      if (d > 0.0001) {
        const double a = u * u / (ra * ra) + w * w / (rb * rb);
        // The root is the distance from the centre to the ellipse's edge along this pixel's ray.
        // With ra = 20 and rb = 10, u = 10, w = 0 gives a = 0.25, an edge at 20 and m = 0.5.
        const double m = d / std::sqrt(u * u / a + w * w / a);
        v = 0;
        if (m <= 1) v = t.hardness >= 1 ? 65535 : BrushFalloff(m, t.hardness);
      }
      Put(pixels, int64_t{y} * width + x, v, t.opa);
    }
  }
  Finish(pixels, width, height, t.density);
}

void GenerateRectangleTip(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) {
  if (pixels == nullptr || width < 1 || height < 1) return;
  const TipValues t = ReadTip(params);
  const double hw = t.tw * 0.5, hh = t.th * 0.5, cw = width * 0.5, ch = height * 0.5;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const double xx = (x + 0.5) - cw, yy = (y + 0.5) - ch;
      const double u = xx * t.c - yy * t.s, w = xx * t.s + yy * t.c;
      uint32_t v = 0;
      if (u >= -hw && u <= hw && w >= -hh && w <= hh) {
        // The nearer edge decides, so equal values form nested rectangles: three quarters of the
        // way across and a quarter down gives m = 0.75.
        const double m = std::max(1 - (hw - std::fabs(u)) / hw, 1 - (hh - std::fabs(w)) / hh);
        v = BrushFalloff(m, t.hardness);
      }
      Put(pixels, int64_t{y} * width + x, v, t.opa);
    }
  }
  Finish(pixels, width, height, t.density);
}
