// One stored pixel read into and written from the two span forms, per
// format. The span loops are built from these; they are also the plain
// reference the faster loops are tested against.
#pragma once

#include "imaging/pixels/InversePalette.h"
#include "imaging/pixels/SpanCompositor.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Pack32 puts blue in the lowest bits, and only on a little-endian machine does storing that word
// give the byte order blue, green, red, alpha.
static_assert(std::endian::native == std::endian::little, "spans and rows are little-endian");

namespace formats {

constexpr uint32_t kOpaque8 = 255;
constexpr uint32_t kOpaque16 = 65535;
// Multiplying a byte by 257 repeats it in both halves of a u16: 0x80 becomes 0x8080 and 255
// becomes 65535. Shifting right by 8 gives the byte back exactly.
constexpr uint16_t kWiden = 257;

// memcpy allows any address, so a row need not be aligned for the word size, and it avoids
// breaking the aliasing rules.
inline uint16_t LoadU16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
// Keeps the low 16 bits of value and drops the rest.
inline void StoreU16(uint8_t* at, uint32_t value) {
  const auto narrow = static_cast<uint16_t>(value);
  std::memcpy(at, &narrow, sizeof narrow);
}
inline uint32_t LoadU32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline void StoreU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

// 32-bit span pixels: bytes blue, green, red, alpha.
constexpr uint32_t Pack32(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  // Nothing is masked here, so each argument must already be within 0 to 255; a larger one would
  // spill into the next channel.
  return b | (g << 8) | (r << 16) | (a << 24);
}
constexpr uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }
constexpr uint32_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
constexpr uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
constexpr uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

// 64-bit span pixels: four u16 blue, green, red, alpha.
enum Wide : int { kB = 0, kG = 1, kR = 2, kA = 3 };

inline void Widen(uint32_t pixel, uint16_t* out) {
  out[kB] = static_cast<uint16_t>(Blue(pixel) * kWiden);
  out[kG] = static_cast<uint16_t>(Green(pixel) * kWiden);
  out[kR] = static_cast<uint16_t>(Red(pixel) * kWiden);
  out[kA] = static_cast<uint16_t>(Alpha(pixel) * kWiden);
}

// The start of the row, without run.x added, so the index i given to the accessors below counts
// from the row's first pixel.
inline uint8_t* Row(const SpanCompositor& run) { return static_cast<uint8_t*>(run.row); }

inline bool Writes(const SpanCompositor& run, uint32_t bit) { return (run.flags & bit) != 0; }

// ---- indexed: 0, 1, 2 ----

inline uint32_t PaletteEntry(const SpanCompositor& run, uint32_t index) {
  // An index past the palette reads as transparent black.
  return run.palette != nullptr && index < run.paletteCount ? run.palette[index] : 0;
}

// Null when no tree has been prepared; both callers then fall back to index 0.
inline const InversePaletteNode* Leaf(const SpanCompositor& run, const uint32_t bgra[4]) {
  return run.inversePalette != nullptr ? &FindInversePaletteLeaf(run.inversePalette, bgra) : nullptr;
}

inline uint32_t LeafIndex32(const SpanCompositor& run, uint32_t pixel) {
  const uint32_t bgra[4] = {Blue(pixel), Green(pixel), Red(pixel), Alpha(pixel)};
  const InversePaletteNode* leaf = Leaf(run, bgra);
  return leaf != nullptr ? leaf->index : 0;
}

inline uint32_t LeafIndex64(const SpanCompositor& run, const uint16_t* pixel) {
  // Rounds to the nearest step where the channel stores below truncate: 0x7F80 gives 128 here, but
  // 127 by a plain shift. 65535 gives 256, which the tree lookup accepts.
  const uint32_t bgra[4] = {(pixel[kB] + 128u) >> 8, (pixel[kG] + 128u) >> 8, (pixel[kR] + 128u) >> 8,
                            (pixel[kA] + 128u) >> 8};
  const InversePaletteNode* leaf = Leaf(run, bgra);
  return leaf != nullptr ? leaf->index : 0;
}

// Joins palette handling, which is the same for the three indexed formats, with a Layout that
// knows the bit packing. Reads go from Get to the palette entry; writes go from the tree's leaf to
// Put. The masked stores are left to the layout, because the 1-bit one does not use the tree.
template <typename Layout>
struct Indexed {
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) { return PaletteEntry(run, Layout::Get(Row(run), i)); }
  // Palette entries have 8 bits per channel, so the wide read only repeats those bytes and adds no
  // precision.
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) { Widen(Read32(run, i), out); }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    Layout::Put(Row(run), i, LeafIndex32(run, pixel));
  }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    Layout::Put(Row(run), i, LeafIndex64(run, pixel));
  }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) { Layout::Masked32(run, i, pixel); }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) { Layout::Masked64(run, i, pixel); }
};

struct Bits1 {
  // Pixel 10 is in byte 1 (10 >> 3) and is shifted down by 5 (7 - 2), as the first pixel of a byte
  // sits in its top bit.
  static uint32_t Get(const uint8_t* row, uint32_t i) { return (row[i >> 3] >> (7 - (i & 7))) & 1; }
  static void Put(uint8_t* row, uint32_t i, uint32_t index) {
    // Changes one bit and keeps the other seven pixels of the byte, so the byte is read before it
    // is written. Pixel 10 uses bit 0x20. Any nonzero index sets the bit.
    const auto bit = static_cast<uint8_t>(0x80 >> (i & 7));
    row[i >> 3] = static_cast<uint8_t>(index != 0 ? row[i >> 3] | bit : row[i >> 3] & ~bit);
  }
  // The channel-masked store of a 1-bit row thresholds the brightness instead
  // of looking up the palette.
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    // The sum reaches 765 at most, and 383 is the first whole number above half of it: 127 + 128 +
    // 128 gives 1, 127 + 127 + 128 gives 0. Neither alpha nor the write mask is consulted.
    Put(Row(run), i, Blue(pixel) + Green(pixel) + Red(pixel) >= 383 ? 1 : 0);
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    // The same halfway test at 16 bits, where the sum reaches 196605. Widening the first term
    // makes the whole addition unsigned 32-bit.
    Put(Row(run), i, uint32_t{pixel[kB]} + pixel[kG] + pixel[kR] >= 98303 ? 1 : 0);
  }
};

// Gives a layout masked stores that equal its plain ones. An index stands for all four channels
// together, so there is no way to write just some of them, and the write mask is ignored. Self is
// the deriving layout, whose Put is called without virtual dispatch.
template <typename Self>
struct PlainMasked {
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    Self::Put(Row(run), i, LeafIndex32(run, pixel));
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    Self::Put(Row(run), i, LeafIndex64(run, pixel));
  }
};

struct Bits4 : PlainMasked<Bits4> {
  static uint32_t Get(const uint8_t* row, uint32_t i) {
    // A byte 0x5A holds 5 for the even pixel and 10 for the odd one.
    return (i & 1) != 0 ? row[i >> 1] & 0x0F : row[i >> 1] >> 4;
  }
  static void Put(uint8_t* row, uint32_t i, uint32_t index) {
    // Two pixels share this byte, so the other nibble is kept and the index is cut to four bits.
    // Writing index 3 to an even pixel turns 0x5A into 0x3A.
    uint8_t& cell = row[i >> 1];
    cell = (i & 1) != 0 ? static_cast<uint8_t>((cell & 0xF0) | (index & 0x0F))
                        : static_cast<uint8_t>((cell & 0x0F) | ((index & 0x0F) << 4));
  }
};

struct Bits8 : PlainMasked<Bits8> {
  static uint32_t Get(const uint8_t* row, uint32_t i) { return row[i]; }
  // Keeps the low eight bits, enough for the 256 entries an inverse palette may be built from.
  static void Put(uint8_t* row, uint32_t i, uint32_t index) { row[i] = static_cast<uint8_t>(index); }
};

using Indexed1Format = Indexed<Bits1>;
using Indexed4Format = Indexed<Bits4>;
using Indexed8Format = Indexed<Bits8>;

// ---- grey: 3, 4, 5 (the value is the span's alpha) ----

struct Grey16Format {
  // Colour reads as zero and the stored value's high byte becomes alpha; the low byte is lost in a
  // 32-bit span.
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) { return Pack32(0, 0, 0, LoadU16(Row(run) + 2 * size_t{i}) >> 8); }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) {
    out[kB] = out[kG] = out[kR] = 0;
    out[kA] = LoadU16(Row(run) + 2 * size_t{i});
  }
  // The byte goes into the high half and the low half becomes zero, so alpha 255 is stored as
  // 0xFF00, not 0xFFFF. A 32-bit read returns the same byte.
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) { StoreU16(Row(run) + 2 * size_t{i}, Alpha(pixel) << 8); }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) { StoreU16(Row(run) + 2 * size_t{i}, pixel[kA]); }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    // Only alpha is stored, so the three colour flags have no effect and without the alpha flag
    // the pixel stays as it was.
    if (Writes(run, kSpanWriteAlpha)) Write32(run, i, pixel);
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    if (Writes(run, kSpanWriteAlpha)) Write64(run, i, pixel);
  }
};

struct Grey8Format {
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) { return Pack32(0, 0, 0, Row(run)[i]); }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) {
    out[kB] = out[kG] = out[kR] = 0;
    out[kA] = static_cast<uint16_t>(Row(run)[i] * kWiden);
  }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) { Row(run)[i] = static_cast<uint8_t>(Alpha(pixel)); }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    // Drops the low byte without rounding, the exact reverse of the widening in Read64.
    Row(run)[i] = static_cast<uint8_t>(pixel[kA] >> 8);
  }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    if (Writes(run, kSpanWriteAlpha)) Write32(run, i, pixel);
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    if (Writes(run, kSpanWriteAlpha)) Write64(run, i, pixel);
  }
};

// ---- 5-5-5 with one alpha bit: 6 ----

struct Rgb555Format {
  static constexpr uint32_t kAlphaBit = 0x8000;
  // Expansions of all 32 values of a five-bit channel, computed at compile time so that reading a
  // pixel needs no division.
  struct Tables {
    uint8_t to8[32];
    uint16_t to16[32];
  };
  static constexpr Tables kTables = [] {
    Tables t{};
    for (uint32_t v = 0; v < 32; ++v) {
      // Computes 8.25 * v rounded to nearest: 1 gives 8 and 16 gives 132. For 31 the result is
      // 256, which would wrap to 0 in a byte, hence the limit of 255 below.
      const uint32_t wide = (33 * v + 2) / 4;
      t.to8[v] = static_cast<uint8_t>(wide < 255 ? wide : 255);
      // Scales so that 31 reaches exactly 65535, rounding down: 16 gives 33824. The largest
      // product, 31 * 65535, fits in 32 bits.
      t.to16[v] = static_cast<uint16_t>(v * kOpaque16 / 31);
    }
    return t;
  }();
  static uint32_t Five32(uint32_t v) { return kTables.to8[v]; }
  static uint16_t Five64(uint32_t v) { return kTables.to16[v]; }
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) {
    const uint32_t v = LoadU16(Row(run) + 2 * size_t{i});
    // The single alpha bit reads as fully opaque or fully transparent.
    return Pack32(Five32(v & 31), Five32((v >> 5) & 31), Five32((v >> 10) & 31), (v & kAlphaBit) != 0 ? kOpaque8 : 0);
  }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) {
    const uint32_t v = LoadU16(Row(run) + 2 * size_t{i});
    out[kB] = Five64(v & 31);
    out[kG] = Five64((v >> 5) & 31);
    out[kR] = Five64((v >> 10) & 31);
    out[kA] = (v & kAlphaBit) != 0 ? kOpaque16 : 0;
  }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    // Keeps the top five bits of each colour and the top bit of alpha, so alpha counts as set from
    // 128 up. Red 0, green 128, blue 255 and alpha 128 pack to 0x821F.
    StoreU16(Row(run) + 2 * size_t{i},
             ((Red(pixel) >> 3) << 10) | ((Green(pixel) >> 3) << 5) | (Blue(pixel) >> 3) | ((Alpha(pixel) >> 7) << 15));
  }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    StoreU16(Row(run) + 2 * size_t{i}, ((pixel[kR] >> 11) << 10) | ((pixel[kG] >> 11) << 5) | (pixel[kB] >> 11) |
                                  ((pixel[kA] >> 15) << 15));
  }
  // Replaces only the fields whose write flag is set, starting from the stored word so the others
  // survive. With the red flag alone and r5 = 0, 0x7FFF becomes 0x03FF. The values must already be
  // reduced to five bits, and a1 to one, because they are not masked here.
  static void Merge(const SpanCompositor& run, uint32_t i, uint32_t r5, uint32_t g5, uint32_t b5, uint32_t a1) {
    uint32_t v = LoadU16(Row(run) + 2 * size_t{i});
    if (Writes(run, kSpanWriteRed)) v = (v & ~(31u << 10)) | (r5 << 10);
    if (Writes(run, kSpanWriteGreen)) v = (v & ~(31u << 5)) | (g5 << 5);
    if (Writes(run, kSpanWriteBlue)) v = (v & ~31u) | b5;
    if (Writes(run, kSpanWriteAlpha)) v = (v & ~kAlphaBit) | (a1 << 15);
    StoreU16(Row(run) + 2 * size_t{i}, v);
  }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    // Reduces the channels just as Write32 does, so with all flags set the result is the same
    // word.
    Merge(run, i, Red(pixel) >> 3, Green(pixel) >> 3, Blue(pixel) >> 3, Alpha(pixel) >> 7);
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    Merge(run, i, pixel[kR] >> 11, pixel[kG] >> 11, pixel[kB] >> 11, pixel[kA] >> 15);
  }
};

// ---- byte and word channels: 7, 8, 9 ----

struct Bgr24Format {
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) {
    const uint8_t* p = Row(run) + 3 * size_t{i};
    // The format stores no alpha, so every pixel reads as opaque, and the writes below discard the
    // span's alpha.
    return Pack32(p[0], p[1], p[2], kOpaque8);
  }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) { Widen(Read32(run, i), out); }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    uint8_t* p = Row(run) + 3 * size_t{i};
    p[0] = static_cast<uint8_t>(Blue(pixel));
    p[1] = static_cast<uint8_t>(Green(pixel));
    p[2] = static_cast<uint8_t>(Red(pixel));
  }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    uint8_t* p = Row(run) + 3 * size_t{i};
    p[0] = static_cast<uint8_t>(pixel[kB] >> 8);
    p[1] = static_cast<uint8_t>(pixel[kG] >> 8);
    p[2] = static_cast<uint8_t>(pixel[kR] >> 8);
  }
  // Tests each channel separately; the alpha flag changes nothing, as there is no byte for it.
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    uint8_t* p = Row(run) + 3 * size_t{i};
    if (Writes(run, kSpanWriteBlue)) p[0] = static_cast<uint8_t>(Blue(pixel));
    if (Writes(run, kSpanWriteGreen)) p[1] = static_cast<uint8_t>(Green(pixel));
    if (Writes(run, kSpanWriteRed)) p[2] = static_cast<uint8_t>(Red(pixel));
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    uint8_t* p = Row(run) + 3 * size_t{i};
    if (Writes(run, kSpanWriteBlue)) p[0] = static_cast<uint8_t>(pixel[kB] >> 8);
    if (Writes(run, kSpanWriteGreen)) p[1] = static_cast<uint8_t>(pixel[kG] >> 8);
    if (Writes(run, kSpanWriteRed)) p[2] = static_cast<uint8_t>(pixel[kR] >> 8);
  }
};

// Indexed by channel position in a pixel, blue first, whereas the flag bits run from red. The
// masked loops rely on this order to match flag and byte.
constexpr uint32_t kChannelWrite[4] = {kSpanWriteBlue, kSpanWriteGreen, kSpanWriteRed, kSpanWriteAlpha};

struct Bgra32Format {
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) { return LoadU32(Row(run) + 4 * size_t{i}); }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) { Widen(Read32(run, i), out); }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) { StoreU32(Row(run) + 4 * size_t{i}, pixel); }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    uint8_t* p = Row(run) + 4 * size_t{i};
    // Truncates: 0x80FF becomes 0x80. A byte that was widened by 257 comes back unchanged.
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(pixel[c] >> 8);
  }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    uint8_t* p = Row(run) + 4 * size_t{i};
    for (int c = 0; c < 4; ++c) {
      // Shifting by 8 * c brings channel c to the low byte, and the cast drops the channels above
      // it.
      if (Writes(run, kChannelWrite[c])) p[c] = static_cast<uint8_t>(pixel >> (8 * c));
    }
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    uint8_t* p = Row(run) + 4 * size_t{i};
    for (int c = 0; c < 4; ++c) {
      if (Writes(run, kChannelWrite[c])) p[c] = static_cast<uint8_t>(pixel[c] >> 8);
    }
  }
};

struct Bgra64Format {
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) {
    const uint8_t* p = Row(run) + 8 * size_t{i};
    // The odd offsets are the high bytes of the four little-endian words, so a channel 0x1234
    // reads as 0x12.
    return Pack32(p[1], p[3], p[5], p[7]);
  }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) { std::memcpy(out, Row(run) + 8 * size_t{i}, 8); }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    uint8_t* p = Row(run) + 8 * size_t{i};
    // Repeats each byte in both halves of its word, so 255 is stored as 65535 and Read32 returns
    // the same pixel.
    for (int c = 0; c < 4; ++c) StoreU16(p + 2 * c, ((pixel >> (8 * c)) & 0xFF) * kWiden);
  }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) { std::memcpy(Row(run) + 8 * size_t{i}, pixel, 8); }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    uint8_t* p = Row(run) + 8 * size_t{i};
    for (int c = 0; c < 4; ++c) {
      if (Writes(run, kChannelWrite[c])) StoreU16(p + 2 * c, ((pixel >> (8 * c)) & 0xFF) * kWiden);
    }
  }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    uint8_t* p = Row(run) + 8 * size_t{i};
    for (int c = 0; c < 4; ++c) {
      // Skipped channels keep both of their stored bytes, so no precision is lost in them.
      if (Writes(run, kChannelWrite[c])) StoreU16(p + 2 * c, pixel[c]);
    }
  }
};

// ---- bit fields: 10, 11 (the masks ignore the write mask) ----

template <typename Word>
struct BitFields {
  // The word type alone decides the pixel size; the unused branch is dropped at compile time.
  // Everything else depends on the masks and shifts in the record, which Setup fills only for the
  // two bit-field formats.
  static uint32_t Load(const SpanCompositor& run, uint32_t i) {
    if constexpr (sizeof(Word) == 2) {
      return LoadU16(Row(run) + 2 * size_t{i});
    } else {
      return LoadU32(Row(run) + 4 * size_t{i});
    }
  }
  static void Save(const SpanCompositor& run, uint32_t i, uint32_t v) {
    if constexpr (sizeof(Word) == 2) {
      StoreU16(Row(run) + 2 * size_t{i}, v);
    } else {
      StoreU32(Row(run) + 4 * size_t{i}, v);
    }
  }
  // Isolates a channel and aligns its top bit with bit 7. For mask 0x07E0 a full field gives 0x7E0
  // >> 3 = 252: the missing low bits stay zero and are not filled by repetition, so full green
  // does not read as 255.
  static uint32_t Field8(const SpanCompositor& run, uint32_t v, MaskChannel c) {
    const MaskShift& s = run.shifts[c];
    return (((v & run.masks[c]) >> s.right) & 0xFF) << s.left;
  }
  static uint16_t Field16(const SpanCompositor& run, uint32_t v, MaskChannel c) {
    const MaskShift& s = run.shifts[c];
    // Uses the same right shift as the 8-bit form, so a field wider than eight bits is cut to its
    // top eight here too. Full green under mask 0x07E0 gives 0xFC00.
    return static_cast<uint16_t>(((v & run.masks[c]) >> s.right) << s.left16);
  }
  static uint32_t Read32(const SpanCompositor& run, uint32_t i) {
    const uint32_t v = Load(run, i);
    // An alpha mask of zero means the format has no alpha, so the pixel is opaque. Without this
    // test the empty field would read as 0, transparent.
    const uint32_t a = run.masks[kMaskAlpha] == 0 ? kOpaque8 : Field8(run, v, kMaskAlpha);
    return Pack32(Field8(run, v, kMaskBlue), Field8(run, v, kMaskGreen), Field8(run, v, kMaskRed), a);
  }
  static void Read64(const SpanCompositor& run, uint32_t i, uint16_t* out) {
    const uint32_t v = Load(run, i);
    out[kB] = Field16(run, v, kMaskBlue);
    out[kG] = Field16(run, v, kMaskGreen);
    out[kR] = Field16(run, v, kMaskRed);
    out[kA] = run.masks[kMaskAlpha] == 0 ? kOpaque16 : Field16(run, v, kMaskAlpha);
  }
  static uint32_t Put8(const SpanCompositor& run, uint32_t c8, MaskChannel c) {
    // Reverses Field8. Green 255 under mask 0x07E0 becomes 0x7F8 and the mask trims it to 0x7E0,
    // which keeps surplus low bits out of the neighbouring field. A channel with a zero mask
    // contributes nothing.
    return ((c8 >> run.shifts[c].left) << run.shifts[c].right) & run.masks[c];
  }
  static uint32_t Put16(const SpanCompositor& run, uint32_t c16, MaskChannel c) {
    // The same for 16-bit channels: left16 first brings the value down to its top bits, so 0xFFFF
    // under mask 0x07E0 also ends as 0x7E0.
    return ((c16 >> run.shifts[c].left16) << run.shifts[c].right) & run.masks[c];
  }
  static void Write32(const SpanCompositor& run, uint32_t i, uint32_t pixel) {
    // Builds the whole word anew without reading the old one, so bits that belong to no mask are
    // stored as zero.
    Save(run, i, Put8(run, Red(pixel), kMaskRed) | Put8(run, Green(pixel), kMaskGreen) |
                     Put8(run, Blue(pixel), kMaskBlue) | Put8(run, Alpha(pixel), kMaskAlpha));
  }
  static void Write64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) {
    Save(run, i, Put16(run, pixel[kR], kMaskRed) | Put16(run, pixel[kG], kMaskGreen) |
                     Put16(run, pixel[kB], kMaskBlue) | Put16(run, pixel[kA], kMaskAlpha));
  }
  static void Masked32(const SpanCompositor& run, uint32_t i, uint32_t pixel) { Write32(run, i, pixel); }
  static void Masked64(const SpanCompositor& run, uint32_t i, const uint16_t* pixel) { Write64(run, i, pixel); }
};

using BitFields16Format = BitFields<uint16_t>;
using BitFields32Format = BitFields<uint32_t>;

}  // namespace formats
