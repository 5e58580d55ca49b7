// Colorize's page over a host colour pane: opaque red at start, a pick in
// the pane told to the site once, and stored colours shown and read back in
// the pane's blue, green, red, alpha order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "pluginhost/contract/IColorFilter.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/PaneHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

// Opens the page anew for each test, with host_ counting the changes the page reports. The tests
// look at both ends: the filter's values and the pane's fields.
class ColorizePageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    filter_ = MakeFilter<IColorFilter>(CLSID_BMPColorizeCF, IID_IColorFilter);
    ASSERT_NE(filter_, nullptr);
    ASSERT_EQ(filter_->CreatePage(&host_, parent), S_OK);
    Pump();
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp, and then filter_ may be null.
    if (filter_) {
      // One test has already destroyed the page itself, so DestroyPage must stand a second call.
      filter_->DestroyPage();
      filter_->Release();
    }
    ControlTest::TearDown();
  }
  // Gives the filter's values in red, green, blue, alpha order and checks count, type, maximum and
  // animatable flag on each read.
  std::vector<int32_t> Colour() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(filter_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, 4);
    std::vector<int32_t> rgba;
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(values[n].type, kParamInt);
      EXPECT_EQ(values[n].i.maximum, 65535);
      EXPECT_EQ(values[n].animatable, 1);
      rgba.push_back(values[n].i.value);
    }
    return rgba;
  }

  TemporaryRegistry registry_;
  PaneHostUI host_;
  IColorFilter* filter_ = nullptr;
};

TEST_F(ColorizePageTest, ThePaneStartsOpaqueRedAndAPickIsToldOnce) {
  // Creating the page has itself reported one change, so the pick below must bring the count to 2.
  EXPECT_EQ(host_.changes, 1);
  EXPECT_EQ(Colour(), (std::vector<int32_t>{65535, 0, 0, 65535}));
  // In pane order, so 100 is blue and 300 is red; the filter gives them back as 300, 200, 100.
  const uint16_t picked[4] = {100, 200, 300, 400};
  host_.PickColor(picked);
  EXPECT_EQ(host_.changes, 2);
  EXPECT_EQ(Colour(), (std::vector<int32_t>{300, 200, 100, 400}));
}

TEST_F(ColorizePageTest, StoredColoursShowInThePaneAndComeBack) {
  ParamValue stored[4];
  const int32_t rgba[4] = {1, 2, 3, 4};
  for (int n = 0; n < 4; ++n) {
    stored[n].SetType(kParamInt);
    stored[n].i = {rgba[n], 0, 65535};
  }
  // Only the first value's flag is cleared, yet the whole pane window is expected to be disabled
  // below.
  stored[0].enabled = 0;
  const int before = host_.changes;
  ASSERT_EQ(filter_->SetParams(stored, 4, TRUE), S_OK);
  EXPECT_EQ(host_.changes, before + 1);
  // Blue, the third value, lands in slot 0 and red, the first, in slot 2.
  EXPECT_EQ(host_.colour_[0], 3);
  EXPECT_EQ(host_.colour_[2], 1);
  EXPECT_EQ(Colour(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(IsWindowEnabled(host_.paneWindow_));
  // Destroying the page must also hand its pane back to the host, exactly once.
  filter_->DestroyPage();
  EXPECT_EQ(host_.colourPanesDestroyed, 1);
}

}  // namespace
