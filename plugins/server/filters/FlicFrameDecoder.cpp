/*
 * Applies the sub-chunks of one frame, in file order, to a picture and palette that already hold
 * the previous frame. DecodeFlicFrame cuts out each sub-chunk and DecodeChunk picks the routine
 * for its type. The routines read through ChunkData, whose failure sticks, and the copy, run and
 * delta routines write through Rows, which clips and flips, so they need few bounds checks of
 * their own. After false the picture may be half changed.
 */
#include "plugins/server/filters/FlicFrameDecoder.h"

#include <cstring>

namespace {

constexpr size_t kChunkHeader = 6;
constexpr size_t kFrameHeader = 16;

enum FlicChunk : uint32_t {
  kWordDelta = 7,
  kColour256 = 4,
  kColour64 = 11,
  kByteDelta = 12,
  kBlack = 13,
  kByteRun = 15,
  kCopy = 16,
};

// One sub-chunk's data; reading past it fails every later read.
class ChunkData {
 public:
  ChunkData(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  bool ok() const { return ok_; }
  uint32_t U8() { return Take(1) ? data_[-1] : 0; }
  int32_t S8() { return static_cast<int8_t>(U8()); }
  uint32_t U16() { return Take(2) ? FlicU16(data_ - 2) : 0; }
  const uint8_t* Bytes(size_t count) { return Take(count) ? data_ - count : nullptr; }

 private:
  bool Take(size_t count) {
    // Comparing with left_ keeps data_ inside the chunk, and the cleared ok_ makes all later reads
    // give 0 or nullptr.
    if (!ok_ || count > left_) return ok_ = false;
    data_ += count;
    left_ -= count;
    return true;
  }
  const uint8_t* data_;
  size_t left_;
  bool ok_ = true;
};

// Image rows from the top; what falls outside the picture is dropped.
class Rows {
 public:
  explicit Rows(const FlicPicture& picture) : p_(picture) {}
  void Put(uint32_t row, uint32_t x, uint8_t value) const {
    // The picture is stored bottom row first: with a height of 200, row 0 goes to stored row 199.
    if (row < p_.height && x < p_.width) p_.pixels[size_t{p_.height - 1 - row} * p_.stride + x] = value;
  }
  uint32_t width() const { return p_.width; }
  uint32_t height() const { return p_.height; }

 private:
  const FlicPicture& p_;
};

bool Palette(ChunkData& in, uint32_t* palette, bool sixtyFour) {
  const uint32_t packets = in.U16();
  uint32_t entry = 0;
  for (uint32_t p = 0; p < packets && in.ok(); ++p) {
    entry += in.U8();
    const uint32_t stored = in.U8();
    // A count byte cannot hold 256, so 0 stands for it.
    const uint32_t count = stored == 0 ? 256 : stored;
    for (uint32_t n = 0; n < count && in.ok(); ++n, ++entry) {
      uint32_t rgb[3];
      for (uint32_t& v : rgb) {
        v = in.U8();
        // Spreads 0 to 63 over 0 to 255: 32 gives 8160 / 63 = 129.
        if (sixtyFour) v = v > 63 ? 255 : v * 255 / 63;
      }
      // The mask wraps a run past 255 back to 0 instead of writing beyond the table; a colour cut
      // short is not stored.
      if (in.ok()) palette[entry & 255] = 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    }
  }
  return in.ok();
}

bool Copy(ChunkData& in, const Rows& rows) {
  for (uint32_t r = 0; r < rows.height(); ++r) {
    const uint8_t* row = in.Bytes(rows.width());
    if (row == nullptr) return false;
    for (uint32_t x = 0; x < rows.width(); ++x) rows.Put(r, x, row[x]);
  }
  return true;
}

bool ByteRun(ChunkData& in, const Rows& rows) {
  for (uint32_t r = 0; r < rows.height(); ++r) {
    // The line's packet count is read but not used; reaching the width ends the line.
    in.U8();
    for (uint32_t x = 0; x < rows.width() && in.ok();) {
      const int32_t n = in.S8();
      // The sign is the reverse of LinePackets: here 0xFD (-3) means three literal bytes, and 3
      // means one byte repeated three times.
      if (n < 0) {
        for (int32_t k = 0; k < -n; ++k) rows.Put(r, x++, static_cast<uint8_t>(in.U8()));
      } else {
        const auto value = static_cast<uint8_t>(in.U8());
        for (int32_t k = 0; k < n; ++k) rows.Put(r, x++, value);
      }
    }
  }
  return in.ok();
}

// Packets of one line: a column skip, then n > 0 literal units or -n
// repeats of one unit, a unit being `unit` bytes.
bool LinePackets(ChunkData& in, const Rows& rows, uint32_t r, uint32_t packets, uint32_t unit, uint32_t& x) {
  for (uint32_t p = 0; p < packets && in.ok(); ++p) {
    // x runs on across the packets: a skip of 4 and then -3 with two-byte units fills columns 4 to
    // 9.
    x += in.U8();
    const int32_t n = in.S8();
    if (n > 0) {
      for (int32_t k = 0; k < n * static_cast<int32_t>(unit); ++k) rows.Put(r, x++, static_cast<uint8_t>(in.U8()));
    } else if (n < 0) {
      const uint8_t* value = in.Bytes(unit);
      if (value == nullptr) return false;
      for (int32_t k = 0; k < -n; ++k) {
        for (uint32_t b = 0; b < unit; ++b) rows.Put(r, x++, value[b]);
      }
    }
  }
  return in.ok();
}

bool ByteDelta(ChunkData& in, const Rows& rows) {
  const uint32_t first = in.U16();
  const uint32_t count = in.U16();
  for (uint32_t n = 0; n < count && in.ok(); ++n) {
    uint32_t x = 0;
    if (!LinePackets(in, rows, first + n, in.U8(), 1, x)) return false;
  }
  return in.ok();
}

bool WordDelta(ChunkData& in, const Rows& rows) {
  const uint32_t lines = in.U16();
  uint32_t r = 0;
  for (uint32_t done = 0; done < lines && in.ok();) {
    uint32_t word = in.U16();
    if ((word & 0xC000) == 0xC000) {
      // Both top bits set mean a negative 16-bit line skip, so 0xFFFB moves down 5. It does not
      // count as one of the lines.
      r += 0x10000 - word;
      continue;
    }
    bool hasLast = false;
    uint8_t last = 0;
    if ((word & 0xC000) == 0x8000) {
      // The low byte is a single pixel value; the packet count is in the next word.
      hasLast = true;
      last = static_cast<uint8_t>(word);
      word = in.U16();
    }
    if ((word & 0xC000) != 0) return false;
    uint32_t x = 0;
    if (!LinePackets(in, rows, r, word, 2, x)) return false;
    if (hasLast) rows.Put(r, x, last);
    ++r;
    ++done;
  }
  return in.ok();
}

bool DecodeChunk(uint32_t type, ChunkData& in, const FlicPicture& picture) {
  const Rows rows(picture);
  switch (type) {
    case kColour256: return Palette(in, picture.palette, false);
    case kColour64: return Palette(in, picture.palette, true);
    case kBlack: std::memset(picture.pixels, 0, size_t{picture.stride} * picture.height); return true;
    case kCopy: return Copy(in, rows);
    case kByteRun: return ByteRun(in, rows);
    case kByteDelta: return ByteDelta(in, rows);
    case kWordDelta: return WordDelta(in, rows);
    default: return true;  // stamps and the like carry nothing for the picture
  }
}

}  // namespace

bool DecodeFlicFrame(const std::vector<uint8_t>& bytes, const FlicFrameRecord& frame, const FlicPicture& picture) {
  size_t at = frame.offset + kFrameHeader;
  for (uint32_t n = 0; n < frame.subChunks; ++n) {
    if (frame.end - at < kChunkHeader) return false;
    const uint32_t size = FlicU32(&bytes[at]);
    if (size < kChunkHeader || size > frame.end - at) return false;
    ChunkData in(&bytes[at + kChunkHeader], size - kChunkHeader);
    if (!DecodeChunk(FlicU16(&bytes[at + 4]), in, picture)) return false;
    // Moves by the stated size, so bytes the decoder left unread are passed over.
    at += size;
  }
  return true;
}
