/*
 * Turns what a reader found in a file's header into the records the host expects.
 * SetReductionParams describes the pixel format as export-style parameters, FinishImageInfo
 * derives physical size and stride, and a resolution of 0 means unknown all the way through.
 */
#include "plugins/server/objects/ImportHelpers.h"

#include <cmath>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/objects/ExportFilterBase.h"

namespace {

constexpr uint32_t kDefaultDpi = 75;
constexpr int64_t kNanometresPerInch = 25400000;

}  // namespace

void SetReductionParams(ParamValue* values, uint32_t format) {
  int32_t alpha = 0;
  int32_t colors = 0;
  bool known = true;
  switch (format) {
    case 0: alpha = 1; colors = 2; break;
    case 1: alpha = 1; colors = 16; break;
    case 2: alpha = 2; colors = 256; break;
    case 3: alpha = 2; colors = 65536; break;
    case 4:
    case 5:
    case 6:
    case 7: alpha = 1; break;
    case 8:
    case 9: alpha = 4; break;
    default: known = false; break;
  }
  // Read before SetReductionDefaults overwrites the slot: a format outside 0 to 9 keeps the alpha
  // handling already stored, or 0 if that slot holds no integer.
  const int32_t keptAlpha = values[kParamAlphaHandling].type == kParamInt ? values[kParamAlphaHandling].i.value : 0;
  SetReductionDefaults(values, {static_cast<int32_t>(format), known ? alpha : keptAlpha, colors, 0, 0.0, 4, 0, 1.0});
}

void FinishImageInfo(ImageInfo& info, uint32_t width, uint32_t height, uint32_t format, uint32_t paletteEntries,
                     uint32_t xDpi, uint32_t yDpi) {
  info.width = width;
  info.height = height;
  info.pixelFormat = format;
  info.paletteEntries = paletteEntries;
  info.version = 1;
  // Replacing 0 here also keeps the divisions below from dividing by zero.
  info.xDpi = xDpi == 0 ? kDefaultDpi : xDpi;
  info.yDpi = yDpi == 0 ? kDefaultDpi : yDpi;
  // The product needs 64 bits: 750 pixels at 75 dpi pass through 19050000000 before giving
  // 254000000 nm, which is 254 mm.
  info.physicalWidthNm = int64_t{width} * kNanometresPerInch / info.xDpi;
  info.physicalHeightNm = int64_t{height} * kNanometresPerInch / info.yDpi;
  info.stride = static_cast<uint32_t>(RowStride(width, PixelFormatBits(format)));
}

void DefaultLayerInfo(LayerInfo& info) {
  info = {};
  info.flags = kLayerInfoVisible;
  info.blendIndex = 10;
  info.opacity = 0xFFFF;
}

uint32_t DpiFromPixelsPerMetre(int64_t perMetre) {
  if (perMetre <= 0) return 0;
  // 3780 per metre gives 96.012 and so 96; 19 or fewer round down to 0, which FinishImageInfo
  // replaces with its default.
  const double dpi = std::lround(static_cast<double>(perMetre) * 0.0254);
  return dpi > 1e6 ? 0 : static_cast<uint32_t>(dpi);
}
