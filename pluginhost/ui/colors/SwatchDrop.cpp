/*
 * Widens both colours to 16-bit channels, combines them by the menu command and builds the result
 * from the outcome. On false the caller's result is left untouched.
 */
#include "pluginhost/ui/colors/SwatchDrop.h"

#include <algorithm>

#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/SpanCompositor.h"

namespace {

constexpr uint32_t kMax16 = 0xFFFF;
constexpr uint32_t kRgba16Format = 9;
constexpr uint16_t kHalfOpacity = 0x8000;
constexpr int kAlpha = 3;

void Wide(const ColorValue& color, uint16_t channels[4]) {
  ColorValue wide;
  color.To64(wide, ColorType::Rgba16);
  wide.Channels64(channels);
}

// One pixel of the layer blend at half opacity, the way layers mix.
bool BlendOnePixel(uint16_t destination[4], const uint16_t source[4]) {
  BlendDesc desc;
  desc.mode = kBlendNormal;
  desc.opacity16 = kHalfOpacity;
  desc.opacity8 = kHalfOpacity >> 8;
  SpanCompositor compositor;
  if (compositor.Setup(kRgba16Format, kSpanFlags64, &desc, 0, 0, 0, 0) != kStatusOk || !compositor.blend) {
    return false;
  }
  compositor.n = 1;
  compositor.blend(compositor, destination, source);
  return true;
}

}  // namespace

bool CombineDroppedColor(uint32_t command, const ColorValue& shown, const ColorValue& dropped, ColorValue* result) {
  uint16_t s[4];
  uint16_t p[4];
  Wide(shown, s);
  Wide(dropped, p);
  // Starting from the dropped colour makes Replace complete already and gives the three arithmetic
  // commands the dropped alpha.
  uint16_t r[4] = {p[0], p[1], p[2], p[kAlpha]};
  switch (command) {
    case kDropReplace:
      break;
    case kDropAdd:
      // The sum is formed wider than 16 bits and then capped: 0xC000 + 0x8000 gives 0xFFFF.
      for (int i = 0; i < kAlpha; ++i) r[i] = static_cast<uint16_t>(std::min<uint32_t>(s[i] + p[i], kMax16));
      break;
    case kDropSubtract:
      for (int i = 0; i < kAlpha; ++i) r[i] = static_cast<uint16_t>(s[i] > p[i] ? s[i] - p[i] : 0);
      break;
    case kDropMultiply:
      // Full scale counts as one: 0x8000 times 0x8000 gives 0x4000, and 0xFFFF leaves the other
      // channel unchanged.
      for (int i = 0; i < kAlpha; ++i) r[i] = static_cast<uint16_t>(uint32_t{s[i]} * p[i] / kMax16);
      break;
    case kDropAlphaBlend:
      // The blend writes over its destination, so the shown colour goes there first.
      std::copy(s, s + 4, r);
      if (!BlendOnePixel(r, p)) return false;
      break;
    default:
      return false;
  }
  *result = ColorValue::From64(r, ColorType::Rgba16);
  return true;
}
