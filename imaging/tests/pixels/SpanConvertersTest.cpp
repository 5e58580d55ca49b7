/*
 * Checks the per-format converters that move pixels between bitmap rows and spans of 32-bit or
 * 64-bit pixels. SpanRun fills a SpanCompositor record by hand, without Setup, and calls the
 * converters that FindSpanConverters returns for its format and span width. Tables of rows and
 * expected spans cover fetching, gathering, storing and masked storing, while fixtures that own an
 * inverse palette cover indexed stores and error diffusion. The closing tests send random rows
 * through both span forms and compare the fast loops with the reference ones.
 */
#include "imaging/pixels/InversePalette.h"
#include "imaging/pixels/SpanConverters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Wide = std::array<uint16_t, 4>;

// Fills bytes that must stay untouched; unlike 0x00 or 0xFF, it is unlikely to be matched by a
// stray write.
constexpr uint32_t kGuard = 0xA5;

// The record borrows the row, palette and inverse palette, so the caller keeps them alive while
// the run is used. Palette and Masks return the run itself and can be chained.
struct SpanRun {
  SpanCompositor record;
  explicit SpanRun(PixelFormat format, void* row, uint32_t x, uint32_t n, uint32_t flags = kSpanFlags32) {
    record.format = static_cast<uint32_t>(format);
    record.flags = flags;
    record.row = row;
    record.x = x;
    record.n = n;
  }
  SpanRun& Palette(const uint32_t* palette, uint32_t count) {
    record.palette = palette;
    record.paletteCount = count;
    return *this;
  }
  SpanRun& Masks(const std::array<uint32_t, 4>& masks) {
    for (int c = 0; c < 4; ++c) {
      record.masks[c] = masks[c];
      // The shifts are derived from the masks, so the two are set together; new masks with old
      // shifts would move channels to the wrong bits.
      record.shifts[c] = MaskShifts(masks[c]);
    }
    return *this;
  }
  bool Wide64() const { return (record.flags & kSpan64) != 0; }
  // The result is dereferenced unchecked, so a SpanRun needs a valid format code. The width comes
  // from the record's own flags, which keeps the converters and the flags in step.
  const SpanConverters& Fast() const { return *FindSpanConverters(static_cast<PixelFormat>(record.format), Wide64()); }
  // For runs with 32-bit flags: the converters of a 64-bit run would write 8 bytes for each pixel
  // into this 4-byte buffer. Fetch64 is its counterpart.
  std::vector<uint32_t> Fetch32() const {
    std::vector<uint32_t> span(record.n);
    Fast().fetch(record, span.data());
    return span;
  }
  std::vector<Wide> Fetch64() const {
    std::vector<Wide> span(record.n);
    Fast().fetch(record, span.data());
    return span;
  }
  void Store(const void* span) const { Fast().store(record, span); }
  void MaskedStore(const void* span) const { Fast().maskedStore(record, span); }
};

// Masks of the 5-6-5 layout and of 8-8-8-8 in a u32.
constexpr std::array<uint32_t, 4> kMasks565 = {0xF800, 0x07E0, 0x001F, 0};
constexpr std::array<uint32_t, 4> kMasks8888 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// The alphas differ on purpose: opaque, opaque, half and clear, so a fetch that dropped the
// palette's alpha would be seen.
const uint32_t kPalette[4] = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x0000FF00};

TEST(SpanConverters, EveryFormatHasConvertersAndOtherCodesNone) {
  for (uint32_t code = 0; code < kPixelFormatCount; ++code) {
    for (bool wide : {false, true}) {
      const SpanConverters* c = FindSpanConverters(static_cast<PixelFormat>(code), wide);
      ASSERT_NE(c, nullptr) << code;
      EXPECT_TRUE(c->fetch && c->gather && c->store && c->maskedStore) << code;
      // The dithered store is present exactly for the 32-bit spans.
      EXPECT_EQ(c->ditheredStore == nullptr, wide) << code;
    }
  }
  EXPECT_EQ(FindSpanConverters(static_cast<PixelFormat>(12), false), nullptr);
  EXPECT_EQ(FindSpanConverters(static_cast<PixelFormat>(0xFFFFFFFFu), true), nullptr);
}

struct FetchCase {
  const char* what;
  PixelFormat format;
  std::vector<uint8_t> row;
  uint32_t x;
  // The length of this list also sets how many pixels are fetched.
  std::vector<uint32_t> expected32;
  std::vector<Wide> expected64;
};

TEST(SpanConverters, FetchTable) {
  // In the first case the bits of 0x05 from position 5 are 1, 0, 1 and the top bit of 0x80 adds
  // another 1, so the indices are 1, 0, 1, 1. The 5-5-5 word 0x0C41 holds red 3, green 2 and blue
  // 1, which widen to 25, 17 and 8, or 0x00191108. The 64-bit format narrows by dropping the low
  // byte: 0x03FF becomes 0x03.
  const std::vector<FetchCase> cases = {
      {"1-bit from x 5 crosses into the next byte", PixelFormat::Indexed1, {0x05, 0x80}, 5,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF},
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
        {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}},
      {"4-bit from an odd x starts at the low nibble", PixelFormat::Indexed4, {0x01, 0x23}, 1,
       {0xFFFFFFFF, 0x80FF0000, 0x0000FF00},
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0xFFFF, 0x8080}, {0, 0xFFFF, 0, 0}}},
      {"8-bit", PixelFormat::Indexed8, {3, 2}, 0, {0x0000FF00, 0x80FF0000}, {{0, 0xFFFF, 0, 0}, {0, 0, 0xFFFF, 0x8080}}},
      {"16-bit paletted reads like grey", PixelFormat::Paletted16, {0x34, 0x12, 0xFF, 0xFF}, 0,
       {0x12000000, 0xFF000000}, {{0, 0, 0, 0x1234}, {0, 0, 0, 0xFFFF}}},
      {"8-bit grey is alpha", PixelFormat::Grey8, {0x00, 0x80, 0xFF}, 0, {0x00000000, 0x80000000, 0xFF000000},
       {{0, 0, 0, 0}, {0, 0, 0, 0x8080}, {0, 0, 0, 0xFFFF}}},
      {"16-bit grey is alpha", PixelFormat::Grey16, {0xFF, 0x00, 0x01, 0x80}, 0, {0x00000000, 0x80000000},
       {{0, 0, 0, 0x00FF}, {0, 0, 0, 0x8001}}},
      {"5-5-5: 0x8000 is opaque black, 0x7FFF transparent white", PixelFormat::Rgb555, {0x00, 0x80, 0xFF, 0x7F}, 0,
       {0xFF000000, 0x00FFFFFF}, {{0, 0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0}}},
      {"5-5-5 fields 1, 2, 3", PixelFormat::Rgb555, {0x41, 0x0C}, 0, {0x00191108}, {{2114, 4228, 6342, 0}}},
      {"24-bit", PixelFormat::Bgr24, {1, 2, 3, 0xFF, 0x80, 0x00}, 0, {0xFF030201, 0xFF0080FF},
       {{257, 514, 771, 0xFFFF}, {0xFFFF, 0x8080, 0, 0xFFFF}}},
      {"32-bit", PixelFormat::Bgra32, {1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, {0x00030201, 0xFFFFFFFF},
       {{257, 514, 771, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}},
      {"64-bit", PixelFormat::Bgra64, {0x01, 0x02, 0xFF, 0x03, 0x00, 0x80, 0xFF, 0xFF}, 0, {0xFF800302},
       {{0x0201, 0x03FF, 0x8000, 0xFFFF}}},
  };
  for (const FetchCase& c : cases) {
    std::vector<uint8_t> row = c.row;
    const auto n = static_cast<uint32_t>(c.expected32.size());
    SpanRun narrow(c.format, row.data(), c.x, n);
    narrow.Palette(kPalette, 4);
    EXPECT_EQ(narrow.Fetch32(), c.expected32) << c.what;
    SpanRun wide(c.format, row.data(), c.x, n, kSpanFlags64);
    wide.Palette(kPalette, 4);
    EXPECT_EQ(wide.Fetch64(), c.expected64) << c.what;
  }
}

TEST(SpanConverters, Rgb555FieldsWidenByTheirTables) {
  std::vector<uint8_t> row(64);
  for (uint32_t v = 0; v < 32; ++v) {
    // The low byte holds the five blue bits and the high byte stays zero, so pixel v has blue v
    // and nothing else.
    row[2 * v] = static_cast<uint8_t>(v);
  }
  const std::vector<uint32_t> narrow = SpanRun(PixelFormat::Rgb555, row.data(), 0, 32).Fetch32();
  const std::vector<Wide> wide = SpanRun(PixelFormat::Rgb555, row.data(), 0, 32, kSpanFlags64).Fetch64();
  // The 8-bit steps do not follow v * 255 / 31: that would give about 16.5 for 2 and 246.8 for 30,
  // while the expected values are 17 and 248. A simple formula in place of the table could
  // therefore change stored images.
  const uint32_t first8[] = {0, 8, 17, 25};
  const uint16_t first16[] = {0, 2114, 4228, 6342};
  for (uint32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(narrow[v] & 0xFF, first8[v]);
    EXPECT_EQ(wide[v][0], first16[v]);
  }
  EXPECT_EQ(narrow[30] & 0xFF, 248u);
  EXPECT_EQ(narrow[31] & 0xFF, 255u);
  EXPECT_EQ(wide[31][0], 65535);
}

TEST(SpanConverters, BitFieldFetch) {
  std::vector<uint8_t> row = {0x1F, 0xF8, 0xE0, 0x07};  // red only, green only
  SpanRun wide(PixelFormat::BitFields16, row.data(), 0, 2, kSpanFlags64);
  wide.Masks(kMasks565);
  // Bit-field channels are shifted to the top and the low bits stay zero: 31 becomes 31 << 11 =
  // 0xF800 and 63 becomes 63 << 10 = 0xFC00. This differs from Rgb555, where 31 widens to 65535.
  // With no alpha mask the pixel is opaque.
  EXPECT_EQ(wide.Fetch64(), (std::vector<Wide>{{0xF800, 0, 0xF800, 0xFFFF}, {0, 0xFC00, 0, 0xFFFF}}));
  SpanRun narrow(PixelFormat::BitFields16, row.data(), 0, 2);
  narrow.Masks(kMasks565);
  EXPECT_EQ(narrow.Fetch32(), (std::vector<uint32_t>{0xFFF800F8, 0xFF00FC00}));

  std::vector<uint8_t> row32 = {0x10, 0x20, 0x30, 0x40};
  SpanRun argb(PixelFormat::BitFields32, row32.data(), 0, 1, kSpanFlags64);
  argb.Masks(kMasks8888);
  // Eight-bit fields are shifted as well, so 0x10 becomes 0x1000 and not 0x1010 as from Bgra32.
  EXPECT_EQ(argb.Fetch64(), (std::vector<Wide>{{0x1000, 0x2000, 0x3000, 0x4000}}));
}

TEST(SpanConverters, ZeroMasksGiveZeroChannelsAndOpaqueAlpha) {
  std::vector<uint8_t> row = {0xFF, 0xFF, 0xFF, 0xFF};
  // Masks is not called, so the record's masks are at their defaults, which the test expects to
  // act as zero.
  SpanRun narrow(PixelFormat::BitFields32, row.data(), 0, 1);
  EXPECT_EQ(narrow.Fetch32(), std::vector<uint32_t>{0xFF000000});
  SpanRun wide(PixelFormat::BitFields32, row.data(), 0, 1, kSpanFlags64);
  EXPECT_EQ(wide.Fetch64(), (std::vector<Wide>{{0, 0, 0, 0xFFFF}}));
  const uint32_t white = 0xFFFFFFFF;
  // With no mask to place a channel in, the store writes zero over the whole pixel and does not
  // keep the old bits.
  narrow.Store(&white);
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(SpanConverters, IndexPastThePaletteReadsTransparentBlack) {
  std::vector<uint8_t> row = {0, 3, 4, 255};
  SpanRun narrow(PixelFormat::Indexed8, row.data(), 0, 4);
  narrow.Palette(kPalette, 4);
  // The palette has four entries, so index 3 is the last valid one and 4 already reads as zero.
  EXPECT_EQ(narrow.Fetch32(), (std::vector<uint32_t>{0xFF000000, 0x0000FF00, 0, 0}));
  SpanRun noPalette(PixelFormat::Indexed8, row.data(), 0, 4, kSpanFlags64);
  EXPECT_EQ(noPalette.Fetch64(), std::vector<Wide>(4, Wide{0, 0, 0, 0}));
}

struct StoreCase {
  const char* what;
  PixelFormat format;
  uint32_t x;
  std::vector<uint32_t> span32;
  std::vector<Wide> span64;
  std::vector<uint8_t> expected;  // both spans store these bytes
};

TEST(SpanConverters, StoreTable) {
  // Grey takes alpha into the high byte and leaves the low byte zero, so 0xFF is stored as 0xFF00.
  // In 5-5-5, 0x80FF0800 gives alpha 1, red 31, green 1 and blue 0, or 0xFC20, while 0x07 and an
  // alpha of 0x7F fall below the bits that are kept. A 64-bit span is cut down in the same way:
  // 0x0280 is stored as 2.
  const std::vector<StoreCase> cases = {
      {"16-bit grey takes alpha", PixelFormat::Grey16, 0, {0xFF123456, 0x01000000},
       {{0x1234, 0x1234, 0x1234, 0xFF00}, {0, 0, 0, 0x0100}}, {0x00, 0xFF, 0x00, 0x01}},
      {"16-bit paletted stores like grey", PixelFormat::Paletted16, 1, {0x80000000}, {{0, 0, 0, 0x8000}},
       {0, 0, 0x00, 0x80}},
      {"8-bit grey takes alpha", PixelFormat::Grey8, 0, {0x7F00FF00, 0xFF000000}, {{0, 0, 0, 0x7FFF}, {0, 0, 0, 0xFFFF}},
       {0x7F, 0xFF}},
      {"5-5-5 keeps the high bits", PixelFormat::Rgb555, 0, {0x80FF0800, 0x7F0007FF},
       {{0x0000, 0x0800, 0xFFFF, 0x8000}, {0xFFFF, 0x07FF, 0, 0x7FFF}}, {0x20, 0xFC, 0x1F, 0x00}},
      {"24-bit drops alpha", PixelFormat::Bgr24, 1, {0x00030201}, {{0x01FF, 0x0280, 0x0300, 0}},
       {0, 0, 0, 1, 2, 3}},
      {"32-bit", PixelFormat::Bgra32, 0, {0x80030201}, {{0x01FF, 0x0280, 0x0300, 0x8000}}, {1, 2, 3, 0x80}},
  };
  for (const StoreCase& c : cases) {
    for (bool wide : {false, true}) {
      std::vector<uint8_t> row(c.expected.size(), 0);
      const auto n = static_cast<uint32_t>(c.span32.size());
      SpanRun run(c.format, row.data(), c.x, n, wide ? kSpanFlags64 : kSpanFlags32);
      // The cast gives the conditional one common type, since the two arms point to different
      // pixel types.
      run.Store(wide ? static_cast<const void*>(c.span64.data()) : c.span32.data());
      EXPECT_EQ(row, c.expected) << c.what << (wide ? " (64-bit span)" : " (32-bit span)");
    }
  }
}

TEST(SpanConverters, WideningAndNarrowingStores) {
  std::vector<uint8_t> row(8);
  const uint32_t pixel = 0x80FF0001;
  SpanRun(PixelFormat::Bgra64, row.data(), 0, 1).Store(&pixel);
  // Here a byte widens by repetition, 0x80 to 0x8080, unlike the grey store, which leaves the low
  // byte zero.
  EXPECT_EQ(row, (std::vector<uint8_t>{0x01, 0x01, 0, 0, 0xFF, 0xFF, 0x80, 0x80}));
  const Wide wide = {0x1234, 0xFFFF, 0x00FF, 0x8000};
  SpanRun(PixelFormat::Bgra64, row.data(), 0, 1, kSpanFlags64).Store(&wide);
  EXPECT_EQ(row, (std::vector<uint8_t>{0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}));

}

TEST(SpanConverters, BitFieldStoresKeepTheHighBitsOfEachChannel) {
  std::vector<uint8_t> fields(2);
  SpanRun wide(PixelFormat::BitFields16, fields.data(), 0, 1, kSpanFlags64);
  wide.Masks(kMasks565);
  const Wide colour = {0xFFFF, 0x0400, 0x8000, 0xFFFF};
  wide.Store(&colour);
  // Green 0x0400 is the smallest value that survives six bits: 0x0400 >> 10 = 1. Together the
  // fields make 0x8000 + 0x20 + 0x1F = 0x803F.
  EXPECT_EQ(fields, (std::vector<uint8_t>{0x3F, 0x80}));  // red 16, green 1, blue 31

  SpanRun narrow(PixelFormat::BitFields16, fields.data(), 0, 1);
  narrow.Masks(kMasks565);
  struct Case {
    uint32_t pixel;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {0xFFFFFFFF, {0xFF, 0xFF}}, {0x00000000, {0x00, 0x00}}, {0x00F80000, {0x00, 0xF8}},
      {0x0007FC07, {0xE0, 0x07}},  // green 0xFC -> 63; the low 3 bits of red and blue are dropped
  };
  for (const Case& c : cases) {
    // The same two bytes are reused from case to case, so a store that left old bits behind would
    // fail on the black pixel after the white one.
    narrow.Store(&c.pixel);
    EXPECT_EQ(fields, c.expected) << std::hex << c.pixel;
  }

  std::vector<uint8_t> word(4);
  SpanRun argb(PixelFormat::BitFields32, word.data(), 0, 1);
  argb.Masks(kMasks8888);
  const uint32_t pixel = 0x80FF0001;
  argb.Store(&pixel);
  EXPECT_EQ(word, (std::vector<uint8_t>{0x01, 0x00, 0xFF, 0x80}));
}

TEST(SpanConverters, ZeroWidthSpansTouchNothing) {
  for (uint32_t code = 0; code < kPixelFormatCount; ++code) {
    for (bool wide : {false, true}) {
      std::vector<uint8_t> row(16, kGuard);
      std::vector<uint8_t> span(16, kGuard);
      SpanRun run(static_cast<PixelFormat>(code), row.data(), 1, 0, wide ? kSpanFlags64 : kSpanFlags32);
      run.Fast().fetch(run.record, span.data());
      run.Fast().store(run.record, span.data());
      run.Fast().maskedStore(run.record, span.data());
      // With a width of 0 even a null index list is accepted, because no index is read.
      run.Fast().gather(run.record, span.data(), nullptr);
      EXPECT_EQ(row, std::vector<uint8_t>(16, kGuard)) << code;
      EXPECT_EQ(span, std::vector<uint8_t>(16, kGuard)) << code;
    }
  }
}

TEST(SpanConverters, GatheredFetchReadsTheListedPixels) {
  std::vector<uint8_t> row = {0x12};  // 1-bit: pixels 3, 6 set
  const uint32_t indices[] = {6, 0, 3, 3};
  // The x of 5 has no effect here: gather takes its positions from the list, counted from the
  // start of the row. They may go backwards and repeat.
  SpanRun run(PixelFormat::Indexed1, row.data(), 5, 4);
  run.Palette(kPalette, 2);
  std::vector<uint32_t> span(4);
  run.Fast().gather(run.record, span.data(), indices);
  EXPECT_EQ(span, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}));

  std::vector<uint8_t> bgr = {1, 2, 3, 4, 5, 6};
  SpanRun wide(PixelFormat::Bgr24, bgr.data(), 0, 2, kSpanFlags64);
  std::vector<Wide> out(2);
  const uint32_t back[] = {1, 0};
  wide.Fast().gather(wide.record, out.data(), back);
  EXPECT_EQ(out, (std::vector<Wide>{{0x0404, 0x0505, 0x0606, 0xFFFF}, {0x0101, 0x0202, 0x0303, 0xFFFF}}));
}

TEST(SpanConverters, MaskedStoreWritesOnlyTheChosenChannels) {
  struct Case {
    PixelFormat format;
    uint32_t flags;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };
  // Every case stores the 32-bit pixel 0xC0804020 over the row.
  const std::vector<Case> cases = {
      {PixelFormat::Bgra32, 0xE0010, {1, 2, 3, 4}, {0x20, 0x40, 3, 0xC0}},
      {PixelFormat::Bgra32, 0x90010, {1, 2, 3, 4}, {1, 2, 0x80, 0xC0}},
      {PixelFormat::Bgr24, 0x30010, {1, 2, 3}, {1, 0x40, 0x80}},
      {PixelFormat::Bgra64, 0x40010, {1, 2, 3, 4, 5, 6, 7, 8}, {0x20, 0x20, 3, 4, 5, 6, 7, 8}},
      {PixelFormat::Grey8, 0x70010, {9}, {9}},
      {PixelFormat::Grey8, 0x80010, {9}, {0xC0}},
      {PixelFormat::Grey16, 0x70010, {9, 9}, {9, 9}},
      {PixelFormat::Paletted16, 0x80010, {9, 9}, {0, 0xC0}},
      // red 16, green 8, blue 4, alpha 1 over all ones
      {PixelFormat::Rgb555, 0x10010, {0xFF, 0xFF}, {0xFF, 0xC3}},
      {PixelFormat::Rgb555, 0xA0010, {0x00, 0x00}, {0x00, 0x81}},
  };
  const uint32_t pixel = 0xC0804020;
  for (const Case& c : cases) {
    std::vector<uint8_t> row = c.before;
    SpanRun(c.format, row.data(), 0, 1, c.flags).MaskedStore(&pixel);
    EXPECT_EQ(row, c.after) << static_cast<uint32_t>(c.format) << " flags " << std::hex << c.flags;
  }
}

TEST(SpanConverters, MaskedOneBitStoreThresholdsBrightness) {
  std::vector<uint8_t> row = {0x00};
  // Alpha runs against the brightness here, opaque for dark and clear for light, which shows that
  // it plays no part in the choice.
  const Wide dark = {32767, 32767, 32767, 0xFFFF};
  const Wide light = {32768, 32768, 32768, 0};
  SpanRun(PixelFormat::Indexed1, row.data(), 0, 1, 0xE0011).MaskedStore(&dark);
  EXPECT_EQ(row[0], 0x00);
  SpanRun(PixelFormat::Indexed1, row.data(), 0, 1, 0xE0011).MaskedStore(&light);
  EXPECT_EQ(row[0], 0x80);
  const uint32_t narrow[2] = {0x007F7F80, 0x007F8080};  // sums 382 and 383
  row[0] = 0xFF;
  SpanRun(PixelFormat::Indexed1, row.data(), 3, 2, 0xE0010).MaskedStore(narrow);
  // Starting at x = 3, the first pixel clears bit 0x10 and the second sets 0x08, which was set
  // already: 0xFF becomes 0xEF. The other bits of the byte are kept.
  EXPECT_EQ(row[0], 0xEF);
}

// Owns the inverse palette for one test. Records made by Make just point to it, so they must not
// be used after TearDown.
class WithInversePalette : public ::testing::Test {
 protected:
  void Build(const uint32_t* palette, uint32_t count) {
    palette_ = palette;
    count_ = count;
    ASSERT_EQ(BuildInversePalette(palette, count, &tree_), kStatusOk);
  }
  // GoogleTest creates a new fixture for each test, so the tree built in SetUp is released once.
  void TearDown() override { FreeInversePalette(tree_); }
  SpanRun Make(PixelFormat format, uint8_t* row, uint32_t x, uint32_t n, uint32_t flags = kSpanFlags32) {
    SpanRun run(format, row, x, n, flags);
    run.Palette(palette_, count_);
    run.record.inversePalette = tree_;
    return run;
  }
  const uint32_t* palette_ = nullptr;
  uint32_t count_ = 0;
  InversePaletteNode* tree_ = nullptr;
};

class IndexedStore : public WithInversePalette {
 protected:
  void SetUp() override { Build(kPalette, 4); }
};

TEST_F(IndexedStore, StoresFindTheNearestEntry) {
  // The nearest entries are 1, 2, 3, 0 and 1. As nibbles from x = 1, the first four give 0x01,
  // 0x23, 0x00; as bits from x = 2, the five give 0, 0, 1, 1, 1, 0, 1, 0, which is 0x3A.
  const uint32_t span[] = {0xFFFFFFFF, 0x7FF00000, 0x0000F000, 0xFF101010, 0xFFFFFFFF};
  std::vector<uint8_t> bytes(6, kGuard);
  Make(PixelFormat::Indexed8, bytes.data(), 1, 5).Store(span);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{kGuard, 1, 2, 3, 0, 1}));
  std::vector<uint8_t> nibbles(3, 0);
  Make(PixelFormat::Indexed4, nibbles.data(), 1, 4).Store(span);
  EXPECT_EQ(nibbles, (std::vector<uint8_t>{0x01, 0x23, 0x00}));
  std::vector<uint8_t> bits(1, 0);
  Make(PixelFormat::Indexed1, bits.data(), 2, 5).Store(span);
  EXPECT_EQ(bits[0], 0x3A);  // indices not 0 set the bit

  // 0x7F80 is on the edge: rounded to 128 it is nearer to white, cut to 127 it would be nearer to
  // black. Indexed stores therefore round, where the direct formats drop the low byte.
  const Wide wide[] = {{0x7F80, 0x7F80, 0x7F80, 0xFF7F}, {0, 0xFFFF, 0, 0}};
  Make(PixelFormat::Indexed8, bytes.data(), 0, 2, kSpanFlags64).Store(wide);
  EXPECT_EQ(bytes[0], 1);  // (c + 128) >> 8 rounds 0x7F80 up to 128
  EXPECT_EQ(bytes[1], 3);
}

TEST(SpanConverters, IndexedStoreWithoutInversePaletteWritesIndexZero) {
  std::vector<uint8_t> row = {7, 7};
  const uint32_t span[] = {0xFFFFFFFF, 0xFFFFFFFF};
  SpanRun run(PixelFormat::Indexed8, row.data(), 0, 2);
  run.Store(span);
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 0}));
  // Two pixels with one spare cell on either side, because diffusion reaches one pixel to the left
  // and right.
  uint32_t current[4] = {0, 0xFFFFFFFF, 0xFFFFFFFF, 0};
  uint32_t next[4] = {};
  row = {7, 7};
  run.Fast().ditheredStore(run.record, current + 1, next + 1);
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 0}));
}

// Black and a grey of 100: a pixel of 16 lands on black, one of 84 on grey.
const uint32_t kBlackAndGrey[2] = {0xFF000000, 0xFF646464};

class Diffusion : public WithInversePalette {
 protected:
  void SetUp() override { Build(kBlackAndGrey, 2); }
  SpanRun Dither(uint8_t* row, uint32_t n, uint8_t strength) {
    SpanRun run = Make(PixelFormat::Indexed8, row, 0, n);
    // The strength scales the error that is passed on: at 255 the expected values show it whole,
    // at 0 none is passed.
    run.record.ditherStrength = strength;
    return run;
  }
};

// An error of +16 adds 7, 3, 5, 1 to the neighbours; -16 takes them away,
// never below zero.
TEST_F(Diffusion, ErrorSpreadsSevenThreeFiveOneSixteenths) {
  struct Case {
    uint32_t pixel, right;
    std::array<uint32_t, 3> below;
    uint8_t index;
    uint32_t rightAfter;
    std::array<uint32_t, 3> belowAfter;
  };
  // In the first case 16 becomes black, so +16 is spread: the right neighbour goes from 0x20 to
  // 0x27 and the pixels below gain 3, 5 and 1. In the second 84 becomes grey 100 and -16 is
  // spread: 9 - 5 leaves 4 straight below, while 2 - 7, 2 - 3 and 0 - 1 stop at 0. Alpha stays
  // 0xFF throughout.
  const Case cases[] = {
      {0xFF101010, 0xFF202020, {0xFF050505, 0xFF050505, 0xFF050505}, 0, 0xFF272727,
       {0xFF080808, 0xFF0A0A0A, 0xFF060606}},
      {0xFF545454, 0xFF020202, {0xFF020202, 0xFF090909, 0xFF000000}, 1, 0xFF000000,
       {0xFF000000, 0xFF040404, 0xFF000000}},
  };
  for (const Case& c : cases) {
    uint8_t index = 9;
    uint32_t current[3] = {0, c.pixel, c.right};
    std::array<uint32_t, 3> next = c.below;
    const SpanRun run = Dither(&index, 1, 255);
    // Both pointers skip the spare first cell, so the share for the pixel below and to the left of
    // the first one has somewhere to go.
    run.Fast().ditheredStore(run.record, current + 1, next.data() + 1);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(current[2], c.rightAfter);
    EXPECT_EQ(next, c.belowAfter);
  }
}

TEST_F(Diffusion, StrengthZeroStoresLikeThePlainStore) {
  std::mt19937 random(7);
  std::vector<uint32_t> pixels(33 + 2);
  for (uint32_t& p : pixels) p = random();
  std::vector<uint32_t> next(pixels.size());
  // Copied before the dithered store, which may write to its span; the copy feeds the plain store
  // and shows afterwards that nothing was changed.
  std::vector<uint32_t> before = pixels;
  std::vector<uint8_t> dithered(33);
  std::vector<uint8_t> plain(33);
  const SpanRun run = Dither(dithered.data(), 33, 0);
  run.Fast().ditheredStore(run.record, pixels.data() + 1, next.data() + 1);
  Dither(plain.data(), 33, 0).Store(before.data() + 1);
  EXPECT_EQ(dithered, plain);
  EXPECT_EQ(pixels, before);
  EXPECT_EQ(next, std::vector<uint32_t>(next.size(), 0));
}

TEST_F(Diffusion, NonPaletteFormatsStorePlainly) {
  uint32_t current[3] = {0, 0x80402010, 0};
  uint32_t next[3] = {};
  std::vector<uint8_t> row(3);
  SpanRun run(PixelFormat::Bgr24, row.data(), 0, 1);
  run.record.ditherStrength = 255;
  run.Fast().ditheredStore(run.record, current + 1, next + 1);
  EXPECT_EQ(row, (std::vector<uint8_t>{0x10, 0x20, 0x40}));
  // The neighbour keeps its zero even at full strength, as a format without a palette passes no
  // error on.
  EXPECT_EQ(current[2], 0u);
}

// Rows survive a trip through a span form unchanged where the span keeps every
// stored bit; 5-5-5 through 32 bits does not (30 widens to 248, which narrows to 31).
TEST_F(IndexedStore, LosslessRoundTripsThroughBothSpanForms) {
  struct Case {
    PixelFormat format;
    bool narrowLossless;
  };
  const Case cases[] = {
      {PixelFormat::Indexed1, true}, {PixelFormat::Indexed4, true},    {PixelFormat::Indexed8, true},
      {PixelFormat::Grey8, true},    {PixelFormat::Grey16, false},     {PixelFormat::Paletted16, false},
      {PixelFormat::Rgb555, false},   {PixelFormat::Bgr24, true},       {PixelFormat::Bgra32, true},
      {PixelFormat::Bgra64, false},  {PixelFormat::BitFields16, true}, {PixelFormat::BitFields32, true},
  };
  std::mt19937 random(1234);
  constexpr uint32_t kCount = 37;
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      // In these formats a 32-bit span has too few bits to give back what the row held, so they
      // are tried through 64 bits alone.
      if (!wide && !c.narrowLossless) continue;
      const uint32_t x = random() % 9;
      std::vector<uint8_t> row(8 * (kCount + 9));
      for (uint8_t& b : row) b = static_cast<uint8_t>(random());
      // indices within the four entries
      if (c.format == PixelFormat::Indexed4) for (uint8_t& b : row) b &= 0x33;
      // Masking with 0x03 keeps the indices below 4, as 0x33 does for both nibbles above. An index
      // past the palette would read as transparent black and come back as another number.
      if (c.format == PixelFormat::Indexed8) for (uint8_t& b : row) b &= 0x03;
      SpanRun from = Make(c.format, row.data(), x, kCount, wide ? kSpanFlags64 : kSpanFlags32);
      if (c.format == PixelFormat::BitFields16) from.Masks(kMasks565);
      if (c.format == PixelFormat::BitFields32) from.Masks(kMasks8888);
      // Four 16-bit values a pixel are enough for a 64-bit span; a 32-bit span uses the first
      // half.
      std::vector<uint16_t> span(4 * kCount);
      from.Fast().fetch(from.record, span.data());
      std::vector<uint8_t> copy = row;
      SpanRun to = from;
      to.record.row = copy.data();
      // Clear the bytes the store must rewrite whole.
      const uint32_t bits = PixelFormatBits(c.format);
      // The range is narrowed to bytes that belong wholly to the span. For Indexed1 at x = 3,
      // first is 1 and end is 40 / 8 = 5, so byte 0, which also holds pixels 0 to 2, keeps its
      // content and the store must preserve those bits.
      const uint32_t first = (x * bits + 7) / 8;
      const uint32_t end = (x + kCount) * bits / 8;
      std::memset(copy.data() + first, 0, end - first);
      to.Fast().store(to.record, span.data());
      // The whole row is compared, so a store that writes before x or past the last pixel fails as
      // well.
      EXPECT_EQ(copy, row) << static_cast<uint32_t>(c.format) << (wide ? " 64" : " 32");
    }
  }
}

// The vectorised loops against the per-pixel reference on random rows.
TEST(SpanConverters, FastLoopsMatchTheReference) {
  std::mt19937 random(20261216);
  for (uint32_t code = 0; code < kPixelFormatCount; ++code) {
    const auto format = static_cast<PixelFormat>(code);
    for (bool wide : {false, true}) {
      const SpanConverters& fast = *FindSpanConverters(format, wide);
      const SpanConverters& reference = *FindReferenceSpanConverters(format, wide);
      for (int trial = 0; trial < 50; ++trial) {
        // Widths from 0 to 69 and starts from 0 to 6 cover empty spans, spans shorter than a
        // vector and different leftovers at the end.
        const uint32_t n = random() % 70;
        const uint32_t x = random() % 7;
        // Eight spare pixels at the largest pixel size leave room for the highest x, 6, in every
        // format.
        std::vector<uint8_t> row(8 * (n + 8));
        for (uint8_t& b : row) b = static_cast<uint8_t>(random());
        std::vector<uint16_t> span(4 * (n + 1));
        for (uint16_t& s : span) s = static_cast<uint16_t>(random());
        SpanRun run(format, row.data(), x, n, wide ? kSpanFlags64 : kSpanFlags32);
        // No inverse palette is attached, so the indexed stores find no nearest entry and write
        // index 0; for them this compares how the bits are packed.
        run.Palette(kPalette, 4);
        run.Masks(kMasks565);
        std::vector<uint16_t> fastSpan(span.size());
        std::vector<uint16_t> referenceSpan(span.size());
        fast.fetch(run.record, fastSpan.data());
        reference.fetch(run.record, referenceSpan.data());
        // The spans are one pixel longer than needed and start as zero, so a fast loop that writes
        // past n is caught here.
        ASSERT_EQ(fastSpan, referenceSpan) << code << " fetch, n " << n << " x " << x;
        std::vector<uint8_t> fastRow = row;
        std::vector<uint8_t> referenceRow = row;
        // The same record is pointed at two copies of the row in turn, so both stores see
        // identical settings and old content.
        run.record.row = fastRow.data();
        fast.store(run.record, span.data());
        run.record.row = referenceRow.data();
        reference.store(run.record, span.data());
        ASSERT_EQ(fastRow, referenceRow) << code << " store, n " << n << " x " << x;
      }
    }
  }
}

}  // namespace
