// The seven displacement filters: the sampler, the centre convention, the
// mappings' pinned values, coverage, blocks that fit together and values
// that would give positions no number can hold.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "plugins/colorfilters/CenterScaleDistortions.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/Cylinder.h"
#include "plugins/colorfilters/Distortion.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

// Samples a picture one pixel high at y 0, so that just the horizontal neighbours and edges come
// into play.
Pixel Sample(const std::vector<Pixel>& row, double sx) {
  Pixel out{};
  SampleAlphaWeighted(row[0].data(), int64_t(row.size()), 0, 0, int64_t(row.size()), 1, sx, 0.0, out.data());
  return out;
}

TEST(DistortionSamplingTest, ColourFollowsAlphaAndEdgesRepeat) {
  const std::vector<Pixel> row = {{0, 0, 0, 65535}, {65535, 65535, 65535, 65535}, {100, 200, 300, 100}, {0, 0, 0, 0}};
  struct Case {
    const char* what;
    double sx;
    Pixel expected;
  };
  // Halfway between 0 and 65535 is 32767.5, cut to 32767. The faint pixel shows that the alpha
  // weighting is divided out again: its colour stays 100, 200, 300 instead of shrinking with its
  // alpha of 100. Positions outside the row take the nearest end pixel, which is the clear one on
  // the right.
  const Case cases[] = {
      {"halfway between opaque black and white", 0.5, {32767, 32767, 32767, 65535}},
      {"on a pixel", 1.0, {65535, 65535, 65535, 65535}},
      {"a faint pixel keeps its colour and alpha", 2.0, {100, 200, 300, 100}},
      {"a clear pixel", 3.0, {0, 0, 0, 0}},
      {"left of the extent", -0.5, {0, 0, 0, 65535}},
      {"far left of the extent", -3.0, {0, 0, 0, 65535}},
      {"far right of the extent", 1e300, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sample(row, c.sx), c.expected) << c.what;
}

// Offsets run from -1 to 1 across the extent, with positive v pointing up. For 0.5 and 0.5, x is
// 10 + 0.75 x 100 = 85 and y is 20 + 0.25 x 50 = 32.5, cut to 32.
TEST(DistortionSamplingTest, OffsetsPlaceTheCentreOnTheExtent) {
  const RECT extent = {10, 20, 110, 70};
  struct Case {
    double u, v;
    int64_t x, y;
  };
  const Case cases[] = {{0, 0, 60, 45}, {-1, 1, 10, 20}, {1, -1, 110, 70}, {0.5, 0.5, 85, 32}};
  for (const Case& c : cases) {
    const DistortionCentre centre = CentreOf(extent, c.u, c.v);
    EXPECT_EQ(centre.x, c.x) << c.u;
    EXPECT_EQ(centre.y, c.y) << c.v;
  }
}

TEST(DistortionSamplingTest, ProfilesAtHalfTheRadius) {
  // Extent 200 wide, centre 100: a pixel 50 right has r = 0.5.
  const RECT extent = {0, 0, 200, 200};
  const SourcePoint pinch = EllipseSource(EllipseEffect::kPinch, extent, 1.0, 1.0, 1.0, 0, 0, 150, 100);
  const SourcePoint sphere = EllipseSource(EllipseEffect::kSpherize, extent, 1.0, 1.0, 1.0, 0, 0, 150, 100);
  // The source offset is compared as a fraction of the pixel's own offset of 50. The cosine is
  // almost 0 here, so the pinch gives about 0.6 and reads near x 130.
  EXPECT_NEAR((pinch.x - 100) / 50, 1 - (std::cos(0.5 * 3.1415) + 1) * 0.4, 1e-12);
  // Spherize reads closer to the centre, near x 121.7, which enlarges the middle.
  EXPECT_NEAR((sphere.x - 100) / 50, 0.434314, 1e-6);
  EXPECT_EQ(pinch.y, 100.0);
  // Swirl keeps the centre and, on the rim and beyond, every pixel's place.
  const SourcePoint centre = EllipseSource(EllipseEffect::kSwirl, extent, 0.7, 1.0, 1.0, 0, 0, 100, 100);
  EXPECT_EQ(centre.x, 100.0);
  // This pixel is 99 from the centre on both axes, which puts it about 140 away, past the radius
  // of 100.
  const SourcePoint rim = EllipseSource(EllipseEffect::kSwirl, extent, 0.7, 1.0, 1.0, 0, 0, 199, 199);
  EXPECT_NEAR(rim.x, 199.0, 1e-9);
  // The cylinder's band at a quarter of the width: dx x 0.604.
  const SourcePoint band = CylinderSource(extent, false, 0.7, 1.0, 0.0, 50, 80);
  // The cosine is about 0.7071, which gives 1 - 0.396 = 0.604, so the pixel at 50 reads near x
  // 69.8.
  EXPECT_NEAR((band.x - 100) / -50, 1 - std::cos(0.5 * 1.5707965) * 0.56, 1e-12);
  EXPECT_EQ(band.y, 80.0);
}

// Runs the served filters on a small painted picture and compares whole pixel arrays, with one set
// of harmless and one set of visible values for each filter.
class DistortionsTest : public ServedFilterTest {
 protected:
  // An opaque pattern that varies along both axes, so a displaced pixel shows. The products stay
  // within 16 bits for the sizes used here: 22 x 2000 is 44000 and 12 x 3000 is 36000.
  void Paint(RecordingSurface& surface) {
    PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
      p[0] = uint16_t(x * 2000);
      p[1] = uint16_t(y * 3000);
      p[2] = uint16_t((x * y * 977) % 65536);
      p[3] = 65535;
    });
  }
  // Applies the filter to one block over the whole surface and returns the block's pixels. A lower
  // coverage stands for a shape that doesn't fill the block.
  std::vector<uint16_t> Whole(IColorFilter* filter, RecordingSurface& surface, uint16_t coverage = 0xFFFF) {
    TestBlock block({0, 0, surface.width(), surface.height()}, coverage);
    EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    return block.pixels;
  }
  // Collects the picture row by row, four channels a pixel, the order Whole returns, so the two
  // can be compared directly.
  std::vector<uint16_t> Cell(const RecordingSurface& surface) {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < surface.height(); ++y) {
      for (int32_t x = 0; x < surface.width(); ++x) pixels.insert(pixels.end(), surface.Pixel(x, y), surface.Pixel(x, y) + 4);
    }
    return pixels;
  }

  struct Filter {
    const CLSID* clsid;
    // Values whose amount is 0, so the filter must return the picture unchanged, whatever the
    // other values say.
    std::vector<double> identity;
    std::vector<double> effect;
  };
  const std::vector<Filter> filters_ = {
      {&CLSID_BMPSwirlCF, {0, 1, 1, 1, 0, 0}, {0.7, 1, 1, 1, 0.2, -0.1}},
      {&CLSID_BMPPinchCF, {0, 1, 1, 1, 0, 0}, {1, 1, 0.8, 0.6, 0, 0}},
      {&CLSID_BMPSpherizeCF, {0, 1, 1, 1, 0, 0}, {-1, 1, 1, 1, 0, 0.3}},
      {&CLSID_BMPCylinderCF, {0, 0, 1, 0}, {1, 0.7, 1, 0.2}},
      {&CLSID_BMPRippleCF, {0, 80, 0, 0}, {30, 80, 10, -20}},
      {&CLSID_BMPCircularWavesCF, {0, 0.5, 0, 0, 0, 0, 0}, {0.5, 0.5, 0.1, 3, 0.1, 0, 0}},
      {&CLSID_BMPGlassBlockCF, {0, 30, 0, 0}, {30, 30, 0, 0}},
  };
  // Tells PushValues which values travel as doubles; the exceptions are sent as integers. The
  // class is recognised by the address of its CLSID constant, so callers must pass that address
  // and not a copy's.
  static std::vector<bool> Types(const CLSID* clsid, size_t count) {
    std::vector<bool> doubles(count, true);
    if (clsid == &CLSID_BMPSwirlCF || clsid == &CLSID_BMPPinchCF || clsid == &CLSID_BMPSpherizeCF) doubles[1] = false;
    if (clsid == &CLSID_BMPCylinderCF) doubles[0] = false;
    return doubles;
  }
};

// Three runs for each filter: zero amount with full coverage must equal the picture, the effect
// must differ from it, and the same effect with no coverage must equal it again.
TEST_F(DistortionsTest, NoAmountLeavesThePictureAndCoverageMixesTheEffectIn) {
  for (const Filter& f : filters_) {
    IColorFilter* filter = Make(*f.clsid);
    ASSERT_NE(filter, nullptr);
    RecordingSurface surface(23, 13);
    Paint(surface);
    ASSERT_EQ(PushValues(filter, f.identity, Types(f.clsid, f.identity.size())), S_OK);
    EXPECT_EQ(Whole(filter, surface), Cell(surface));
    EXPECT_EQ(surface.commits.back().mergeCode, 1000u);
    ASSERT_EQ(PushValues(filter, f.effect, Types(f.clsid, f.effect.size())), S_OK);
    EXPECT_NE(Whole(filter, surface), Cell(surface));
    // As the fill of a shape, uncovered pixels stay as they are.
    EXPECT_EQ(Whole(filter, surface, 0), Cell(surface));
  }
}

// Cuts the 23 by 13 picture into blocks of at most 8 by 5, with narrower ones of 7 and 3 at the
// right and bottom, and expects the pixels of a single large block.
TEST_F(DistortionsTest, BlocksOfTheHostsWalkEqualOneBlockOverThePicture) {
  for (const Filter& f : filters_) {
    IColorFilter* filter = Make(*f.clsid);
    RecordingSurface surface(23, 13);
    Paint(surface);
    ASSERT_EQ(PushValues(filter, f.effect, Types(f.clsid, f.effect.size())), S_OK);
    const std::vector<uint16_t> whole = Whole(filter, surface);
    for (int32_t top = 0; top < 13; top += 5) {
      for (int32_t left = 0; left < 23; left += 8) {
        TestBlock block({left, top, std::min(left + 8, 23), std::min(top + 5, 13)}, 65535);
        // The bounds stay those of the whole picture. A block measured by its own rectangle would
        // put the centre and the extent somewhere else, and the pieces wouldn't fit.
        block.block.bounds = {0, 0, 23, 13};
        ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
        for (int32_t y = block.block.area.top; y < block.block.area.bottom; ++y) {
          for (int32_t x = block.block.area.left; x < block.block.area.right; ++x) {
            // The block is addressed by picture coordinates, while whole is indexed as rows of 23
            // pixels with four channels.
            for (int k = 0; k < 4; ++k) ASSERT_EQ(block.At(x, y)[k], whole[(size_t(y) * 23 + size_t(x)) * 4 + size_t(k)]);
          }
        }
      }
    }
  }
}

// Stored values can hold anything, so zeros, NaN and huge numbers must still end in a successful
// Apply and one commit.
TEST_F(DistortionsTest, HostileStoredValuesGiveDefinedResults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const CLSID* clsid;
    std::vector<double> values;
    // Set where the picture must come back unchanged. The NaN amplitude of Circular Waves makes
    // the source position NaN, and the pixel's own position is taken instead. The other cases
    // leave the pixels open.
    bool identity;
  };
  // The long value near 104.88 squares to about 1.1 once divided by 100, which brings the divisor
  // k of Ripple and Glass Block to 0 or next to it.
  const Case cases[] = {
      {&CLSID_BMPSwirlCF, {0.7, 1, 0, 1, 0, 0}, true},
      {&CLSID_BMPPinchCF, {1, 1, nan, 1, 0, 0}, false},
      {&CLSID_BMPSpherizeCF, {1, 1, 1, 1, 1e300, -1e300}, false},
      {&CLSID_BMPCylinderCF, {0, 0.7, 0, 0}, true},
      {&CLSID_BMPGlassBlockCF, {30, 104.8808848170152, 0, 0}, false},
      {&CLSID_BMPRippleCF, {30, 104.8808848170152, 0, 0}, false},
      {&CLSID_BMPCircularWavesCF, {nan, 0.5, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    IColorFilter* filter = Make(*c.clsid);
    RecordingSurface surface(9, 7);
    Paint(surface);
    ASSERT_EQ(PushValues(filter, c.values, Types(c.clsid, c.values.size())), S_OK);
    const std::vector<uint16_t> result = Whole(filter, surface);
    if (c.identity) {
      EXPECT_EQ(result, Cell(surface));
    }
    // The surface is new for each case, so a single commit means that the block was neither
    // dropped nor committed twice.
    EXPECT_EQ(surface.commits.size(), 1u);
  }
}

}  // namespace
