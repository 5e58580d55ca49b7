/*
 * Decodes PSD files into the host's bottom-up pixels. Open loads the whole file and indexes it;
 * the index holds offsets into bytes_, so the two are replaced and dropped together. ReadPixels
 * clears the buffer and picks one of three decoders: indices for indexed files, the merged image
 * when there are no layers, or a single layer placed on a canvas of the document's size. Each
 * decoder describes its data as PsdPlanes and receives it row by row in a callback. Samples arrive
 * plane by plane, so a pixel is complete only after the last plane.
 */
#include "plugins/server/filters/PsdImport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileBytes.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/PsdPlanes.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr uint32_t kIndexedFormat = 2;
constexpr uint32_t kPaletteEntries = 256;
constexpr uint32_t kMergedProgressRows = 1000;

// Grey and CMYK share the four-sample formats with RGB, as StoreSample converts them on the way.
// UINT32_MAX makes Describe answer E_NOTIMPL.
uint32_t FormatOf(const PsdFileIndex& index) {
  switch (index.mode) {
    case kPsdGrey:
    case kPsdRgb:
    case kPsdCmyk: return index.depth == 8 ? 8 : index.depth == 16 ? 9 : UINT32_MAX;
    case kPsdIndexed: return index.depth == 8 ? kIndexedFormat : UINT32_MAX;
    default: return UINT32_MAX;  // bitmap, multichannel, duotone, Lab
  }
}

// False means the host wants to stop; without a sink the work goes on.
bool Report(IProgressSink* progress, float done) {
  return progress == nullptr || SUCCEEDED(progress->Progress(done));
}

// Blue, green, red and alpha samples of one output pixel, rows bottom-up.
template <typename Sample>
class Canvas {
 public:
  static constexpr uint32_t kMax = Sample(~Sample{0});

  Canvas(void* pixels, uint32_t stride, uint32_t width, uint32_t height)
      : pixels_(static_cast<uint8_t*>(pixels)), stride_(stride), width_(width), height_(height) {}
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // The file's top row goes to the end of the buffer: in an image 10 rows high, y 0 is row 9.
  Sample* At(uint32_t x, uint32_t y) const {
    return reinterpret_cast<Sample*>(pixels_ + size_t{height_ - 1 - y} * stride_) + size_t{x} * 4;
  }
  // 16-bit samples are big-endian in the file and are joined byte by byte: 12 34 gives 0x1234.
  static uint32_t SampleOf(const uint8_t* row, uint32_t x) {
    return sizeof(Sample) == 1 ? row[x] : uint32_t{row[x * 2]} << 8 | row[x * 2 + 1];
  }

 private:
  uint8_t* pixels_;
  uint32_t stride_;
  uint32_t width_;
  uint32_t height_;
};

template <typename Sample>
void StoreSample(Sample* pixel, uint16_t mode, int16_t id, uint32_t value) {
  // The mask and black act on what the pixel already holds, so they have to arrive after the
  // transparency and the colours. A channel that fits no case is ignored.
  constexpr uint32_t kMax = Canvas<Sample>::kMax;
  if (id == kPsdTransparency) {
    pixel[3] = static_cast<Sample>(value);
  } else if (id == kPsdUserMask) {
    // Scales the alpha: 200 under a mask value of 128 becomes 200 x 128 / 255 = 100. The largest
    // 16-bit product, 65535 x 65535, still fits in 32 bits.
    pixel[3] = static_cast<Sample>(pixel[3] * value / kMax);
  } else if (mode == kPsdGrey) {
    if (id == 0) pixel[0] = pixel[1] = pixel[2] = static_cast<Sample>(value);
  } else if (id >= 0 && id <= 2) {
    // Channels 0, 1, 2 are red, green, blue and the pixel is stored blue first, so red goes to
    // index 2.
    pixel[2 - id] = static_cast<Sample>(value);
  } else if (mode == kPsdCmyk && id == 3) {
    // The samples hold inverted ink, so paper is kMax: black scales each colour.
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<Sample>((uint64_t{pixel[c]} * value + kMax / 2) / kMax);
  }
}

template <typename Sample>
HRESULT DecodeLayer(const std::vector<uint8_t>& bytes, const PsdFileIndex& index, const PsdLayer& layer,
                    const Canvas<Sample>& canvas, IProgressSink* progress) {
  const int64_t width = canvas.width();
  const int64_t height = canvas.height();
  // A layer need not have a transparency channel, so its rectangle starts out opaque. Outside it
  // the alpha stays 0 from the clearing in ReadPixels. The rectangle may reach beyond the canvas,
  // hence the clipping.
  for (int64_t y = std::max<int64_t>(layer.rect.top, 0); y < std::min<int64_t>(layer.rect.bottom, height); ++y) {
    for (int64_t x = std::max<int64_t>(layer.rect.left, 0); x < std::min<int64_t>(layer.rect.right, width); ++x) {
      canvas.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y))[3] = static_cast<Sample>(Canvas<Sample>::kMax);
    }
  }
  std::vector<uint8_t> row;
  uint32_t done = 0;
  for (const PsdChannel& channel : layer.channels) {
    const PsdRect& rect = layer.RectOf(channel);
    // Each channel is a single plane with its own compression. The data begins 2 bytes in, after
    // the compression code, and its size comes from the channel's own rectangle, which for a mask
    // differs from the layer's.
    const PsdPlanes planes{&bytes,           channel.offset + 2, channel.offset + channel.length, channel.compression, 1,
                           rect.Rows(),      rect.Columns() * static_cast<uint32_t>(sizeof(Sample))};
    const int64_t first = std::max<int64_t>(rect.left, 0);
    const int64_t last = std::min<int64_t>(rect.right, width);
    const bool read = ReadPsdPlanes(planes, 1, row, [&](uint32_t, uint32_t r, const uint8_t* data) {
      const int64_t y = int64_t{rect.top} + r;
      // Rows off the canvas are dropped but decoding goes on, since later rows may be visible.
      if (y < 0 || y >= height) return true;
      for (int64_t x = first; x < last; ++x) {
        StoreSample(canvas.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), index.mode, channel.id,
                    Canvas<Sample>::SampleOf(data, static_cast<uint32_t>(x - rect.left)));
      }
      return true;
    });
    if (!read) return E_FAIL;
    if (!Report(progress, static_cast<float>(++done) / static_cast<float>(layer.channels.size()))) return E_FAIL;
  }
  return S_OK;
}

template <typename Sample>
HRESULT DecodeMerged(const std::vector<uint8_t>& bytes, const PsdFileIndex& index, const Canvas<Sample>& canvas,
                     IProgressSink* progress) {
  const uint32_t width = canvas.width();
  const uint32_t height = canvas.height();
  const bool grey = index.mode == kPsdGrey;
  // Channels beyond the colours are not read: an RGB file with 5 channels uses 3. A file with
  // fewer than its mode needs uses what it has, and the missing colours stay 0.
  const uint32_t wanted = std::min<uint32_t>(index.channels, grey ? 1 : index.mode == kPsdCmyk ? 4 : 3);
  for (uint32_t y = 0; y < height; ++y) {
    // No plane read here carries alpha, so the whole canvas is made opaque first.
    for (uint32_t x = 0; x < width; ++x) canvas.At(x, y)[3] = static_cast<Sample>(Canvas<Sample>::kMax);
  }
  // Describes all the channels stored, although only the first few are wanted, because they share
  // one block of data.
  const PsdPlanes planes{&bytes, index.mergedOffset + 2, bytes.size(), index.mergedCompression, index.channels,
                         height, width * static_cast<uint32_t>(sizeof(Sample))};
  std::vector<uint8_t> row;
  bool stopped = false;
  const bool read = ReadPsdPlanes(planes, wanted, row, [&](uint32_t plane, uint32_t y, const uint8_t* data) {
    for (uint32_t x = 0; x < width; ++x) {
      // The plane number serves as the channel id, so plane 3 of a CMYK file is taken as black.
      StoreSample(canvas.At(x, y), index.mode, static_cast<int16_t>(plane), Canvas<Sample>::SampleOf(data, x));
    }
    // Row 1000 of 2000 in plane 1 of 3 reports (0.5 + 1) / 3 = 0.5.
    if (y % kMergedProgressRows == 0 &&
        !Report(progress, (static_cast<float>(y) / static_cast<float>(height) + static_cast<float>(plane)) /
                              static_cast<float>(wanted))) {
      // Remembers the cancel on its own, so the answer is E_FAIL whatever ReadPsdPlanes returns
      // for a stopped read.
      stopped = true;
      return false;
    }
    return true;
  });
  if (!read || stopped) return E_FAIL;
  return Report(progress, 1.0f) ? S_OK : E_FAIL;
}

HRESULT DecodeIndices(const std::vector<uint8_t>& bytes, const PsdFileIndex& index, uint8_t* out, uint32_t stride,
                      IProgressSink* progress) {
  const PsdPlanes planes{&bytes, index.mergedOffset + 2, bytes.size(), index.mergedCompression, index.channels,
                         index.height, index.width};
  std::vector<uint8_t> row;
  const bool read = ReadPsdPlanes(planes, 1, row, [&](uint32_t, uint32_t y, const uint8_t* data) {
    // One byte is one index here, so a row is copied whole; only its place is flipped.
    std::memcpy(out + size_t{index.height - 1 - y} * stride, data, index.width);
    return y % kMergedProgressRows != 0 || Report(progress, static_cast<float>(y) / static_cast<float>(index.height));
  });
  if (!read) return E_FAIL;
  return Report(progress, 1.0f) ? S_OK : E_FAIL;
}

}  // namespace

PSDImport::PSDImport(IUnknown* outer) : SingleImageImport(outer, kPSDImportDescriptor, nullptr) {}

HRESULT PSDImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  // Close on failure drops a partly filled index along with the bytes.
  if (!ReadFileBytes(name, bytes_) || FAILED(IndexPsd(bytes_, index_))) {
    Close();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT PSDImport::Close() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint8_t>().swap(bytes_);
  index_ = {};
  return S_OK;
}

HRESULT PSDImport::Describe(ImageInfo& info) const {
  info = {};
  // No bytes means no open file. A file that opened but uses Zip or an unsupported mode or depth
  // gets E_NOTIMPL instead.
  if (bytes_.empty()) return E_FAIL;
  const uint32_t format = FormatOf(index_);
  if (format == UINT32_MAX || index_.UsesZip()) return E_NOTIMPL;
  info.frameCount = 1;
  info.layerCount = index_.layers.empty() ? 1 : static_cast<uint32_t>(index_.layers.size());
  FinishImageInfo(info, index_.width, index_.height, format, format == kIndexedFormat ? kPaletteEntries : 0, 0, 0);
  return S_OK;
}

HRESULT PSDImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  return Describe(*info);
}

// The colour table holds all reds, then all greens, then all blues.
void PSDImport::FillPalette(uint32_t* palette) const {
  // A table of another size leaves the caller's palette untouched. IndexPsd has already checked
  // that the table lies within the file.
  if (index_.colourDataLength != 3 * kPaletteEntries) return;
  const uint8_t* table = bytes_.data() + index_.colourDataOffset;
  for (uint32_t n = 0; n < kPaletteEntries; ++n) {
    // Entry 5 takes its red from byte 5, green from byte 261 and blue from byte 517.
    palette[n] = 0xFF000000u | uint32_t{table[n]} << 16 | uint32_t{table[kPaletteEntries + n]} << 8 |
                 table[2 * kPaletteEntries + n];
  }
}

HRESULT PSDImport::ReadPixels(IProgressSink* progress, uint32_t, uint32_t layer, void* pixels, uint32_t bufferSize,
                              void* palette) {
  if (pixels == nullptr) return E_INVALIDARG;
  ImageInfo info{};
  const HRESULT described = Describe(info);
  if (FAILED(described)) return described;
  // Without layers the count is 1, so only layer 0 passes, and it means the merged image.
  if (layer >= info.layerCount) return E_INVALIDARG;
  if (bufferSize < uint64_t{info.stride} * info.height) return E_FAIL;
  // Must come before decoding: DecodeLayer writes only inside its rectangles and relies on zeros
  // for the transparent rest.
  std::memset(pixels, 0, size_t{info.stride} * info.height);
  if (info.pixelFormat == kIndexedFormat) {
    if (palette != nullptr) FillPalette(static_cast<uint32_t*>(palette));
    return DecodeIndices(bytes_, index_, static_cast<uint8_t*>(pixels), info.stride, progress);
  }
  // Describe has let through only depths 8 and 16, so what is not 8 here is 16.
  if (index_.depth == 8) {
    const Canvas<uint8_t> canvas(pixels, info.stride, info.width, info.height);
    return index_.layers.empty() ? DecodeMerged(bytes_, index_, canvas, progress)
                                 : DecodeLayer(bytes_, index_, index_.layers[layer], canvas, progress);
  }
  const Canvas<uint16_t> canvas(pixels, info.stride, info.width, info.height);
  return index_.layers.empty() ? DecodeMerged(bytes_, index_, canvas, progress)
                               : DecodeLayer(bytes_, index_, index_.layers[layer], canvas, progress);
}
