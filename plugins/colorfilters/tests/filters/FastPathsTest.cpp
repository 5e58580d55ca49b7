// The vector loops of the point and neighbourhood filters against their
// plain definitions, on seeded random blocks: 8- and 16-bit samples, pixels
// outside the selection, extremes of every channel and block widths on and
// off the vector widths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "plugins/colorfilters/AffineResample.h"
#include "plugins/colorfilters/Colorize.h"
#include "plugins/colorfilters/Emboss.h"
#include "plugins/colorfilters/Fade.h"
#include "plugins/colorfilters/GeometricFilters.h"
#include "plugins/colorfilters/Grayscale.h"
#include "plugins/colorfilters/Invert.h"
#include "plugins/colorfilters/Morphology.h"
#include "plugins/colorfilters/Sharpen.h"
#include "plugins/colorfilters/tests/helpers/RecordingSurface.h"

namespace {

// Holds each fast filter loop to the result of its plain counterpart, sample for sample, with no
// tolerance. The point and 3x3 filters go through ExpectSame, which builds a random source and
// block for every shape, hands both forms equal copies and compares the whole blocks afterwards.
// The bilinear sampler is compared on single random pixels, and the affine resampler on a painted
// surface that both forms read. Generators have fixed seeds, so a failure repeats, and the scoped
// traces name the parameters that led to it.
struct Shape {
  int64_t width, height;
  bool sixteenBit;
};

// One pixel wide, odd widths either side of the 8- and 16-lane loops, a
// block's full row.
const Shape kShapes[] = {{1, 1, false}, {3, 2, true}, {7, 5, false}, {17, 3, true},
                         {33, 4, false}, {256, 2, true}, {5, 9, true}};

// Random samples, a quarter of them at 0 or 65535.
std::vector<uint16_t> RandomSamples(std::mt19937& random, size_t count, bool sixteenBit) {
  std::vector<uint16_t> samples(count);
  for (uint16_t& s : samples) {
    const uint32_t kind = random() % 8;
    // An 8-bit sample is widened by 257, so 255 becomes 65535. The value is drawn even when kind
    // replaces it, so each sample takes two draws at either depth.
    const uint16_t v = sixteenBit ? uint16_t(random()) : uint16_t((random() & 255) * 257);
    s = kind == 0 ? 0 : kind == 1 ? 65535 : v;
  }
  return samples;
}

// A block as the host hands it: channel 3 the coverage, 0 outside the
// selection (every third pixel), the colour channels what the block held.
std::vector<uint16_t> RandomBlock(std::mt19937& random, int64_t pixels) {
  std::vector<uint16_t> block = RandomSamples(random, size_t(pixels) * 4, true);
  for (int64_t p = 0; p < pixels; ++p) {
    // Only the coverage is cleared. The colour channels keep their random values, so a form that
    // treats them differently outside the selection shows up.
    if (p % 3 == 2) block[size_t(p) * 4 + 3] = 0;
  }
  return block;
}

using Run = std::function<void(uint16_t* block, const uint16_t* source, const Shape& shape)>;

// Runs fast and plain over the same random block and source for every
// shape; margin is the source's extra pixels on each side.
void ExpectSame(const char* what, int64_t margin, const Run& fast, const Run& plain) {
  SCOPED_TRACE(what);
  // Seeding inside the call gives every parameter set the same blocks, whichever comparisons ran
  // before.
  std::mt19937 random(2609);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height << (shape.sixteenBit ? " 16" : " 8")
                                    << "-bit");
    const int64_t pixels = shape.width * shape.height;
    // With a margin of 1, a 3 by 2 block gets a 5 by 4 source, which is 80 samples. Source and
    // block share one generator, so reordering these draws or the shapes changes all the data
    // after them.
    const std::vector<uint16_t> source = RandomSamples(
        random, size_t((shape.width + 2 * margin) * (shape.height + 2 * margin)) * 4, shape.sixteenBit);
    const std::vector<uint16_t> start = RandomBlock(random, pixels);
    // Each form writes into its own copy, because the filters work in place and the second would
    // otherwise start from the first one's output.
    std::vector<uint16_t> ours = start, reference = start;
    fast(ours.data(), source.data(), shape);
    plain(reference.data(), source.data(), shape);
    EXPECT_EQ(ours, reference);
  }
}

TEST(FastPathsTest, PointFiltersEqualTheirPlainDefinitions) {
  const std::vector<std::array<uint16_t, 4>> colours = {
      {0, 0, 0, 0}, {65535, 30000, 0, 40000}, {1, 65534, 32768, 65535}, {12345, 54321, 777, 1}};
  for (const auto& c : colours) {
    SCOPED_TRACE(testing::Message() << "colour " << c[0] << " " << c[1] << " " << c[2] << " " << c[3]);
    ExpectSame(
        "Colorize", 0, [&](uint16_t* b, const uint16_t* s, const Shape& z) { ColorizePixels(b, s, z.width * z.height, c.data()); },
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { ColorizePixelsPlain(b, s, z.width * z.height, c.data()); });
    // Both ends of the 16-bit weight, the step next to 0 and a value just below the middle, where
    // a different rounding in the two forms would show.
    for (const uint32_t keep : {0u, 1u, 32767u, 65535u}) {
      SCOPED_TRACE(testing::Message() << "keep " << keep);
      ExpectSame(
          "Fade to a colour", 0,
          [&](uint16_t* b, const uint16_t* s, const Shape& z) { FadeToColor(b, s, z.width * z.height, keep, c.data()); },
          [&](uint16_t* b, const uint16_t* s, const Shape& z) { FadeToColorPlain(b, s, z.width * z.height, keep, c.data()); });
    }
  }
  for (const uint32_t keep : {0u, 1u, 32767u, 65535u}) {
    SCOPED_TRACE(testing::Message() << "keep " << keep);
    ExpectSame(
        "Fade to transparent", 0,
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { FadeAlpha(b, s, z.width * z.height, keep); },
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { FadeAlphaPlain(b, s, z.width * z.height, keep); });
  }
  for (const uint32_t blend : {0u, 1u, 32767u, 65535u}) {
    SCOPED_TRACE(testing::Message() << "blend " << blend);
    ExpectSame(
        "Grayscale", 0,
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { GrayscalePixels(b, s, z.width * z.height, blend); },
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { GrayscalePixelsPlain(b, s, z.width * z.height, blend); });
  }
  for (const bool preserve : {false, true}) {
    SCOPED_TRACE(preserve ? "alpha preserved" : "alpha inverted");
    ExpectSame(
        "Invert", 0, [&](uint16_t* b, const uint16_t* s, const Shape& z) { InvertPixels(b, s, z.width * z.height, preserve); },
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { InvertPixelsPlain(b, s, z.width * z.height, preserve); });
  }
}

TEST(FastPathsTest, NeighbourhoodFiltersEqualTheirPlainDefinitions) {
  // Stored strengths past the slider's 100 turn the scale negative; at 300
  // the centre weight falls below 1 and at -5 the kernel is NaN, which both
  // leave the integer path.
  // The engine's other fields on the cross: an offset, a narrower range and
  // other channels written.
  struct CrossVariant {
    float offset;
    int32_t minimum, maximum;
    std::array<int32_t, 4> enabled;
  };
  // -0.0f compares equal to 0.0f but has another sign bit, so both kinds of zero offset are run.
  // 1000.5f adds a fraction to the sum, and its range of 100 to 60000 makes the clamp act well
  // inside 16 bits.
  const CrossVariant variants[] = {{0.0f, 0, 65535, {1, 1, 1, 0}}, {1000.5f, 100, 60000, {0, 1, 1, 1}},
                                   {-0.0f, 0, 65535, {1, 0, 0, 1}}};
  for (const int32_t strength : {1, 50, 100, 130, 300, 1000, -5}) {
    for (const CrossVariant& variant : variants) {
      SCOPED_TRACE(testing::Message() << "Sharpen " << strength << " offset " << variant.offset);
      // The four fields set below replace what SharpenKernel gave them; the rest of the kernel
      // still follows from the strength.
      Convolution3x3 k = SharpenKernel(strength);
      k.offset = variant.offset;
      k.minimum = variant.minimum;
      k.maximum = variant.maximum;
      k.enabled = variant.enabled;
      // The margin of 1 is the ring of neighbours a 3x3 kernel reads around the block; without it
      // the edge pixels would read past the source.
      ExpectSame(
          "Sharpen", 1, [&](uint16_t* b, const uint16_t* s, const Shape& z) { k.Apply(b, z.width, z.height, s); },
          [&](uint16_t* b, const uint16_t* s, const Shape& z) { k.ApplyPlain(b, z.width, z.height, s); });
      // Flat areas, where the scaled sum lies next to a whole number and
      // only the rounding of the one product decides the result.
      for (uint32_t level = 0; level <= 65535; level += 257 * 7 + 1) {
        constexpr int64_t kWidth = 9, kHeight = 2;
        const std::vector<uint16_t> source(size_t(kWidth + 2) * (kHeight + 2) * 4, uint16_t(level));
        // The fill of 7 also lands in channel 3, so every pixel has a coverage above 0 and gets
        // filtered.
        std::vector<uint16_t> ours(size_t(kWidth * kHeight) * 4, 7), reference = ours;
        k.Apply(ours.data(), kWidth, kHeight, source.data());
        k.ApplyPlain(reference.data(), kWidth, kHeight, source.data());
        // ASSERT ends the test at the first level that differs, so one fault doesn't repeat for
        // all the levels and variants that follow.
        ASSERT_EQ(ours, reference) << "flat at " << level;
      }
    }
  }
  // Besides ordinary values, the list has a fraction with no exact float, a negative, magnitudes
  // that vanish or overflow 16 bits, infinity and NaN. The two forms must agree even where the
  // arithmetic has no useful result.
  const float strengths[] = {1.0f, 0.1f, 10.0f, 0.3333f, -2.5f, 1e-30f, 1e30f, std::numeric_limits<float>::infinity(),
                             std::nanf("")};
  for (const float strength : strengths) {
    // 65537 lies past the 16-bit range, so a form that narrowed the blend to 16 bits would see 1
    // and differ.
    for (const uint32_t blend : {0u, 32767u, 65535u, 65537u}) {
      for (const bool grey : {false, true}) {
        SCOPED_TRACE(testing::Message() << "Emboss " << strength << " blend " << blend << (grey ? " grey" : ""));
        ExpectSame(
            "Emboss", 1,
            [&](uint16_t* b, const uint16_t* s, const Shape& z) { EmbossPixels(b, z.width, z.height, s, strength, blend, grey); },
            [&](uint16_t* b, const uint16_t* s, const Shape& z) {
              EmbossPixelsPlain(b, z.width, z.height, s, strength, blend, grey);
            });
      }
    }
  }
  // Both operations look at neighbours, hence the margin of 1, and they share one function that
  // takes the operation as an argument.
  for (const MorphologyOp op : {MorphologyOp::kDilate, MorphologyOp::kErode}) {
    ExpectSame(
        op == MorphologyOp::kDilate ? "Dilate" : "Erode", 1,
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { MorphologyPixels(b, z.width, z.height, s, op); },
        [&](uint16_t* b, const uint16_t* s, const Shape& z) { MorphologyPixelsPlain(b, z.width, z.height, s, op); });
  }
}

TEST(FastPathsTest, BilinearSampleEqualsItsPlainDefinition) {
  std::mt19937 random(2610);
  for (int n = 0; n < 200000; ++n) {
    uint16_t corners[4][4];
    for (auto& corner : corners) {
      for (uint16_t& channel : corner) channel = uint16_t(random());
      // Clear, opaque and faint alphas, whose weights may all be 0.
      const uint32_t kind = random() % 4;
      // The four corners draw their kinds separately, so about one round in 256 has no alpha at
      // all, where a weighted mean would divide by 0.
      corner[3] = kind == 0 ? 0 : kind == 1 ? 65535 : kind == 2 ? uint16_t(random() % 4096) : corner[3];
    }
    // Fractions run from 0 to 32767. Every seventh round pins fx to 0 and every fifth pins fy to
    // 32767, so both ends are met often, and together in rounds 0, 35, 70 and so on.
    const uint32_t fx = n % 7 == 0 ? 0 : random() % 32768, fy = n % 5 == 0 ? 32767 : random() % 32768;
    uint16_t ours[4], reference[4];
    SampleBilinearFast(corners[0], corners[1], corners[2], corners[3], fx, fy, ours);
    SampleBilinear(corners[0], corners[1], corners[2], corners[3], fx, fy, reference);
    // The arrays are copied into vectors because comparing them directly would compare their
    // addresses.
    ASSERT_EQ(std::vector<uint16_t>(ours, ours + 4), std::vector<uint16_t>(reference, reference + 4))
        << "fractions " << fx << ", " << fy;
  }
}

TEST(FastPathsTest, AffineResampleEqualsItsPlainDefinition) {
  constexpr int32_t kWidth = 37, kHeight = 29;
  struct Turn {
    double degrees, zoom;
  };
  const Turn turns[] = {{30, 100}, {30, 50}, {30, 200}, {90, 100}, {-17.5, 37}, {0, 100}, {200, 300}};
  // The whole cell with the host's extra column and row, a block inside, one
  // across the right and bottom edges, one mostly outside.
  const RECT areas[] = {{0, 0, kWidth + 1, kHeight + 1}, {5, 3, 21, 17}, {30, 20, 45, 40}, {-10, -10, 5, 5}};
  const uint16_t fills[][4] = {{1000, 2000, 3000, 40000}, {5, 6, 7, 100}, {9, 9, 9, 0}};
  for (const bool sixteenBit : {false, true}) {
    // One surface for each depth is painted once and then read by every turn, mode, fill and block
    // below.
    RecordingSurface surface(kWidth, kHeight);
    std::mt19937 random(sixteenBit ? 2611 : 2612);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        uint16_t p[4];
        for (uint16_t& channel : p) channel = sixteenBit ? uint16_t(random()) : uint16_t((random() & 255) * 257);
        const uint32_t kind = random() % 4;
        // Kind 2 gives faint alphas: up to 15 x 100 = 1500 at 16 bits, or up to 15 x 257 = 3855
        // from bytes.
        p[3] = kind == 0 ? 0 : kind == 1 ? 65535 : kind == 2 ? uint16_t((random() % 16) * (sixteenBit ? 100 : 257)) : p[3];
        surface.SetPixel(x, y, p);
      }
    }
    for (const Turn& turn : turns) {
      // The turn is about the centre of the cell, (18.5, 14.5), which falls in the middle of a
      // pixel because both sizes are odd.
      const Matrix2D forward = RotateTransform(turn.degrees, turn.zoom, kWidth * 0.5, kHeight * 0.5);
      // Walks the fill modes by number, both ends included, so it relies on their constants being
      // consecutive.
      for (int32_t mode = kFillTransparent; mode <= kFillTiled; ++mode) {
        for (const auto& fill : fills) {
          for (const RECT& area : areas) {
            SCOPED_TRACE(testing::Message() << (sixteenBit ? "16" : "8") << "-bit, " << turn.degrees << " degrees at "
                                            << turn.zoom << " %, mode " << mode << ", fill alpha " << fill[3]
                                            << ", block " << area.left << ", " << area.top);
            const size_t count = size_t(area.right - area.left) * size_t(area.bottom - area.top) * 4;
            // 0xFFFF in every sample makes channel 3 full coverage, and gives both forms the same
            // start, so a pixel that just one of them writes can be seen.
            std::vector<uint16_t> ours(count, 0xFFFF), reference(count, 0xFFFF);
            FilterBlock block;
            block.area = area;
            block.kind = kBlockPixels64;
            block.bounds = {0, 0, kWidth, kHeight};
            block.pixels = ours.data();
            const HRESULT fast = AffineResample(&surface, &block, forward, mode, fill);
            // Only the pixel pointer changes between the two calls, so area, kind and bounds are
            // the same for both.
            block.pixels = reference.data();
            // The result codes have to match as well, so a block that one form refuses must be
            // refused by the other.
            ASSERT_EQ(fast, AffineResamplePlain(&surface, &block, forward, mode, fill));
            EXPECT_EQ(ours, reference);
          }
        }
      }
    }
  }
}

}  // namespace
