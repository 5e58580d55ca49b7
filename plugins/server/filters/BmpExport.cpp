/*
 * Renders the host's document into one pixel buffer and stores it as a BMP file. Open creates the
 * file, Write does all the output, and Close gives the file back. Within Write the source supplies
 * size, palette and pixels in that order, and nothing is written until all of them have arrived.
 * The file header goes out twice: first with zero size and offset to hold its place, then again
 * with the real values once the data is written. A failing progress answer ends the export, except
 * for the last one.
 */
#include "plugins/server/filters/BmpExport.h"

#include <algorithm>
#include <string>

#include "framework/core/base/FrameworkStatus.h"
#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/BmpHeaders.h"
#include "plugins/server/filters/BmpRle.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/RadioChoicePage.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr size_t kWriteBlock = 16384;
constexpr uint32_t kPaletteCapacity = 256;

// The source is handed only the address of header, so the entries have to follow it directly in
// memory; keep the two members adjacent and in this order.
struct PaletteStorage {
  PaletteBuffer header{kPaletteCapacity, 0, 0};
  uint32_t entries[kPaletteCapacity] = {};
};

// Inches per centimetre times 100 gives dots per metre; adding 1 before the cast cuts the fraction
// lifts a broken value to the next whole one. 96 dpi gives 3779.5, then 3780.5, stored as 3780.
int32_t PelsPerMeter(uint32_t dpi) {
  return static_cast<int32_t>(dpi * 100 * 0.39370078740157477 + 1);
}

}  // namespace

BMPExport::BMPExport(IUnknown* outer) : ExportFilterBase(outer, kBMPExportDescriptor, params_) {
  SetReductionDefaults(params_, kBMPExportDescriptor.reduction);
  params_[kParamRle].SetType(kParamInt);
  // Plain rows by default. Write looks at this value only for the 4- and 8-bit formats.
  params_[kParamRle].i = {0, 0, 1};
}

PluginPage* BMPExport::MakePage(IHostUI* site) {
  return MakeRadioChoicePage(site, {kRgbButton, kRleButton, kParamRle});
}

HRESULT BMPExport::Open(IDocumentSource*, const WCHAR* path) {
  std::string name;
  // The path is converted before the old file is closed, so a path that cannot be converted leaves
  // the current file as it was.
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  file_.Close();
  return file_.CreateWrite(name.c_str()) == 0 ? S_OK : E_FAIL;
}

HRESULT BMPExport::Close() {
  return file_.Close() == 0 ? S_OK : E_FAIL;
}

HRESULT BMPExport::WriteBlocks(IDocumentSource* source, const uint8_t* data, size_t size, bool coded) {
  // Rounded up: 40000 bytes make 3 blocks of 16384, 16384 and 7232. With no data the loop never
  // runs.
  const size_t blocks = std::max<size_t>(1, (size + kWriteBlock - 1) / kWriteBlock);
  for (size_t block = 0, done = 0; done < size; ++block) {
    const size_t piece = std::min(kWriteBlock, size - done);
    if (file_.Write(data + done, piece) != 0) return E_FAIL;
    done += piece;
    const float fraction = static_cast<float>(block + 1) / blocks;
    // Coded output starts at the 0.25 reported after encoding and ends near 0.96; plain output
    // ends at 0.99. Both leave 1.0 to Write, which reports it after the header is final.
    const HRESULT answer =
        source->Progress(coded ? 0.25f + 0.71428573f * fraction : std::max(0.0f, fraction - 0.01f));
    if (FAILED(answer)) return answer;
  }
  return S_OK;
}

HRESULT BMPExport::Write(IDocumentSource* source) {
  if (source == nullptr || !file_.IsOpen()) return E_FAIL;
  HRESULT answer = source->Progress(0.0f);
  if (FAILED(answer)) return answer;
  ImageInfo info{};
  answer = source->GetImageInfo(&info);
  if (FAILED(answer)) return answer;
  const auto format = static_cast<uint32_t>(IntParam(kParamPixelFormat));
  const uint32_t bits = PixelFormatBits(format);
  if (bits == 0) return kStatusBadArgument;
  const uint64_t stride = RowStride(info.width, bits);
  const uint64_t imageSize = stride * info.height;
  // The pixel request and the header's image size are 32-bit fields, so a larger image is refused
  // before anything is allocated.
  if (imageSize > UINT32_MAX) return E_FAIL;

  const bool paletted = format <= 2;
  const bool coded = (format == 1 || format == 2) && IntParam(kParamRle) == 1;
  // Never more entries than the depth can index, whatever a stored preset asks.
  const uint32_t paletteLimit = paletted ? 1u << bits : 0;
  PaletteStorage palette;
  if (paletted) {
    PaletteRequest request{0, 0, kAllShownLayers, static_cast<uint32_t>(IntParam(kParamPaletteMethod)),
                           std::min(static_cast<uint32_t>(IntParam(kParamPaletteColors)), paletteLimit), 1};
    answer = source->GetPalette(&palette.header, &request);
    if (FAILED(answer)) return answer;
    // The source may change the count, so it is limited again here and after ReadPixels: it sets
    // how many entries are masked and written below.
    palette.header.count = std::min(palette.header.count, paletteLimit);
  }

  std::vector<uint8_t> pixels(imageSize);
  PixelRequest request{format, 0, kAllShownLayers, pixels.data(), static_cast<uint32_t>(imageSize),
                       static_cast<uint32_t>(IntParam(kParamDitherMode)), DoubleParam(kParamDitherAmount), 1};
  answer = source->ReadPixels(&request, paletted ? &palette.header : nullptr);
  if (FAILED(answer)) return answer;
  if (paletted) palette.header.count = std::min(palette.header.count, paletteLimit);

  std::vector<uint8_t> encoded;
  if (coded) {
    EncodeBmpRle(pixels.data(), info.width, static_cast<uint32_t>(stride), info.height, bits, encoded);
    if (FAILED(source->Progress(0.25f))) return E_FAIL;
  }
  const std::vector<uint8_t>& data = coded ? encoded : pixels;

  const uint32_t paletteBytes = palette.header.count * 4;
  BmpFileHeader fileHeader{kBmpSignature, 0, 0, 0, 0};
  // The positive height declares rows stored bottom-up, so the buffer goes out in the order the
  // source filled it.
  BmpInfoHeader infoHeader{kBmpInfoHeaderSize,
                           static_cast<int32_t>(info.width),
                           static_cast<int32_t>(info.height),
                           1,
                           static_cast<uint16_t>(bits),
                           coded ? (bits == 4 ? kBiRle4 : kBiRle8) : kBiRgb,
                           static_cast<uint32_t>(data.size()),
                           PelsPerMeter(info.xDpi),
                           PelsPerMeter(info.yDpi),
                           palette.header.count,
                           0};
  if (file_.Write(&fileHeader, sizeof(fileHeader)) != 0 || file_.Write(&infoHeader, sizeof(infoHeader)) != 0) {
    return E_FAIL;
  }
  if (paletteBytes > 0) {
    // The fourth byte of a BMP colour table entry is reserved and stored as 0, so whatever the
    // source left there is cleared.
    for (uint32_t n = 0; n < palette.header.count; ++n) palette.entries[n] &= 0x00FFFFFFu;
    if (file_.Write(palette.entries, paletteBytes) != 0) return E_FAIL;
  }
  answer = WriteBlocks(source, data.data(), data.size(), coded);
  if (FAILED(answer)) return answer;
  // 14 + 40 bytes of headers plus the palette: 16 colours put the pixels at 54 + 64 = 118.
  fileHeader.offBits = static_cast<uint32_t>(sizeof(fileHeader) + sizeof(infoHeader) + paletteBytes);
  fileHeader.size = static_cast<uint32_t>(fileHeader.offBits + data.size());
  // Overwrites the placeholder; the header has the same length, so nothing behind it moves.
  if (file_.Seek(0, FILE_BEGIN) != 0 || file_.Write(&fileHeader, sizeof(fileHeader)) != 0) return E_FAIL;
  source->Progress(1.0f);
  return S_OK;
}
