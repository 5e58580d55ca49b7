/*
 * Checks the length pane's conversions between nanometres, pixels and the unit on show. A length
 * set in pixels keeps its pixel count when the resolution changes, and one set in a physical unit
 * keeps its nanometres. Unit switches and edits send different notice codes, and values set by
 * code send none.
 */
#include "pluginhost/ui/panes/LengthPane.h"

#include <gtest/gtest.h>

#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class LengthPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    ASSERT_EQ(pane.Create(Holder(), kPlaceholderId, WS_CHILD | WS_VISIBLE), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  int64_t Nm() {
    LengthNm length;
    pane.GetLength(length);
    return length.nanometres;
  }
  std::string Shown() { return FieldText(pane.GetHandle(), LengthPane::kFieldId); }
  LengthPane pane;
};

TEST_F(LengthPaneTest, PixelsAndPhysicalUnitsConvertThroughTheResolution) {
  // A setNm or setPixels of -1 skips that call. A resolution of 0 skips it too, while -1 passes a
  // real 0. Pixels are rounded and nanometres cut: 10 mm at 72 dpi is 28.35 pixels, so 28, and 28
  // * 25400000 / 72 gives 9877777.
  const struct {
    const char* what;
    int32_t unit;
    int64_t setNm;
    int64_t setPixels;
    double resolution;
    int64_t nm;
    int64_t pixels;
  } cases[] = {
      {"an inch at 72 dpi", LengthPane::kInches, 25400000, -1, 0, 25400000, 72},
      {"100 pixels at 72 dpi", LengthPane::kPixels, -1, 100, 0, 35277777, 100},
      {"10 mm shown in pixels lies on the pixel grid", LengthPane::kPixels, 10000000, -1, 0, 9877777, 28},
      {"doubling the resolution keeps the pixels", LengthPane::kPixels, -1, 100, 144, 17638888, 100},
      {"doubling the resolution keeps the millimetres", LengthPane::kMillimetres, 35000000, -1, 144, 35000000, 198},
      {"a resolution of 0 is ignored", LengthPane::kPixels, -1, 100, -1, 35277777, 100},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // Undoes the unit and resolution of the row before, which may have left 144 dpi.
    pane.SelectUnit(LengthPane::kPixels);
    pane.SetResolution(72);
    pane.SelectUnit(row.unit);
    if (row.setNm >= 0) pane.SetLength(LengthNm::FromInt64(row.setNm), FALSE);
    if (row.setPixels >= 0) pane.SetLengthInPixels(row.setPixels);
    if (row.resolution != 0) pane.SetResolution(row.resolution > 0 ? row.resolution : 0);
    EXPECT_EQ(Nm(), row.nm);
    EXPECT_EQ(pane.GetLengthInPixels(), row.pixels);
  }
  EXPECT_TRUE(holder.notices.empty());
}

TEST_F(LengthPaneTest, TheMillimetreRangeFollowsThePixelLimits) {
  pane.SelectUnit(LengthPane::kMillimetres);
  TypeInto(pane.GetHandle(), LengthPane::kFieldId, "0");
  ExpectOneChangeNotice();
  // Too small an entry is raised to 1 mm. Too large a one is lowered to 1411111111 nm, the length
  // of 4000 pixels at 72 dpi.
  EXPECT_EQ(Nm(), 1000000);
  TypeInto(pane.GetHandle(), LengthPane::kFieldId, "99999");
  ExpectOneChangeNotice();
  EXPECT_EQ(Nm(), 1411111111);
}

TEST_F(LengthPaneTest, ALengthOfZeroShowsAsOneCentimetre) {
  pane.SelectUnit(LengthPane::kCentimetres);
  EXPECT_EQ(Shown(), "1");
}

TEST_F(LengthPaneTest, AUnitSwitchNotifiesMinusTwoAndAnEditMinusOne) {
  PickUnit(pane.GetHandle(), LengthPane::kUnitId, 1);
  EXPECT_EQ(pane.GetUnit(), LengthPane::kMillimetres);
  ExpectOneChangeNotice(kPaneUnitChanged);
  TypeInto(pane.GetHandle(), LengthPane::kFieldId, "20");
  ExpectOneChangeNotice(kPaneChanged);
  EXPECT_EQ(Nm(), 20000000);
  double value = 0;
  int32_t code = 0;
  pane.GetValueInUnit(&value, &code);
  EXPECT_EQ(code, LengthPane::kMillimetres);
  // For a physical unit the value is in nanometres, whatever the unit code says. For pixels it is
  // a pixel count: 20 mm at 72 dpi is 56.69, rounded to 57.
  EXPECT_EQ(value, 20000000);
  pane.GetValueAs(&value, LengthPane::kPixels);
  EXPECT_EQ(value, 57);
  pane.SetValueAs(72, LengthPane::kPixels);
  EXPECT_EQ(Nm(), 25400000);
  ExpectEnableReachesEveryControl(pane.GetHandle());
  ExpectEscapeForwarded(pane.GetHandle());
}

TEST_F(LengthPaneTest, PhysicalOnlyStartsInInchesWithoutPixels) {
  LengthPane physical;
  // Set before Create, which then picks inches as the first unit. A later request for pixels is
  // refused.
  physical.physicalOnly = 1;
  ASSERT_EQ(physical.Create(Holder(), 1004, WS_CHILD | WS_VISIBLE), 0u);
  EXPECT_EQ(physical.GetUnit(), LengthPane::kInches);
  physical.SelectUnit(LengthPane::kPixels);
  EXPECT_EQ(physical.GetUnit(), LengthPane::kInches);
}

}  // namespace
