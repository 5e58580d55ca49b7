// Stored values from presets, animations and interpolation that no page
// would write: every transition gives a defined output or a failure code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/tests/helpers/TransitionObjects.h"

namespace {

// Runs the transitions with zero, negative, huge and NaN values and accepts either S_OK or a
// failure code from the render. Each case sets its values once and renders at three times into
// fresh cells. The output is then checked pixel by pixel against the flat start and end frames,
// whatever the render returned. The limit is held as a double, which represents 2^31 - 1 exactly.
constexpr double kMaxInt = std::numeric_limits<int32_t>::max();
const double kNaN = std::nan("");

struct Hostile {
  const char* what;
  const CLSID* clsid;
  std::vector<Stored> values;
};

TEST(HostileValueTest, EveryTransitionEndsWithADefinedResult) {
  const Hostile cases[] = {
      {"mosaic 0 x 0", &CLSID_TRNMosaic, {Int(0), Int(0)}},
      {"mosaic 4000 x 4000", &CLSID_TRNMosaic, {Int(4000), Int(4000)}},
      {"mosaic 2^31 - 1", &CLSID_TRNMosaic, {Int(kMaxInt), Int(kMaxInt)}},
      {"slats 0", &CLSID_TRNSlats, {Int(0), Real(30), Int(20)}},
      {"slats -3", &CLSID_TRNSlats, {Int(-3), Real(30), Int(20)}},
      {"slats 2^31 - 1", &CLSID_TRNSlats, {Int(kMaxInt), Real(30), Int(20)}},
      {"slats angle -135", &CLSID_TRNSlats, {Int(4), Real(-135), Int(0)}},
      {"dissolve 1e9", &CLSID_TRNDissolve, {Int(1e9), Int(1e9)}},
      {"dissolve negative", &CLSID_TRNDissolve, {Int(-7), Int(0)}},
      {"slide 720", &CLSID_TRNSlide, {Real(720), Int(1)}},
      {"slide -90", &CLSID_TRNSlide, {Real(-90), Int(0)}},
      {"slide NaN", &CLSID_TRNSlide, {Real(kNaN), Int(1)}},
      {"clock 720", &CLSID_TRNClock, {Real(720), Int(10), Int(0)}},
      {"clock -90", &CLSID_TRNClock, {Real(-90), Int(10), Int(1)}},
      {"clock NaN", &CLSID_TRNClock, {Real(kNaN), Int(0), Int(0)}},
      {"wipe NaN", &CLSID_TRNWipe, {Real(kNaN), Int(500)}},
      {"wave 0 waves", &CLSID_TRNWave, {Int(0), Int(0), Real(20), Int(15)}},
      {"wave 1e12", &CLSID_TRNWave, {Int(10), Int(1), Real(1e12), Int(100)}},
      {"wave NaN", &CLSID_TRNWave, {Int(-4), Int(0), Real(kNaN), Int(-100)}},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    TransitionHandle transition(*c.clsid);
    // Set has to accept even these values; only the render may refuse them.
    ASSERT_EQ(transition.Set(c.values), S_OK);
    for (float t : {0.0f, 0.5f, 1.0f}) {
      // The middle time runs on deep cells and both ends on 8-bit cells, so each case covers both
      // depths.
      const bool deep = t == 0.5f;
      const uint32_t unit = deep ? 257 : 1;
      RenderCells cells(80, 60, deep);
      cells.start.Fill(10 * unit, 2 * unit, 3 * unit, 255 * unit);
      cells.end.Fill(40 * unit, 5 * unit, 6 * unit, 255 * unit);
      TransitionTestHost host;
      const HRESULT result = cells.Render(transition.get(), host, t);
      // Success codes other than S_OK, such as S_FALSE, do not pass.
      EXPECT_TRUE(result == S_OK || FAILED(result)) << result;
      // Four samples make a pixel, so this step visits channel 0 alone.
      for (size_t n = 0; n < cells.out.samples.size(); n += 4) {
        const uint32_t blue = cells.out.samples[n];
        // The start value is below the end value at both depths, 10 and 40 or 2570 and 10280, so a
        // mixed pixel must lie strictly between them.
        ASSERT_TRUE(blue == cells.start.samples[n] || blue == cells.end.samples[n] ||
                    (blue > cells.start.samples[n] && blue < cells.end.samples[n]))
            << n;
      }
    }
  }
}

}  // namespace
