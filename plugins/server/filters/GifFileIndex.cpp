/*
 * Walks a GIF file block by block and notes where its colour tables and image data lie, without
 * decoding pixels. IndexGif reads the header and screen descriptor, then loops over the blocks; a
 * graphic control block fills a pending record that the next image completes. Reads go through
 * Cursor, which checks them against the file's length, so a file that ends before its end marker
 * gives E_FAIL.
 */
#include "plugins/server/filters/GifFileIndex.h"

#include <algorithm>
#include <cstring>

#include "platform/com.h"

namespace {

constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImage = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kApplication = 0xFF;
constexpr size_t kScreenDescriptorSize = 7;
constexpr size_t kImageDescriptorSize = 9;
constexpr size_t kControlSize = 4;
constexpr size_t kApplicationSize = 11;
constexpr size_t kLoopSize = 3;

class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool Take(size_t count, const uint8_t** out) {
    // position_ never exceeds the size, so the difference cannot wrap, as a sum with a large count
    // could.
    if (bytes_.size() - position_ < count) return false;
    *out = bytes_.data() + position_;
    position_ += count;
    return true;
  }
  bool Byte(uint8_t* out) {
    const uint8_t* at = nullptr;
    if (!Take(1, &at)) return false;
    *out = *at;
    return true;
  }
  // One sub-block's length and bytes; false for a short file.
  bool SubBlock(uint8_t* length, const uint8_t** data) { return Byte(length) && Take(*length, data); }
  // Succeeds only at a zero-length block. Each round uses at least one byte, so the loop ends.
  bool SkipSubBlocks() {
    for (;;) {
      uint8_t length = 0;
      const uint8_t* data = nullptr;
      if (!SubBlock(&length, &data)) return false;
      if (length == 0) return true;
    }
  }
  size_t position() const { return position_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

uint16_t Le16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// The low three bits hold the size as a power of two: 0 gives 2 entries, 7 gives 256.
uint32_t TableEntries(uint8_t packed) {
  return 2u << (packed & 7);
}

// A graphic control block belongs to the image that follows it.
bool ReadControl(Cursor& in, GifImageRecord& pending) {
  uint8_t length = 0;
  const uint8_t* data = nullptr;
  if (!in.SubBlock(&length, &data) || length != kControlSize) return false;
  pending.hasControl = true;
  pending.controlPacked = data[0];
  pending.delay = Le16(data + 1);
  pending.transparentIndex = data[3];
  return in.SkipSubBlocks();
}

// Blocks of other applications are skipped, but a NETSCAPE one with a version other than 2.0 makes
// the whole file fail.
bool ReadApplication(Cursor& in, GifFileIndex& index) {
  uint8_t length = 0;
  const uint8_t* data = nullptr;
  if (!in.SubBlock(&length, &data) || length != kApplicationSize) return false;
  if (std::memcmp(data, "NETSCAPE", 8) == 0) {
    if (std::memcmp(data + 8, "2.0", 3) != 0) return false;
    if (!in.SubBlock(&length, &data) || length != kLoopSize) return false;
    // The first data byte is passed over; the next two hold the repeats after the first showing,
    // so 2 means 3 plays.
    const uint32_t count = Le16(data + 1);
    // Counted in 32 bits, so 65535 repeats does not wrap into "for ever".
    index.plays = count == 0 ? 0 : std::min(count + 1, kGifMaxPlays);
    index.hasLoop = true;
  }
  return in.SkipSubBlocks();
}

bool ReadImage(Cursor& in, GifImageRecord& image) {
  const uint8_t* descriptor = nullptr;
  if (!in.Take(kImageDescriptorSize, &descriptor)) return false;
  image.left = Le16(descriptor);
  image.top = Le16(descriptor + 2);
  image.width = Le16(descriptor + 4);
  image.height = Le16(descriptor + 6);
  image.imagePacked = descriptor[8];
  if (image.HasLocalTable()) {
    image.localEntries = TableEntries(image.imagePacked);
    image.localOffset = in.position();
    const uint8_t* table = nullptr;
    if (!in.Take(size_t{image.localEntries} * 3, &table)) return false;
  }
  // Points at the code size byte, ahead of the first sub-block.
  image.dataOffset = in.position();
  uint8_t codeSize = 0;
  return in.Byte(&codeSize) && in.SkipSubBlocks();
}

}  // namespace

// A file without images still succeeds, with an empty list. After E_FAIL the index may be partly
// filled.
HRESULT IndexGif(const std::vector<uint8_t>& bytes, GifFileIndex& index) {
  index = {};
  Cursor in(bytes);
  const uint8_t* header = nullptr;
  if (!in.Take(6, &header)) return E_FAIL;
  if (std::memcmp(header, "GIF87a", 6) == 0) {
    index.version = 0;
  } else if (std::memcmp(header, "GIF89a", 6) == 0) {
    index.version = 1;
  } else {
    return E_FAIL;
  }
  const uint8_t* screen = nullptr;
  if (!in.Take(kScreenDescriptorSize, &screen)) return E_FAIL;
  index.screenWidth = Le16(screen);
  index.screenHeight = Le16(screen + 2);
  index.background = screen[5];
  if ((screen[4] & 0x80) != 0) {
    index.globalEntries = TableEntries(screen[4]);
    index.globalOffset = in.position();
    const uint8_t* table = nullptr;
    if (!in.Take(size_t{index.globalEntries} * 3, &table)) return E_FAIL;
  }
  GifImageRecord pending{};
  for (;;) {
    uint8_t introducer = 0;
    if (!in.Byte(&introducer)) return E_FAIL;
    // A zero byte where a block should start is accepted as the end, like the trailer; a file that
    // just stops is not.
    if (introducer == kTrailer || introducer == 0) return S_OK;
    if (introducer == kImage) {
      if (!ReadImage(in, pending)) return E_FAIL;
      index.images.push_back(pending);
      // Cleared so that a control block's delay and transparency do not carry over to a later
      // image.
      pending = {};
      continue;
    }
    uint8_t label = 0;
    if (introducer != kExtension || !in.Byte(&label)) return E_FAIL;
    // Other extensions, such as comments, are skipped and leave the pending control in place for
    // the image after them.
    const bool read = label == kGraphicControl ? ReadControl(in, pending)
                      : label == kApplication  ? ReadApplication(in, index)
                                               : in.SkipSubBlocks();
    if (!read) return E_FAIL;
  }
}
