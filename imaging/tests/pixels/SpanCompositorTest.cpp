/*
 * Checks SpanCompositor, a record whose fetch, blend and store callables Setup picks from a pixel
 * format, span flags and an optional blend description. Setup also clears the row, position, width
 * and palette, so callers fill those in afterwards, and indexed formats need PrepareInversePalette
 * before storing and ReleaseInversePalette at the end. A row loop then fetches destination pixels
 * into a span, blends a source span onto it and stores it back. The last two tests run that loop
 * over the formats, span widths and blend modes with seeded data and compare one checksum.
 */
#include "imaging/pixels/SpanCompositor.h"

#include "imaging/pixels/PixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Wide = std::array<uint16_t, 4>;

TEST(SpanCompositor, MaskShifts) {
  struct Case {
    uint32_t mask;
    // right and left bring the mask's top bit to bit 7, and left16 then takes it on to bit 15. For
    // 0x07E0 the top bit is 10, giving right 3 and left16 8; for 0x001F it is 4, giving left 3 and
    // left16 11. A zero mask shifts by nothing.
    uint32_t right, left, left16;
  };
  const Case cases[] = {
      {0xF800, 8, 0, 8},      {0x07E0, 3, 0, 8}, {0x001F, 0, 3, 11}, {0xFF000000u, 24, 0, 8},
      {0x00FF0000, 16, 0, 8}, {0x8000, 8, 0, 8}, {0x1, 0, 7, 15},    {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    MaskShift s = MaskShifts(c.mask);
    EXPECT_EQ(s.right, c.right);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.left16, c.left16);
  }
}

TEST(SpanCompositor, SetupRefusesUnknownFormatsAndBlends) {
  SpanCompositor c;
  EXPECT_EQ(c.Setup(12, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusFailed);
  EXPECT_EQ(c.Setup(0xFFFFFFFFu, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusFailed);
  BlendDesc desc;
  // The count itself is the first mode number past the valid ones.
  desc.mode = kBlendModeCount;
  EXPECT_EQ(c.Setup(8, kSpanFlags32, &desc, 0, 0, 0, 0), kStatusFailed);
  desc.mode = kBlendColorByAlpha;
  EXPECT_EQ(c.Setup(8, kSpanFlags32, &desc, 0, 0, 0, 0), kStatusOk);
}

TEST(SpanCompositor, SetupClearsTheCallFieldsAndCopiesTheBlend) {
  SpanCompositor c;
  uint32_t row = 0;
  // These leftovers from an imagined earlier call let the test see that Setup clears them.
  c.row = &row;
  c.x = 4;
  c.n = 9;
  c.ditherStrength = 7;
  BlendDesc desc;
  desc.mode = kBlendScreen;
  desc.tolerance16 = 196605;
  desc.tolerance8 = 765;
  desc.opacity16 = 0x8000;
  desc.opacity8 = 0x80;
  desc.extra = 0x1234;
  ASSERT_EQ(c.Setup(11, kSpanFlags64, &desc, 0xFF0000, 0xFF00, 0xFF, 0), kStatusOk);
  EXPECT_EQ(c.row, nullptr);
  EXPECT_EQ(c.x, 0u);
  EXPECT_EQ(c.n, 0u);
  EXPECT_EQ(c.palette, nullptr);
  EXPECT_EQ(c.paletteCount, 0u);
  EXPECT_EQ(c.inversePalette, nullptr);
  EXPECT_EQ(c.ditherStrength, 0);
  // Comparing the bytes of the whole structure means a field added to BlendDesc later is covered
  // too.
  EXPECT_EQ(std::memcmp(&c.blendDesc, &desc, sizeof desc), 0);
  EXPECT_EQ(c.masks[kMaskGreen], 0xFF00u);
  EXPECT_EQ(c.shifts[kMaskRed].right, 16u);
  // Dithered storing exists for 32-bit spans alone, so code that uses this pointer has to check it
  // after a 64-bit Setup.
  EXPECT_EQ(c.ditheredStore, nullptr);

  // Masks belong to the bit-field formats only.
  ASSERT_EQ(c.Setup(8, kSpanFlags32, nullptr, 0xFF0000, 0xFF00, 0xFF, 0), kStatusOk);
  EXPECT_EQ(c.masks[kMaskRed], 0u);
  EXPECT_NE(c.ditheredStore, nullptr);
}

TEST(SpanCompositor, WithoutABlendOrPixelsNothingChanges) {
  SpanCompositor c;
  ASSERT_EQ(c.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  // A null description selects a blend that does nothing, so a row loop can call blend without
  // testing for one.
  EXPECT_EQ(c.blendDesc.mode, kBlendNothing);
  uint32_t dst[3] = {1, 2, 3};
  const uint32_t src[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  c.n = 3;
  c.blend(c, dst, src);
  EXPECT_EQ(dst[0] + dst[1] + dst[2], 6u);

  // A zero-width call touches neither the row nor the span.
  BlendDesc desc;
  desc.mode = kBlendCopy;
  ASSERT_EQ(c.Setup(8, kSpanFlags32, &desc, 0, 0, 0, 0), kStatusOk);
  uint32_t row[2] = {5, 6};
  c.row = row;
  // n is still 0 from the Setup above, although row is set and the blend is a real one.
  c.blend(c, dst, src);
  c.store(c, src);
  c.fetch(c, dst);
  EXPECT_EQ(row[0] + row[1], 11u);
  EXPECT_EQ(dst[0] + dst[1] + dst[2], 6u);
}

TEST(SpanCompositor, WriteMaskChoosesTheMaskedStore) {
  uint32_t row[2] = {0x11223344u, 0x55667788u};
  const uint32_t span[2] = {0xAABBCCDDu, 0xAABBCCDDu};
  SpanCompositor c;
  ASSERT_EQ(c.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  c.row = row;
  c.n = 2;
  c.store(c, span);
  EXPECT_EQ(row[0], 0xAABBCCDDu);

  row[0] = 0x11223344u;
  row[1] = 0x55667788u;
  // The 0xE digit enables blue, green and alpha and leaves red out, so 0x11223344 keeps its 0x22
  // and becomes 0xAA22CCDD.
  ASSERT_EQ(c.Setup(8, 0xE0010, nullptr, 0, 0, 0, 0), kStatusOk);
  c.row = row;
  c.n = 2;
  c.store(c, span);
  EXPECT_EQ(row[0], 0xAA22CCDDu);
  EXPECT_EQ(row[1], 0xAA66CCDDu);
}

TEST(SpanCompositor, SpanWidthChoosesTheConversions) {
  const uint8_t row[3] = {0x10, 0x20, 0x30};
  SpanCompositor c;
  ASSERT_EQ(c.Setup(7, kSpanFlags64, nullptr, 0, 0, 0, 0), kStatusOk);
  // The row field is not const because stores write through it; fetch just reads, so casting the
  // const away does no harm here.
  c.row = const_cast<uint8_t*>(row);
  c.n = 1;
  Wide wide;
  c.fetch(c, wide.data());
  // Channels run blue, green, red, alpha. Bytes widen by repetition, 0x10 to 0x1010, and a format
  // without alpha reads as opaque.
  EXPECT_EQ(wide, (Wide{0x1010, 0x2020, 0x3030, 0xFFFF}));

  ASSERT_EQ(c.Setup(7, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  c.row = const_cast<uint8_t*>(row);
  c.n = 1;
  uint32_t narrow = 0;
  c.fetch(c, &narrow);
  EXPECT_EQ(narrow, 0xFF302010u);
}

TEST(SpanCompositor, InversePaletteOnlyForIndexedFormats) {
  const uint32_t palette[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u};
  SpanCompositor c;
  ASSERT_EQ(c.Setup(2, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  ASSERT_EQ(c.PrepareInversePalette(palette, 3), kStatusOk);
  // The record keeps the caller's pointer and makes no copy, so the palette array has to outlive
  // its use.
  EXPECT_EQ(c.palette, palette);
  EXPECT_EQ(c.paletteCount, 3u);
  ASSERT_NE(c.inversePalette, nullptr);
  uint8_t row[3] = {};
  const uint32_t span[3] = {0xFFF01010u, 0xFF101010u, 0xFFEEEEEEu};
  c.row = row;
  c.n = 3;
  c.store(c, span);
  EXPECT_EQ((std::array<uint8_t, 3>{row[0], row[1], row[2]}), (std::array<uint8_t, 3>{2, 0, 1}));
  // Again from the palette already in the record; the old tree is released first.
  ASSERT_EQ(c.PrepareInversePalette(nullptr, 0), kStatusOk);
  EXPECT_NE(c.inversePalette, nullptr);
  c.ReleaseInversePalette();
  EXPECT_EQ(c.inversePalette, nullptr);

  ASSERT_EQ(c.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  // Calling this for a format without indices succeeds and builds nothing, so shared code can call
  // it whatever the format.
  EXPECT_EQ(c.PrepareInversePalette(palette, 3), kStatusOk);
  EXPECT_EQ(c.inversePalette, nullptr);
}

// The usual row loop: a 24-bit source blended onto a 32-bit destination.
TEST(SpanCompositor, RowLoopComposites) {
  const uint8_t source[6] = {255, 255, 255, 0, 0, 0};
  uint32_t dest[2] = {0x80000000u, 0x00FFFFFFu};
  BlendDesc desc;
  desc.mode = kBlendNormal;
  // The 24-bit source reads as opaque, and at full opacity a normal blend then replaces the
  // destination: its half-transparent black turns white and its clear white turns opaque black.
  desc.opacity8 = 255;
  SpanCompositor from;
  SpanCompositor to;
  ASSERT_EQ(from.Setup(7, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  ASSERT_EQ(to.Setup(8, kSpanFlags32, &desc, 0, 0, 0, 0), kStatusOk);
  from.row = const_cast<uint8_t*>(source);
  to.row = dest;
  // The widths go in after Setup, which would have reset them to 0.
  from.n = to.n = 2;
  uint32_t srcSpan[2];
  uint32_t dstSpan[2];
  from.fetch(from, srcSpan);
  to.fetch(to, dstSpan);
  to.blend(to, dstSpan, srcSpan);
  to.store(to, dstSpan);
  EXPECT_EQ(dest[0], 0xFFFFFFFFu);
  EXPECT_EQ(dest[1], 0xFF000000u);
}

// FNV-1a over the bytes the matrix tests leave.
struct Checksum {
  uint64_t value = 1469598103934665603ull;
  // Because of the multiplication after each byte, the result depends on order as well as content.
  // The running value carries over from call to call, and overflow wraps as unsigned arithmetic
  // does.
  void Fold(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
};

// A format of the matrix: its bits, a seeded palette for the indexed ones,
// and the red, green, blue and alpha masks of the bit-field ones.
struct MatrixFormat {
  uint32_t bits;
  std::vector<uint32_t> palette;
  uint32_t masks[4];

  // PrepareInversePalette has to come second, since Setup clears the palette. The record then
  // points into this object's palette vector, so the MatrixFormat must live as long as the record
  // is used.
  Status Setup(SpanCompositor& c, uint32_t format, uint32_t flags, const BlendDesc& desc) const {
    const Status status = c.Setup(format, flags, &desc, masks[0], masks[1], masks[2], masks[3]);
    return status == kStatusOk ? c.PrepareInversePalette(palette.data(), uint32_t(palette.size())) : status;
  }
};

MatrixFormat MatrixFormatOf(uint32_t format, std::mt19937& rng) {
  MatrixFormat out;
  out.bits = PixelFormatBits(static_cast<PixelFormat>(format));
  // Codes 0 to 2 are the indexed formats. Grey8 reports palette entries as well but is left
  // without a palette here.
  out.palette.resize(format <= 2 ? PixelFormatPaletteEntries(static_cast<PixelFormat>(format)) : 0);
  for (auto& e : out.palette) e = rng();
  const bool sixteen = format == 10;
  // The masks are filled in for every format; Setup ignores them outside the bit-field ones.
  out.masks[0] = sixteen ? 0xF800 : 0xFF0000;
  out.masks[1] = sixteen ? 0x07E0 : 0xFF00;
  out.masks[2] = sixteen ? 0x001F : 0xFF;
  out.masks[3] = sixteen ? 0 : 0xFF000000u;
  return out;
}

// A description of the mode at the given opacities with seeded colours.
BlendDesc MatrixDesc(uint32_t mode, uint8_t opacity8, uint16_t opacity16, std::mt19937& rng) {
  BlendDesc desc;
  desc.mode = mode;
  desc.opacity8 = opacity8;
  desc.opacity16 = opacity16;
  for (int i = 0; i < 4; ++i) {
    // The order of these draws is part of the expected checksums, because everything after them
    // comes from the same generator.
    desc.color8[i] = static_cast<uint8_t>(rng());
    desc.color16[i] = static_cast<uint16_t>(rng());
  }
  return desc;
}

// The usual row loop in place: fetch the row's pixels, blend the source
// onto them and store them back.
void BlendInPlace(SpanCompositor& c, std::vector<uint8_t>& row, uint32_t x, uint32_t width,
                  std::vector<uint8_t>& span, const std::vector<uint8_t>& src) {
  // Call this after Setup. Only the row, position and width change, so one record can serve many
  // rows. The span needs 4 or 8 bytes for each pixel, as the flags chose.
  c.row = row.data();
  c.x = x;
  c.n = width;
  c.fetch(c, span.data());
  c.blend(c, span.data(), src.data());
  c.store(c, span.data());
}

// One seeded run over every blend operation, pixel format and span width,
// folded into one checksum: any change to a conversion or a blend shows.
TEST(SpanCompositor, BlendFormatMatrixChecksum) {
  constexpr uint32_t kWidth = 37;
  constexpr uint32_t kX = 3;
  std::mt19937 rng(0xC0A7A1);
  Checksum checksum;
  for (uint32_t format = 0; format < kPixelFormatCount; ++format) {
    const MatrixFormat matrix = MatrixFormatOf(format, rng);
    for (uint32_t flags : {kSpanFlags32, kSpanFlags64}) {
      const bool wide = flags == kSpanFlags64;
      for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
        SCOPED_TRACE(testing::Message() << "format " << format << " mode " << mode << " wide " << wide);
        // The opacities are drawn in statements of their own because C++ does not fix the order in
        // which function arguments are evaluated, and the checksum needs one fixed order.
        const auto opacity8 = static_cast<uint8_t>(rng());
        const auto opacity16 = static_cast<uint16_t>(rng());
        const BlendDesc desc = MatrixDesc(mode, opacity8, opacity16, rng);
        SpanCompositor c;
        ASSERT_EQ(matrix.Setup(c, format, flags, desc), kStatusOk);
        // The size is rounded up to whole bytes: 3 + 37 pixels take 5 bytes at 1 bit and 120 at 24
        // bits.
        std::vector<uint8_t> row(((kX + kWidth) * matrix.bits + 7) / 8);
        for (auto& v : row) v = static_cast<uint8_t>(rng());
        std::vector<uint8_t> dst(kWidth * (wide ? 8 : 4));
        std::vector<uint8_t> src(dst.size());
        for (auto& v : src) v = static_cast<uint8_t>(rng());
        BlendInPlace(c, row, kX, kWidth, dst, src);
        c.ReleaseInversePalette();
        // The whole row is folded in, with the three pixels before kX, so a store that strays to
        // the left changes the result too.
        checksum.Fold(row.data(), row.size());
      }
    }
  }
  // This value depends on the seed, the loop order and the number of formats and modes, so adding
  // a mode changes it even if the existing blends behave as before.
  EXPECT_EQ(checksum.value, 16235183015000363660ull);
}

// The same matrix over widths that leave every tail and block edge of the
// fast loops, at unaligned starts, with sources whose alpha comes in runs of
// wholly clear, wholly opaque and mixed pixels.
TEST(SpanCompositor, BlendFormatWidthMatrixChecksum) {
  const uint32_t widths[] = {1, 3, 7, 15, 17, 4095};
  std::mt19937 rng(0xB1E4D5);
  Checksum checksum;
  for (uint32_t format = 0; format < kPixelFormatCount; ++format) {
    const MatrixFormat matrix = MatrixFormatOf(format, rng);
    for (uint32_t flags : {kSpanFlags32, kSpanFlags64}) {
      const bool wide = flags == kSpanFlags64;
      for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
        // About half the runs use full opacity, and the 16-bit value then follows at 65535, so the
        // opaque case is reached in both span widths.
        const auto opacity8 = rng() % 2 ? uint8_t{255} : static_cast<uint8_t>(rng());
        const auto opacity16 = opacity8 == 255 ? uint16_t{65535} : static_cast<uint16_t>(rng());
        const BlendDesc desc = MatrixDesc(mode, opacity8, opacity16, rng);
        SpanCompositor c;
        ASSERT_EQ(matrix.Setup(c, format, flags, desc), kStatusOk);
        for (uint32_t width : widths) {
          SCOPED_TRACE(testing::Message() << "format " << format << " mode " << mode << " width " << width);
          const uint32_t x = rng() % 8;
          std::vector<uint8_t> row(((x + width) * matrix.bits + 7) / 8);
          for (auto& v : row) v = static_cast<uint8_t>(rng());
          const size_t pixelBytes = wide ? 8 : 4;
          std::vector<uint8_t> dst(width * pixelBytes);
          std::vector<uint8_t> src(dst.size());
          for (auto& v : src) v = static_cast<uint8_t>(rng());
          // Runs of 1 to 48 pixels share one kind of alpha: 0 makes it clear, 1 makes it opaque
          // and 2 keeps the random bytes.
          for (uint32_t i = 0; i < width;) {
            const uint32_t run = 1 + rng() % 48;
            const uint32_t kind = rng() % 3;
            for (uint32_t k = 0; k < run && i < width; ++k, ++i) {
              // Alpha is the last channel: byte 3 of a 4-byte pixel, or bytes 6 and 7 of an 8-byte
              // one.
              uint8_t* alpha = &src[i * pixelBytes + pixelBytes - (wide ? 2 : 1)];
              if (kind < 2) std::memset(alpha, kind == 0 ? 0 : 0xFF, wide ? 2 : 1);
            }
          }
          BlendInPlace(c, row, x, width, dst, src);
          checksum.Fold(row.data(), row.size());
        }
        // One inverse palette serves the six widths, since BlendInPlace leaves it alone, and it is
        // released once they are done.
        c.ReleaseInversePalette();
      }
    }
  }
  EXPECT_EQ(checksum.value, 13940014025586254554ull);
}

}  // namespace
