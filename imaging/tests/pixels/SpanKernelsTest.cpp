// The Highway span conversions against the per-pixel reference, once for
// every target Highway built them for that this processor runs, over widths
// that hit every vector's head and tail, rows and spans starting off the vector
// boundary.
#include "imaging/pixels/SpanConverters.h"
#include "imaging/pixels/formats/SpanKernels.h"

#include <gtest/gtest.h>
#include <hwy/tests/hwy_gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class SpanKernels : public hwy::TestWithParamTarget {};
HWY_TARGET_INSTANTIATE_TEST_SUITE_P(SpanKernels);

const uint32_t kWidths[] = {1, 3, 5, 7, 15, 16, 17, 21, 31, 33, 63, 65, 100, 4095};

// Fetch and store of every document format and 24-bit at both span widths
// give the reference's span and row, and a store leaves the row's bytes
// outside the run as they were.
TEST_P(SpanKernels, DocumentFormatsAndTwentyFourBitMatchReference) {
  std::mt19937 random(20261222);
  for (PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Bgra32, PixelFormat::Bgra64}) {
    for (bool wide : {false, true}) {
      const SpanConverters& fast = *FindSpanConverters(format, wide);
      const SpanConverters& reference = *FindReferenceSpanConverters(format, wide);
      for (uint32_t n : kWidths) {
        const uint32_t x = random() % 7;
        // The span starts a whole number of words into its buffer, so every
        // alignment of the vectors' loads and stores is met.
        const size_t lead = 2 * (random() % 16);
        SCOPED_TRACE(testing::Message() << "format " << uint32_t(format) << " wide " << wide << " n " << n << " x " << x
                                        << " lead " << lead);
        std::vector<uint8_t> row(8 * (n + 8));
        for (uint8_t& b : row) b = static_cast<uint8_t>(random());
        std::vector<uint16_t> span(4 * (n + 1) + lead);
        for (uint16_t& s : span) s = static_cast<uint16_t>(random());
        SpanCompositor c;
        c.format = uint32_t(format);
        c.flags = wide ? kSpanFlags64 : kSpanFlags32;
        c.row = row.data();
        c.x = x;
        c.n = n;
        std::vector<uint16_t> fastSpan(span.size(), 0x5A5A), referenceSpan(span.size(), 0x5A5A);
        fast.fetch(c, fastSpan.data() + lead);
        reference.fetch(c, referenceSpan.data() + lead);
        ASSERT_EQ(fastSpan, referenceSpan);
        std::vector<uint8_t> fastRow = row, referenceRow = row;
        c.row = fastRow.data();
        fast.store(c, span.data() + lead);
        c.row = referenceRow.data();
        reference.store(c, span.data() + lead);
        ASSERT_EQ(fastRow, referenceRow);
      }
    }
  }
}

// 16-bit pixels narrowed into a 32-bit span and stored back by the reference
// come out as the one-pass repeat of their high bytes gives them. Over
// opaque pixels the repeat stops before the one that is not opaque (at the
// start, inside or at the end), writes exactly the pixels it counts, and
// takes every pixel when all are opaque.
TEST_P(SpanKernels, SixteenBitRoundTripMatchesReference) {
  std::mt19937 random(20261218);
  const SpanConverters& reference = *FindReferenceSpanConverters(PixelFormat::Bgra64, false);
  for (uint32_t n : kWidths) {
    const size_t lead = 2 * (random() % 8);
    SCOPED_TRACE(testing::Message() << "n " << n << " lead " << lead);
    std::vector<uint8_t> row(8 * n + lead);
    for (uint8_t& b : row) b = static_cast<uint8_t>(random());
    uint8_t* pixels = row.data() + lead;
    SpanCompositor c;
    c.format = uint32_t(PixelFormat::Bgra64);
    c.flags = kSpanFlags32;
    c.row = pixels;
    c.n = n;
    std::vector<uint32_t> span(n);
    reference.fetch(c, span.data());
    std::vector<uint8_t> expected = row, repeated = row;
    c.row = expected.data() + lead;
    reference.store(c, span.data());
    formats::RepeatHighBytes(pixels, repeated.data() + lead, size_t{4} * n);
    ASSERT_EQ(repeated, expected);

    for (uint32_t k = 0; k < n; ++k) pixels[8 * k + 7] = 0xFF;
    c.row = pixels;
    reference.fetch(c, span.data());
    c.row = expected.data() + lead;
    reference.store(c, span.data());
    std::vector<uint8_t> untouched(row.size(), 0x5A);
    repeated = untouched;
    EXPECT_EQ(formats::RepeatHighBytesWhileOpaque(pixels, repeated.data() + lead, n), n);
    EXPECT_TRUE(std::equal(repeated.begin() + lead, repeated.end(), expected.begin() + lead));
    for (uint32_t soft : {uint32_t{0}, n / 2, n - 1}) {
      pixels[8 * soft + 7] = 0xFE;
      repeated = untouched;
      const size_t done = formats::RepeatHighBytesWhileOpaque(pixels, repeated.data() + lead, n);
      pixels[8 * soft + 7] = 0xFF;
      ASSERT_LE(done, soft) << "soft pixel " << soft;
      const size_t end = lead + 8 * done;
      EXPECT_TRUE(std::equal(repeated.begin() + lead, repeated.begin() + end, expected.begin() + lead));
      EXPECT_TRUE(std::equal(repeated.begin() + end, repeated.end(), untouched.begin() + end)) << "soft pixel " << soft;
    }
  }
}

}  // namespace
