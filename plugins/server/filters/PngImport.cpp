/*
 * Loads a PNG into a buffer of the host's. Open keeps the stream and the parsed header, and
 * Describe derives the pixel format, stride and palette size from that header alone. GetImageInfo
 * and ReadPixels both go through Describe, so the layout the host is told is the layout that gets
 * filled. ReadPixels fills the palette, lets ReadPngRows decode into the buffer, then has
 * FinishRows widen the rows in place where the host's format needs more room than the decoded
 * samples.
 */
#include "plugins/server/filters/PngImport.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/filters/PngCodec.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr int32_t kParamInterlace = 8;
constexpr double kScreenGamma = 2.2;
// libpng leaves samples alone when the correction is this close to none.
constexpr double kGammaThreshold = 0.05;
constexpr double kMetresPerInch = 0.025400050800101603;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// UINT32_MAX marks a combination that Describe refuses. A colour key needs an alpha sample, so it
// moves 8-bit images from format 7 to 8.
uint32_t FormatOf(const PngHeader& header) {
  const bool keyed = header.hasKey;
  switch (header.colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_RGB:
      if (header.bitDepth == 16) return 9;
      if (header.colorType == PNG_COLOR_TYPE_RGB && header.bitDepth != 8) return UINT32_MAX;
      return keyed ? 8 : 7;
    case PNG_COLOR_TYPE_PALETTE:
      // Depth 2 shares format 1 with depth 4; FinishRows spreads its indices to 4 bits.
      return header.bitDepth == 1 ? 0 : header.bitDepth == 8 ? 2 : 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      if (header.bitDepth != 8 && header.bitDepth != 16) return UINT32_MAX;
      return header.bitDepth == 16 ? 9 : 8;
    default:
      return UINT32_MAX;
  }
}

// 0 when the file gives no resolution in metres. 11811 per metre x 0.0254 gives 300.
uint32_t Dpi(const PngHeader& header, uint32_t perMetre) {
  if (!header.hasMetres) return 0;
  return static_cast<uint32_t>(std::lround(perMetre * kMetresPerInch));
}

// Widens rows in place from their end: 3 to 4 bytes or 6 to 8 bytes a pixel.
template <typename Sample>
void AddAlpha(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride, bool keyed, const Sample key[3]) {
  // The complement is computed as an int, so the cast brings it back to 255 or 65535.
  constexpr Sample kOpaque = static_cast<Sample>(~Sample{0});
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Sample*>(pixels + size_t{y} * stride);
    // Pixel x moves from sample 3x to 4x, so going right to left overwrites only samples already
    // read. Left to right, the alpha of pixel 0 would destroy the blue of pixel 1.
    for (uint32_t x = width; x-- > 0;) {
      const Sample blue = row[x * 3];
      const Sample green = row[x * 3 + 1];
      const Sample red = row[x * 3 + 2];
      const bool transparent = keyed && red == key[0] && green == key[1] && blue == key[2];
      row[x * 4] = blue;
      row[x * 4 + 1] = green;
      row[x * 4 + 2] = red;
      row[x * 4 + 3] = transparent ? 0 : kOpaque;
    }
  }
}

}  // namespace

PNGImport::PNGImport(IUnknown* outer) : SingleImageImport(outer, kPNGImportDescriptor, params_) {}

PNGImport::~PNGImport() {
  Close();
}

HRESULT PNGImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  stream_ = std::fopen(name.c_str(), "rb");
  if (stream_ == nullptr) return E_FAIL;
  header_ = {};
  if (!ReadPngHeader(stream_, &header_)) {
    // With stream_ null again, Describe fails, so a half-read header is not used.
    Close();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT PNGImport::Close() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  return S_OK;
}

HRESULT PNGImport::Describe(ImageInfo& info) const {
  info = {};
  info.version = 1;
  info.frameCount = 1;
  info.layerCount = 1;
  const uint32_t format = FormatOf(header_);
  if (stream_ == nullptr || format == UINT32_MAX) return E_FAIL;
  const uint32_t depth = header_.colorType == PNG_COLOR_TYPE_PALETTE ? static_cast<uint32_t>(header_.bitDepth) : 0;
  // Depth 2 counts as 4 because its rows are widened: 16 entries, while depths 1, 4 and 8 give 2,
  // 16 and 256.
  const uint32_t entries = depth == 0 ? 0 : 1u << (depth == 2 ? 4 : depth);
  FinishImageInfo(info, header_.width, header_.height, format, entries, Dpi(header_, header_.xPerMetre),
                  Dpi(header_, header_.yPerMetre));
  return S_OK;
}

HRESULT PNGImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  const HRESULT described = Describe(*info);
  if (FAILED(described)) return described;
  SetReductionParams(params_, info->pixelFormat);
  // Set after SetReductionParams so that the value for gray images stands.
  if (header_.colorType == PNG_COLOR_TYPE_GRAY || header_.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    params_[kParamAlphaHandling].i.value = info->pixelFormat == 7 ? 1 : 4;
  }
  if (info->paletteEntries > 0) {
    // One more than the file's palette, within the format's limit: 10 colours give 11, but 16
    // colours at 4 bits stay 16.
    params_[kParamPaletteColors].i.value =
        static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(header_.paletteCount) + 1, info->paletteEntries));
  }
  params_[kParamInterlace].SetType(kParamInt);
  params_[kParamInterlace].i = {header_.interlace, 0, 1};
  return S_OK;
}

// The palette gets the same correction libpng gives the samples:
// exponent 1 / (screen gamma x file gamma), rounded.
void PNGImport::FillPalette(uint32_t* palette, uint32_t capacity, bool applyGamma) const {
  // Pixels may hold an index past the file's palette, so the entries left over get a defined
  // colour.
  std::fill(palette, palette + capacity, kOpaqueBlack);
  const double exponent = 1.0 / (kScreenGamma * header_.gamma);
  // A file gamma of 0.45455 gives an exponent of about 1 and no change. A file gamma of 1.0 gives
  // 0.4545, which lifts a value of 64 to 136.
  const bool correct = applyGamma && header_.hasGamma && std::fabs(exponent - 1.0) >= kGammaThreshold;
  auto corrected = [&](uint8_t v) -> uint32_t {
    return correct ? static_cast<uint32_t>(std::floor(255.0 * std::pow(v / 255.0, exponent) + 0.5)) : v;
  };
  const uint32_t count = std::min(static_cast<uint32_t>(header_.paletteCount), capacity);
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t alpha = n < static_cast<uint32_t>(header_.transparentCount) ? header_.transparent[n] : 255;
    // File entries are in the order red, green, blue and the result is 0xAARRGGBB. Alpha is not a
    // colour sample and stays uncorrected.
    palette[n] = corrected(header_.palette[n][2]) | corrected(header_.palette[n][1]) << 8 |
                 corrected(header_.palette[n][0]) << 16 | alpha << 24;
  }
}

void PNGImport::FinishRows(uint8_t* pixels, const ImageInfo& info) const {
  const int type = header_.colorType;
  if (type == PNG_COLOR_TYPE_PALETTE && header_.bitDepth == 2) {
    // Four indices a byte become two: 0x1B holds 0, 1, 2, 3 and turns into 0x01, 0x23. Bytes are
    // taken from the end so none is overwritten before it is read. A width of 5 has 2 packed bytes
    // and writes 4, which the stride must cover.
    const uint32_t packed = (info.width + 3) / 4;
    for (uint32_t y = 0; y < info.height; ++y) {
      uint8_t* row = pixels + size_t{y} * info.stride;
      for (uint32_t n = packed; n-- > 0;) {
        const uint8_t byte = row[n];
        row[n * 2] = static_cast<uint8_t>(((byte >> 6) & 3) << 4 | ((byte >> 4) & 3));
        row[n * 2 + 1] = static_cast<uint8_t>(((byte >> 2) & 3) << 4 | (byte & 3));
      }
    }
    return;
  }
  if (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB) return;
  const bool gray = type == PNG_COLOR_TYPE_GRAY;
  // Format 9 has an alpha sample, so these rows are widened even without a key, and AddAlpha then
  // makes each pixel opaque.
  if (header_.bitDepth == 16) {
    // AddAlpha compares three samples a pixel, so a gray key is repeated for red, green and blue.
    const uint16_t key[3] = {gray ? header_.keyGray : header_.keyRed, gray ? header_.keyGray : header_.keyGreen,
                             gray ? header_.keyGray : header_.keyBlue};
    AddAlpha<uint16_t>(pixels, info.width, info.height, info.stride, header_.hasKey, key);
  } else if (header_.bitDepth == 8 && header_.hasKey) {
    const uint8_t key[3] = {static_cast<uint8_t>(gray ? header_.keyGray : header_.keyRed),
                            static_cast<uint8_t>(gray ? header_.keyGray : header_.keyGreen),
                            static_cast<uint8_t>(gray ? header_.keyGray : header_.keyBlue)};
    AddAlpha<uint8_t>(pixels, info.width, info.height, info.stride, true, key);
  }
}

HRESULT PNGImport::ReadPixels(IProgressSink* progress, uint32_t, uint32_t, void* pixels, uint32_t bufferSize,
                              void* palette) {
  if (pixels == nullptr) return E_INVALIDARG;
  ImageInfo info{};
  if (FAILED(Describe(info))) return E_FAIL;
  // Multiplied in 64 bits, so a large image cannot wrap to a small size and pass.
  if (bufferSize < uint64_t{info.stride} * info.height) return E_FAIL;
  BOOL ignoreGamma = FALSE;
  if (progress) progress->GetIgnoreGamma(&ignoreGamma);
  // The palette and the rows get the same choice, which keeps their colours consistent. Without a
  // progress sink the correction is on.
  const bool applyGamma = !ignoreGamma;
  if (palette != nullptr && info.paletteEntries > 0) {
    FillPalette(static_cast<uint32_t*>(palette), info.paletteEntries, applyGamma);
  }
  auto* out = static_cast<uint8_t*>(pixels);
  if (FAILED(ReadPngRows(stream_, &header_, applyGamma, out, info.stride, progress))) return E_FAIL;
  FinishRows(out, info);
  return S_OK;
}
