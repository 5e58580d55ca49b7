/*
 * Saves one image from the host as a PNG. Open creates the file and has to come before Write,
 * which fails without a stream. Write maps the chosen pixel format to a colour type and depth,
 * fetches the palette if the type has one, then the pixels, and hands everything to WritePngImage
 * as one request. The palette comes first because indexed pixels are read against it. Close may be
 * called repeatedly; Open and the destructor call it too.
 */
#include "plugins/server/filters/PngExport.h"

#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/RadioChoicePage.h"
#include "plugins/server/filters/PngCodec.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr uint32_t kPaletteCapacity = 256;
constexpr double kInchesPerMetre = 39.37;

struct PngLayout {
  uint32_t format;
  int32_t colorType;
  int32_t depth;
};

constexpr PngLayout kLayouts[] = {{0, PNG_COLOR_TYPE_PALETTE, 1}, {1, PNG_COLOR_TYPE_PALETTE, 4},
                                  {2, PNG_COLOR_TYPE_PALETTE, 8}, {7, PNG_COLOR_TYPE_RGB, 8},
                                  {8, PNG_COLOR_TYPE_RGB_ALPHA, 8}, {9, PNG_COLOR_TYPE_RGB_ALPHA, 16}};

// Null for a format outside the table, such as 3, which Write answers with E_FAIL.
const PngLayout* LayoutOf(uint32_t format) {
  for (const PngLayout& layout : kLayouts) {
    if (layout.format == format) return &layout;
  }
  return nullptr;
}

// Only the header's address goes to GetPalette, while the colours are read back from entries, so
// entries must stay directly behind the header.
struct PaletteStorage {
  PaletteBuffer header{kPaletteCapacity, 0, 0};
  uint32_t entries[kPaletteCapacity] = {};
};

}  // namespace

PNGExport::PNGExport(IUnknown* outer) : ExportFilterBase(outer, kPNGExportDescriptor, params_) {
  SetReductionDefaults(params_, kPNGExportDescriptor.reduction);
  params_[kParamInterlace].SetType(kParamInt);
  params_[kParamInterlace].i = {0, 0, 1};
}

PNGExport::~PNGExport() {
  Close();
}

PluginPage* PNGExport::MakePage(IHostUI* site) {
  return MakeRadioChoicePage(site, {kNonInterlacedButton, kInterlacedButton, kParamInterlace});
}

HRESULT PNGExport::Open(IDocumentSource*, const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  // Closing after the path has converted leaves an earlier stream open when the new path is
  // refused.
  Close();
  stream_ = std::fopen(name.c_str(), "wb");
  return stream_ ? S_OK : E_FAIL;
}

HRESULT PNGExport::Close() {
  if (stream_ == nullptr) return S_OK;
  const bool closed = std::fclose(stream_) == 0;
  // fclose ends the stream even when it reports an error, so the pointer is dropped either way and
  // a second Close returns S_OK.
  stream_ = nullptr;
  return closed ? S_OK : E_FAIL;
}

HRESULT PNGExport::Write(IDocumentSource* source) {
  if (source == nullptr || stream_ == nullptr) return E_FAIL;
  ImageInfo info{};
  HRESULT answer = source->GetImageInfo(&info);
  if (FAILED(answer)) return answer;
  const auto format = static_cast<uint32_t>(IntParam(kParamPixelFormat));
  const PngLayout* layout = LayoutOf(format);
  if (layout == nullptr || info.width == 0 || info.height == 0) return E_FAIL;
  const uint64_t stride = RowStride(info.width, PixelFormatBits(format));
  // PixelRequest carries the buffer size in 32 bits, so a larger image is refused before anything
  // is allocated.
  if (stride * info.height > UINT32_MAX) return E_FAIL;
  const auto alphaMode = static_cast<uint32_t>(IntParam(kParamAlphaHandling));

  const bool paletted = layout->colorType == PNG_COLOR_TYPE_PALETTE;
  // Never more entries than the depth can index, whatever a stored preset asks.
  const uint32_t paletteLimit = paletted ? 1u << layout->depth : 0;
  PaletteStorage palette;
  if (paletted) {
    // A depth of 4 caps the request at 16 colours; a negative parameter turns into a huge unsigned
    // number and is capped as well.
    PaletteRequest request{0, 0, kAllShownLayers, static_cast<uint32_t>(IntParam(kParamPaletteMethod)),
                           std::min(static_cast<uint32_t>(IntParam(kParamPaletteColors)), paletteLimit), alphaMode};
    answer = source->GetPalette(&palette.header, &request);
    if (FAILED(answer)) return answer;
  }
  std::vector<uint8_t> pixels(stride * info.height);
  PixelRequest request{format, 0, kAllShownLayers, pixels.data(), static_cast<uint32_t>(pixels.size()),
                       static_cast<uint32_t>(IntParam(kParamDitherMode)), DoubleParam(kParamDitherAmount), alphaMode};
  answer = source->ReadPixels(&request, paletted ? &palette.header : nullptr);
  if (FAILED(answer)) return answer;

  // Resolutions are cut to whole pixels per metre: 72 dpi x 39.37 = 2834.64 becomes 2834, which
  // PNGImport rounds back to 72. For RGB types paletteLimit is 0, so the palette count is 0 too.
  const PngWriteRequest image{info.width,
                              info.height,
                              layout->depth,
                              layout->colorType,
                              IntParam(kParamInterlace) != 0,
                              static_cast<uint32_t>(info.xDpi * kInchesPerMetre),
                              static_cast<uint32_t>(info.yDpi * kInchesPerMetre),
                              palette.entries,
                              std::min(palette.header.count, paletteLimit),
                              pixels.data(),
                              static_cast<uint32_t>(stride)};
  answer = WritePngImage(stream_, &image, source);
  if (FAILED(answer)) return answer;
  // A full disk shows only here, in the stream's buffers.
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return E_FAIL;
  return S_OK;
}
