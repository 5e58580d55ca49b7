/*
 * Describes how the rows of an uncompressed image are laid out and converts them to and from
 * 32-bit pixels with red in bits 16 to 23. A format comes either from a caller's header, which is
 * checked first, or from a bare size and depth. Both ways fix the masks, palette and row size that
 * decoding and encoding then rely on. Indexed depths go through the palette, where encoding
 * searches for the closest colour, while 16-bit and masked 32-bit pixels go through the channel
 * helpers.
 */
#include "gdi/DibFormat.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Images are kept within 32768 x 32768 and 2 GiB of rows, far above what the
// program draws and low enough that nothing overflows.
constexpr int32_t kMaxDimension = 32768;
// The limit still matters when both dimensions pass: 32768 x 32768 takes exactly 2 GiB at 16 bits
// and is accepted, but 4 GiB at 32 bits and is refused.
constexpr uint64_t kMaxImageBytes = 1ull << 31;
// Headers of at least this size hold the three colour masks themselves.
constexpr DWORD kMasksInHeaderSize = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);

// Scales one masked channel to 8 bits. The mask must be a single run of ones, since its lowest bit
// and its bit count alone describe it.
uint32_t ExtractChannel(uint32_t value, DWORD mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t v = (value & mask) >> shift;
  if (bits >= 8) return v >> (bits - 8);
  // Widen by repeating the top bits, so full scale stays full scale.
  uint32_t out = 0;
  // For the 5-bit value 22 the loop runs twice and gives 22 * 32 + 22 = 726 in 10 bits; dropping
  // the lowest 2 bits leaves 181. The full value 31 becomes 255.
  for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | v;
  int total = ((8 + bits - 1) / bits) * bits;
  return (out >> (total - 8)) & 0xFF;
}

// The reverse of ExtractChannel: narrow channels drop low bits, so 181 in 5 bits is 22 again.
// Wider channels are padded with zero bits.
uint32_t InsertChannel(uint32_t value8, DWORD mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << shift) & mask;
}

// Index and grey level are the same number, so an 8-bit device pixel decodes to its own level.
std::vector<uint32_t> GreyRamp() {
  std::vector<uint32_t> grey(256);
  for (uint32_t i = 0; i < 256; ++i) grey[i] = (i << 16) | (i << 8) | i;
  return grey;
}

bool ContiguousMask(DWORD mask) {
  if (mask == 0) return true;
  DWORD shifted = mask >> std::countr_zero(mask);
  // A run of ones plus one shares no bit with the run: 0x07E0 shifts down to 0x3F, and 0x3F & 0x40
  // is 0. A gap leaves a bit behind, as 0x5 & 0x6 = 0x4 shows.
  return (shifted & (shifted + 1)) == 0;
}

}  // namespace

// Fills a local copy and moves it out at the end, so format is unchanged on failure. No buffer
// length is passed: the memory behind info must hold the masks or colour table that the header
// announces.
bool DibFormat::FromInfo(const BITMAPINFO* info, UINT usage, DibFormat& format) {
  if (info == nullptr || usage != DIB_RGB_COLORS) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  // Checking the range before the sign is dropped keeps the negation of biHeight below from
  // overflowing.
  if (h.biWidth > kMaxDimension || h.biHeight > kMaxDimension || h.biHeight < -kMaxDimension) return false;
  DibFormat f;
  f.width_ = h.biWidth;
  f.height_ = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f.topDown_ = h.biHeight < 0;
  f.bitsPerPixel_ = h.biBitCount;
  f.compression_ = h.biCompression;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 24:
      if (h.biCompression != BI_RGB) return false;
      break;
    case 16: case 32:
      if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return false;
      break;
    default:
      return false;
  }
  const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    // Longer headers carry the masks as their own fields right after the
    // basic header; the basic header is followed by them.
    const uint8_t* masks = h.biSize >= kMasksInHeaderSize ? reinterpret_cast<const uint8_t*>(info) + sizeof h : table;
    std::memcpy(f.masks_, masks, sizeof f.masks_);
    for (DWORD m : f.masks_)
      if (!ContiguousMask(m)) return false;
  } else if (h.biBitCount == 16) {
    // Without masks of their own, 16-bit pixels are 5-5-5 with the top bit unused.
    f.masks_[0] = 0x7C00u;
    f.masks_[1] = 0x03E0u;
    f.masks_[2] = 0x001Fu;
  }
  if (h.biBitCount <= 8) {
    uint32_t entries = 1u << h.biBitCount;
    uint32_t used = h.biClrUsed == 0 || h.biClrUsed > entries ? entries : h.biClrUsed;
    // The palette has an entry for each possible index, even if the header supplies fewer. An
    // 8-bit image with 16 colours gets 240 black entries after them, so DecodeRow can look up
    // whatever byte it meets.
    f.palette_.resize(entries, 0);
    for (uint32_t i = 0; i < used; ++i) {
      RGBQUAD q;
      std::memcpy(&q, table + 4 * i, sizeof q);
      f.palette_[i] = (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
    }
  }
  f.rowBytes_ = AlignedRowBytes(f.width_, f.bitsPerPixel_);
  // The row size must be set before this test, because ImageBytes multiplies it by the height.
  if (f.ImageBytes() > kMaxImageBytes) return false;
  format = std::move(f);
  return true;
}

DibFormat DibFormat::Device(int32_t width, int32_t height, int bitsPerPixel) {
  DibFormat f;
  f.width_ = width;
  f.height_ = height;
  f.topDown_ = true;
  f.bitsPerPixel_ = bitsPerPixel;
  if (bitsPerPixel == 16) {
    f.masks_[0] = 0xF800u;
    f.masks_[1] = 0x07E0u;
    f.masks_[2] = 0x001Fu;
    f.compression_ = BI_BITFIELDS;
  }
  // An 8-bit device bitmap holds one grey level per pixel.
  if (bitsPerPixel <= 8) f.palette_ = bitsPerPixel == 8 ? GreyRamp() : DefaultPalette(bitsPerPixel);
  // Rows are padded to 2 bytes here but to 4 in FromInfo: 10 pixels of 24 bits take 30 bytes in
  // this layout and 32 in the other.
  f.rowBytes_ = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
  return f;
}

std::vector<uint32_t> DibFormat::DefaultPalette(int bitsPerPixel) {
  std::vector<uint32_t> vga = {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u,
                               0x008080u, 0xC0C0C0u, 0x808080u, 0xFF0000u, 0x00FF00u, 0xFFFF00u,
                               0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu};
  if (bitsPerPixel == 1) return {0x000000u, 0xFFFFFFu};
  if (bitsPerPixel == 4) return vga;
  // The sixteen colours, a 6 x 6 x 6 cube and a grey ramp.
  std::vector<uint32_t> palette = vga;
  // Steps of 51 run from 0 to 255. The cube adds 216 colours to the first 16, which leaves 24
  // places for the greys 10 to 240.
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t g = 0; g < 6; ++g)
      for (uint32_t b = 0; b < 6; ++b) palette.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
  for (uint32_t i = 1; palette.size() < 256; ++i) {
    uint32_t v = i * 10;
    palette.push_back(v << 16 | v << 8 | v);
  }
  return palette;
}

// Writes count pixels starting at column first of the row; out is filled from its beginning, and
// the caller keeps the range within the row.
void DibFormat::DecodeRow(const uint8_t* row, int32_t first, int32_t count, uint32_t* out) const {
  switch (bitsPerPixel_) {
    case 1:
      for (int32_t i = 0; i < count; ++i) {
        int32_t x = first + i;
        // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted down by 7 - 2 =
        // 5.
        out[i] = palette_[(row[x >> 3] >> (7 - (x & 7))) & 1];
      }
      break;
    case 4:
      for (int32_t i = 0; i < count; ++i) {
        int32_t x = first + i;
        // Even columns use the high half of the byte, odd ones the low half.
        out[i] = palette_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
      }
      break;
    case 8:
      for (int32_t i = 0; i < count; ++i) out[i] = palette_[row[first + i]];
      break;
    case 24:
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = row + 3 * static_cast<size_t>(first + i);
        out[i] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
      }
      break;
    case 16:
      for (int32_t i = 0; i < count; ++i) {
        uint16_t v;
        std::memcpy(&v, row + 2 * static_cast<size_t>(first + i), 2);
        out[i] = (ExtractChannel(v, masks_[0]) << 16) | (ExtractChannel(v, masks_[1]) << 8) |
                 ExtractChannel(v, masks_[2]);
      }
      break;
    case 32:
      if (compression_ == BI_RGB) {
        // The bytes already match the surface layout, so they are copied whole, top byte included.
        std::memcpy(out, row + 4 * static_cast<size_t>(first), 4 * static_cast<size_t>(count));
      } else {
        for (int32_t i = 0; i < count; ++i) {
          uint32_t v;
          std::memcpy(&v, row + 4 * static_cast<size_t>(first + i), 4);
          out[i] = (ExtractChannel(v, masks_[0]) << 16) | (ExtractChannel(v, masks_[1]) << 8) |
                   ExtractChannel(v, masks_[2]);
        }
      }
      break;
    default:
      break;
  }
}

uint8_t DibFormat::NearestIndex(uint32_t pixel) const {
  uint32_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (size_t i = 0; i < palette_.size(); ++i) {
    uint32_t p = palette_[i];
    int32_t dr = static_cast<int32_t>((p >> 16) & 0xFF) - static_cast<int32_t>((pixel >> 16) & 0xFF);
    int32_t dg = static_cast<int32_t>((p >> 8) & 0xFF) - static_cast<int32_t>((pixel >> 8) & 0xFF);
    int32_t db = static_cast<int32_t>(p & 0xFF) - static_cast<int32_t>(pixel & 0xFF);
    int32_t d = dr * dr + dg * dg + db * db;
    // The strict comparison lets the lowest index win among equal distances, so a colour listed
    // twice maps to its first entry.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint32_t>(i);
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

void DibFormat::EncodeRow(const uint32_t* pixels, int32_t count, uint8_t* row) const {
  switch (bitsPerPixel_) {
    case 1:
    case 4:
    case 8: {
      // Pixels below 8 bits are merged in with OR, so old bits must be cleared first. Padding
      // after the last used byte is not written.
      if (bitsPerPixel_ < 8) std::memset(row, 0, (static_cast<size_t>(count) * bitsPerPixel_ + 7) / 8);
      // Runs of one colour are common; look each run's index up once.
      uint32_t last = 0;
      uint8_t index = 0;
      for (int32_t x = 0; x < count; ++x) {
        // The first pixel needs its own test, since it may equal the initial value of last before
        // an index has been looked up.
        if (x == 0 || pixels[x] != last) {
          last = pixels[x];
          index = NearestIndex(last & 0xFFFFFFu);
        }
        if (bitsPerPixel_ == 1) row[x >> 3] |= static_cast<uint8_t>(index << (7 - (x & 7)));
        else if (bitsPerPixel_ == 4) row[x >> 1] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4));
        else row[x] = index;
      }
      break;
    }
    case 24:
      for (int32_t x = 0; x < count; ++x) {
        uint8_t* p = row + 3 * static_cast<size_t>(x);
        p[0] = static_cast<uint8_t>(pixels[x]);
        p[1] = static_cast<uint8_t>(pixels[x] >> 8);
        p[2] = static_cast<uint8_t>(pixels[x] >> 16);
      }
      break;
    case 16:
      for (int32_t x = 0; x < count; ++x) {
        uint32_t p = pixels[x];
        uint16_t v = static_cast<uint16_t>(InsertChannel((p >> 16) & 0xFF, masks_[0]) |
                                           InsertChannel((p >> 8) & 0xFF, masks_[1]) | InsertChannel(p & 0xFF, masks_[2]));
        std::memcpy(row + 2 * static_cast<size_t>(x), &v, 2);
      }
      break;
    case 32:
      if (compression_ == BI_RGB) {
        std::memcpy(row, pixels, 4 * static_cast<size_t>(count));
      } else {
        for (int32_t x = 0; x < count; ++x) {
          uint32_t p = pixels[x];
          uint32_t v = InsertChannel((p >> 16) & 0xFF, masks_[0]) | InsertChannel((p >> 8) & 0xFF, masks_[1]) |
                       InsertChannel(p & 0xFF, masks_[2]);
          std::memcpy(row + 4 * static_cast<size_t>(x), &v, 4);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace platform
