/*
 * Turns a BMP file into the host's bottom-up pixel rows and palette. Open reads and checks both
 * headers and keeps the file open; the later calls work from those stored headers. Describe
 * derives size, format and palette length from them without touching the file, and serves both
 * GetImageInfo and ReadPixels. ReadPixels then loads the palette, moves to the pixel data and lets
 * ReadRaw or ReadRle fill the caller's buffer. Before a successful Open the bit count is 0, which
 * Describe rejects.
 */
#include "plugins/server/filters/BmpImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/BmpRle.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr size_t kCopyBlock = 16384;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int32_t kParamRle = 8;

// Ties a file's bit count to the host's pixel format number; paletteSize is the most colours that
// depth can index, 0 when pixels hold their colour directly.
struct FormatOfBits {
  uint16_t bits;
  uint32_t format;
  uint32_t paletteSize;
};

constexpr FormatOfBits kFormats[] = {{1, 0, 2}, {4, 1, 16}, {8, 2, 256}, {16, 6, 0}, {24, 7, 0}, {32, 8, 0}};

const FormatOfBits* FormatFor(uint16_t bits) {
  for (const FormatOfBits& entry : kFormats) {
    if (entry.bits == bits) return &entry;
  }
  return nullptr;
}

// Negates in unsigned arithmetic, since the most negative int32_t has no positive counterpart: it
// yields 2147483648, which the side limit in Describe then refuses. A height of -480 yields 480.
uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace

BMPImport::BMPImport(IUnknown* outer) : SingleImageImport(outer, kBMPImportDescriptor, params_) {}

// Only "BM" files with an information header of at least 40 bytes get past
// here, so a foreign file never reaches E_NOTIMPL and ends the host's probing.
HRESULT BMPImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  if (file_.OpenRead(name.c_str()) != 0) return E_FAIL;
  // The order matters: the two reads follow each other from the start of the file, and the fields
  // are tested only once both headers are in. Other compression codes, such as bit fields, are
  // declined here, so later code meets only plain and run-length data.
  const bool accepted = file_.GetSize(&fileSize_) == 0 && file_.Read(&fileHeader_, sizeof(fileHeader_)) == 0 &&
                        file_.Read(&infoHeader_, sizeof(infoHeader_)) == 0 && fileHeader_.type == kBmpSignature &&
                        infoHeader_.size >= kBmpInfoHeaderSize && infoHeader_.planes == 1 &&
                        (infoHeader_.compression == kBiRgb || infoHeader_.compression == kBiRle8 ||
                         infoHeader_.compression == kBiRle4);
  if (!accepted) {
    file_.Close();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT BMPImport::Close() {
  return file_.Close() == 0 ? S_OK : E_FAIL;
}

HRESULT BMPImport::Describe(ImageInfo& info) const {
  info = {};
  info.version = 1;
  info.frameCount = 1;
  info.layerCount = 1;
  const FormatOfBits* format = FormatFor(infoHeader_.bitCount);
  if (format == nullptr) {
    info.pixelFormat = 8;
    return E_NOTIMPL;
  }
  const uint32_t width = Magnitude(infoHeader_.width);
  const uint32_t height = Magnitude(infoHeader_.height);
  const bool rle = infoHeader_.compression != kBiRgb;
  // Run-length codes fit one depth each: RLE8 needs 8 bits and RLE4 needs 4. Top-down files with
  // run-length data are refused as well, because ReadRle does not flip rows.
  const bool rleDepthMatches = infoHeader_.compression == kBiRgb ||
                               (infoHeader_.compression == kBiRle8 && format->bits == 8) ||
                               (infoHeader_.compression == kBiRle4 && format->bits == 4);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide || !rleDepthMatches ||
      (rle && infoHeader_.height < 0)) {
    return E_NOTIMPL;
  }
  // A file may list more colours than its depth can index; the rest are never read.
  const uint32_t listed = infoHeader_.clrUsed;
  // A count of 0 means the full table. At 4 bits, 0 gives 16 entries, 10 gives 10 and 300 gives
  // 16; at 24 bits the result is 0 whatever the file lists.
  const uint32_t paletteEntries =
      format->paletteSize == 0 ? 0 : (listed == 0 ? format->paletteSize : std::min(listed, format->paletteSize));
  FinishImageInfo(info, width, height, format->format, paletteEntries, DpiFromPixelsPerMetre(infoHeader_.xPelsPerMeter),
                  DpiFromPixelsPerMetre(infoHeader_.yPelsPerMeter));
  // 16-bit files keep nothing in the bit the format reads as alpha.
  if (format->bits == 16) info.flags |= kImageInfoOpaque;
  return S_OK;
}

HRESULT BMPImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  const HRESULT described = Describe(*info);
  if (FAILED(described)) return described;
  SetReductionParams(params_, info->pixelFormat);
  params_[kParamAlphaHandling].i.value = 1;
  params_[kParamRle].SetType(kParamInt);
  // Shows how the file was coded, under the same parameter index the BMP export uses for its own
  // choice.
  params_[kParamRle].i = {infoHeader_.compression != kBiRgb ? 1 : 0, 0, 1};
  return S_OK;
}

// The colour table follows the information header, whatever its size; the
// entries the file leaves out stay opaque black.
HRESULT BMPImport::ReadPalette(uint32_t* palette, uint32_t entries) {
  // Fills the whole range of the depth, not just the listed entries, so the caller's palette needs
  // room for 256 colours at 8 bits even when the file lists 10.
  const uint32_t capacity = 1u << infoHeader_.bitCount;
  std::fill(palette, palette + capacity, kOpaqueBlack);
  // With a 40-byte information header the table starts at 14 + 40 = 54, with a 124-byte one at
  // 138. The sum is 64-bit, so a huge header size cannot wrap past the check against the file
  // size.
  const int64_t offset = int64_t{sizeof(BmpFileHeader)} + infoHeader_.size;
  if (offset + int64_t{entries} * 4 > fileSize_) return E_FAIL;
  if (file_.Seek(offset, FILE_BEGIN) != 0 || file_.Read(palette, size_t{entries} * 4) != 0) return E_FAIL;
  // The fourth byte is usually 0 in the file and would read as fully transparent.
  for (uint32_t n = 0; n < entries; ++n) palette[n] |= kOpaqueBlack;
  return S_OK;
}

HRESULT BMPImport::ReadRle(IProgressSink* progress, uint8_t* pixels, size_t size, const ImageInfo& info) {
  // The coded data cannot be longer than what follows the pixel offset.
  const int64_t available = fileSize_ - fileHeader_.offBits;
  // Expects the file to stand at the pixel offset, which ReadPixels has checked against the file
  // size. With 1000 bytes in the file and an offset of 118, 882 remain: a stated size of 2000 is
  // cut to 882, and 0 takes all 882.
  const size_t length = infoHeader_.sizeImage == 0 ? static_cast<size_t>(available)
                                                    : std::min<size_t>(infoHeader_.sizeImage, available);
  std::vector<uint8_t> coded(length);
  if (file_.Read(coded.data(), length) != 0) return E_FAIL;
  // Coded data may skip pixels or end early; what it leaves out shows colour 0 rather than the
  // buffer's old contents.
  std::fill(pixels, pixels + size, 0);
  return DecodeBmpRle(coded.data(), coded.size(), pixels, size, info.width, info.height, info.stride,
                      infoHeader_.bitCount, [&](uint32_t row) {
                        return progress ? progress->Progress(static_cast<float>(row) / info.height) : S_OK;
                      });
}

HRESULT BMPImport::ReadRaw(IProgressSink* progress, uint8_t* pixels, size_t size, const ImageInfo& info) {
  const size_t blocks = std::max<size_t>(1, (size + kCopyBlock - 1) / kCopyBlock);
  for (size_t block = 0, done = 0; done < size; ++block) {
    const size_t piece = std::min(kCopyBlock, size - done);
    // Rows go straight into the caller's buffer, alignment bytes included, so the stride must
    // equal the length of a row in the file.
    if (file_.Read(pixels + done, piece) != 0) return E_FAIL;
    done += piece;
    const HRESULT answer = progress ? progress->Progress(static_cast<float>(block + 1) / blocks) : S_OK;
    if (FAILED(answer)) return answer;
  }
  // Top-down files come out bottom row first, like every other.
  if (infoHeader_.height < 0) {
    std::vector<uint8_t> swap(info.stride);
    // Swaps rows from both ends towards the middle: of 5 rows, 0 and 4 change places, then 1 and
    // 3, and row 2 stays.
    for (uint32_t top = 0, bottom = info.height - 1; top < bottom; ++top, --bottom) {
      uint8_t* a = pixels + size_t{top} * info.stride;
      uint8_t* b = pixels + size_t{bottom} * info.stride;
      std::memcpy(swap.data(), a, info.stride);
      std::memcpy(a, b, info.stride);
      std::memcpy(b, swap.data(), info.stride);
    }
  }
  // A 32-bit file whose alpha bytes are all 0 was never meant to have alpha.
  if (infoHeader_.bitCount == 32) {
    bool anyAlpha = false;
    // Alpha is the last of each pixel's four bytes. One value other than 0 ends the search and
    // keeps the file's alpha untouched.
    for (size_t n = 3; n < size && !anyAlpha; n += 4) anyAlpha = pixels[n] != 0;
    if (!anyAlpha) {
      for (size_t n = 3; n < size; n += 4) pixels[n] = 0xFF;
    }
  }
  return S_OK;
}

HRESULT BMPImport::ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels,
                              uint32_t bufferSize, void* palette) {
  if (frame != 0 || layer != 0 || pixels == nullptr) return E_INVALIDARG;
  ImageInfo info{};
  if (FAILED(Describe(info))) return E_FAIL;
  const uint64_t imageSize = uint64_t{info.stride} * info.height;
  if (bufferSize < imageSize) return E_INVALIDARG;
  if (palette != nullptr && info.paletteEntries > 0 &&
      FAILED(ReadPalette(static_cast<uint32_t*>(palette), info.paletteEntries))) {
    return E_FAIL;
  }
  // Has to come after the palette is read, because ReadPalette moves the file position and both
  // pixel readers start from wherever the file stands.
  if (fileHeader_.offBits > fileSize_ || file_.Seek(fileHeader_.offBits, FILE_BEGIN) != 0) return E_FAIL;
  if (progress) {
    const HRESULT answer = progress->Progress(0.0f);
    if (FAILED(answer)) return answer;
  }
  auto* out = static_cast<uint8_t*>(pixels);
  const HRESULT read = infoHeader_.compression == kBiRgb ? ReadRaw(progress, out, imageSize, info)
                                                          : ReadRle(progress, out, imageSize, info);
  if (FAILED(read)) return read;
  // The last progress answer is returned too, so a host that stops here gets a failure although
  // the pixels are complete.
  return progress ? progress->Progress(1.0f) : S_OK;
}
