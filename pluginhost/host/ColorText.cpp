/*
 * Turns a colour into text with the help of a table: the model selects the format string, the
 * colour type and the order of the channels, and the style selects how each 16-bit channel is
 * printed. The colour is converted once to the model's type, then its channels are formatted one
 * by one and placed in the string.
 */
#include "pluginhost/host/ColorText.h"

#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"

namespace {

constexpr uint32_t kDecimal = NF_COLOR16;
constexpr uint32_t kHex = NF_INPUT_HEX | NF_HEX;
constexpr uint32_t kPercent = NF_INPUT_DECIMAL | NF_PERCENT;

struct ModelText {
  const char* format;
  ColorType tag;
  // Channel indices of the 16-bit colour, in the order the text names them.
  int channels[4];
  int count;
};

// BGRA for the RGB models, LSHA for the HSL ones.
constexpr ModelText kModels[] = {
    {"R: %s, G: %s, B: %s", ColorType::Rgba16, {2, 1, 0, 3}, 3},
    {"R: %s, G: %s, B: %s, A: %s", ColorType::Rgba16, {2, 1, 0, 3}, 4},
    {"H: %s, S: %s, L: %s", ColorType::Hsla16, {2, 1, 0, 3}, 3},
    {"H: %s, S: %s, L: %s, A: %s", ColorType::Hsla16, {2, 1, 0, 3}, 4},
};

Status FormatChannel(uint16_t c, uint32_t style, int percentDecimals, String& out) {
  switch (style) {
    case kColorTextBytes:
      // The high byte stands for the channel: 0x80FF shows as 128.
      return FormatNumber(out, c >> 8, kDecimal, 0);
    case kColorTextHexBytes:
      return FormatNumber(out, c >> 8, kHex, 2);
    case kColorTextHexWords:
      return FormatNumber(out, c, kHex, 4);
    case kColorTextPercent:
      // Maps the full 16-bit range to 0 to 100, since 65535 / 655.35 = 100.
      return FormatNumber(out, c / 655.35, kPercent, percentDecimals);
    default:
      return FormatNumber(out, c, kDecimal, 0);
  }
}

}  // namespace

Status FormatColorText(const ColorValue* color, String& out, uint32_t model, uint32_t style, int percentDecimals) {
  // Emptied first, so an unknown model or a failing channel leaves no earlier text behind.
  out.Empty();
  if (model >= std::size(kModels)) return kStatusOk;
  const ModelText& m = kModels[model];
  uint16_t channels[4] = {};
  if (color) {
    ColorValue converted;
    color->To64(converted, m.tag);
    converted.Channels64(channels);
  }
  String fields[4];
  for (int i = 0; i < m.count; ++i) {
    if (!color) {
      fields[i] = "-";
      continue;
    }
    const Status status = FormatChannel(channels[m.channels[i]], style, percentDecimals, fields[i]);
    if (status != kStatusOk) return status;
  }
  if (m.count == 3) {
    out.Format(m.format, fields[0], fields[1], fields[2]);
  } else {
    out.Format(m.format, fields[0], fields[1], fields[2], fields[3]);
  }
  return kStatusOk;
}
