/*
 * Walks a PSD file held in memory and records where its parts lie, without decoding pixels.
 * IndexPsd reads the header, steps over the colour table and resources, and passes one Cursor on
 * through the layer section. There the layer records come first and the channel data after them,
 * so PlaceChannels can run only when all records are read. Lengths from the file are compared with
 * the bytes that remain before they are used, and the offsets stored in the index count from the
 * start of the buffer.
 */
#include "plugins/server/filters/PsdFileIndex.h"

#include <cstring>

#include "platform/com.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kHeaderSize = 26;
constexpr uint32_t kPsdMaxSide = 30000;
constexpr uint16_t kPsdMaxChannels = 56;

// Reads big-endian numbers; a read past the end makes every later one fail.
class Cursor {
 public:
  // The start must not lie past the end: the checks below compute size minus at_ unsigned, and
  // Skip, Seek and U keep at_ within the size.
  Cursor(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  size_t size() const { return bytes_.size(); }
  bool Skip(uint64_t count) {
    // Compares with what remains instead of adding to at_, so a huge count cannot overflow.
    if (!ok_ || count > bytes_.size() - at_) return ok_ = false;
    at_ += static_cast<size_t>(count);
    return true;
  }
  void Seek(size_t at) {
    if (at > bytes_.size()) ok_ = false;
    else at_ = at;
  }
  // Returns 0 once the cursor has failed, so a caller may read several fields and test ok() once.
  // The bytes 01 2C give 300.
  uint32_t U(int width) {
    if (!ok_ || static_cast<size_t>(width) > bytes_.size() - at_) {
      ok_ = false;
      return 0;
    }
    uint32_t value = 0;
    for (int n = 0; n < width; ++n) value = value << 8 | bytes_[at_++];
    return value;
  }
  uint16_t U16() { return static_cast<uint16_t>(U(2)); }
  uint32_t U32() { return U(4); }
  int32_t I32() { return static_cast<int32_t>(U(4)); }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_;
  bool ok_ = true;
};

bool ReadRect(Cursor& in, PsdRect& rect) {
  rect.top = in.I32();
  rect.left = in.I32();
  rect.bottom = in.I32();
  rect.right = in.I32();
  // The difference of two 32-bit coordinates may not fit in 32 bits. Empty rectangles and negative
  // origins pass; PSDImport clips them to the canvas.
  const int64_t rows = int64_t{rect.bottom} - rect.top;
  const int64_t columns = int64_t{rect.right} - rect.left;
  return in.ok() && rows >= 0 && columns >= 0 && rows <= kPsdMaxSide && columns <= kPsdMaxSide;
}

bool ReadLayerRecord(Cursor& in, PsdLayer& layer) {
  if (!ReadRect(in, layer.rect)) return false;
  const uint16_t count = in.U16();
  if (!in.ok() || count > kPsdMaxChannels) return false;
  layer.channels.resize(count);
  for (PsdChannel& channel : layer.channels) {
    channel.id = static_cast<int16_t>(in.U16());
    channel.length = in.U32();
  }
  in.Skip(12);  // blend signature and key, opacity, clipping, flags, filler
  const uint32_t extra = in.U32();
  const size_t extraStart = in.at();
  // Moves past the whole extra block at once, so the next record starts in the right place however
  // much of the block is understood. Copies of the cursor then look inside it.
  if (!in.Skip(extra)) return false;
  Cursor inner = in;
  inner.Seek(extraStart);
  const uint32_t maskLength = inner.U32();
  layer.mask = {0, 0, 0, 0};
  if (maskLength != 0) {
    // A further copy reads the rectangle, so that inner can skip the full mask length from its own
    // position, such as 20 bytes of which 16 are the rectangle.
    Cursor mask = inner;
    if (maskLength < 16 || !ReadRect(mask, layer.mask)) return false;
  }
  inner.Skip(maskLength);
  // Rejects a mask that runs beyond the extra block, and a block shorter than the 4-byte mask
  // length.
  return inner.ok() && inner.at() <= in.at();
}

// Channel data follows the records, each channel's by its stored length.
bool PlaceChannels(Cursor& in, size_t sectionEnd, std::vector<PsdLayer>& layers) {
  size_t at = in.at();
  for (PsdLayer& layer : layers) {
    for (PsdChannel& channel : layer.channels) {
      // The length includes the 2-byte compression code. The caller has checked that at starts
      // within the section, and this test keeps it there, so the subtraction cannot wrap.
      if (channel.length < 2 || channel.length > sectionEnd - at) return false;
      // With data starting at 1000, channels of 502 and 300 bytes get the offsets 1000 and 1502.
      channel.offset = at;
      in.Seek(at);
      channel.compression = in.U16();
      if (channel.compression > kPsdZipPredicted) return false;
      at += channel.length;
    }
  }
  return in.ok();
}

bool ReadLayerSection(Cursor& in, PsdFileIndex& index) {
  const uint32_t sectionLength = in.U32();
  const size_t sectionStart = in.at();
  if (!in.ok() || sectionLength > in.size() - sectionStart) return false;
  const size_t sectionEnd = sectionStart + sectionLength;
  // Set before the early returns, because a file without layers depends on the merged image.
  index.mergedOffset = sectionEnd;
  if (sectionLength == 0) return true;
  const uint32_t infoLength = in.U32();
  if (!in.ok() || infoLength > sectionEnd - in.at()) return false;
  if (infoLength == 0) return true;
  const size_t infoEnd = in.at() + infoLength;
  const auto stored = static_cast<int16_t>(in.U16());
  // The stored count may be negative and only its size matters here: -3 means 3 layers. Negating
  // as int32_t also holds for -32768.
  const uint32_t count = static_cast<uint32_t>(stored < 0 ? -int32_t{stored} : stored);
  if (!in.ok() || count > kMaxImageLayers) return false;
  if (count == 0) return true;
  index.layers.resize(count);
  for (PsdLayer& layer : index.layers) {
    if (!ReadLayerRecord(in, layer)) return false;
  }
  return in.at() <= infoEnd && PlaceChannels(in, infoEnd, index.layers);
}

}  // namespace

// The merged image's compression counts only without layers, since IndexPsd reads it only then.
bool PsdFileIndex::UsesZip() const {
  if (layers.empty()) return mergedCompression >= kPsdZip;
  for (const PsdLayer& layer : layers) {
    for (const PsdChannel& channel : layer.channels) {
      if (channel.compression >= kPsdZip) return true;
    }
  }
  return false;
}

HRESULT IndexPsd(const std::vector<uint8_t>& bytes, PsdFileIndex& index) {
  index = {};
  // The 26 bytes cover each fixed header field, so the reads up to the mode cannot fail.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "8BPS", 4) != 0) return E_FAIL;
  Cursor in(bytes, 4);
  const uint16_t version = in.U16();
  in.Skip(6);
  index.channels = in.U16();
  index.height = in.U32();
  index.width = in.U32();
  index.depth = in.U16();
  index.mode = in.U16();
  if (version != 1 || index.channels == 0 || index.channels > kPsdMaxChannels || index.width == 0 ||
      index.height == 0 || index.width > kMaxImageSide || index.height > kMaxImageSide) {
    return E_FAIL;
  }
  index.colourDataLength = in.U32();
  index.colourDataOffset = in.at();
  in.Skip(index.colourDataLength);
  in.Skip(in.U32());  // image resources
  if (!in.ok() || !ReadLayerSection(in, index)) return E_FAIL;
  // Indexed layers have no pixel format of their own; the merged image stands for them.
  if (index.mode == kPsdIndexed) index.layers.clear();
  // A file with layers is accepted without a look at its merged image, and mergedCompression stays
  // 0.
  if (index.layers.empty()) {
    Cursor merged(bytes, index.mergedOffset);
    index.mergedCompression = merged.U16();
    if (!merged.ok() || index.mergedCompression > kPsdZipPredicted) return E_FAIL;
  }
  return S_OK;
}
