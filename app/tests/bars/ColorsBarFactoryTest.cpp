// The frame's Current Colors bar: one bar, docked as described and listening
// to the current colours until it is let go; filters outside the catalogue
// count as none.
#include "app/bars/ColorsBarFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "panels/tests/helpers/RecordingColorsHost.h"

namespace {

// The test members form a chain: colors takes host, and bars takes colors, host, choice and
// catalog. C++ initialises members in the order of declaration, so bars has to stay below the four
// it is built from.
class ColorsBarFactoryTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    settings.Load("CorvTest");
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    description.site = kSiteBottom;
    description.column = 0;
    description.row = 1;
    description.shown = true;
  }
  void TearDown() override {
    // The frame goes first, because Windows refuses to unregister a window class while a window of
    // it still exists.
    DockingFrameTest::TearDown();
    CtlSwatch::UnregisterClass();
  }

  FrameSettings settings;
  RecordingColorsHost host;
  CurrentColors colors{host, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFFFFFFFFu),
                       CurrentColors::kOutline};
  ToolChoice choice;
  PluginCatalog catalog;
  ColorsBarFactory bars{colors, host, choice, catalog};
  CommandBarDescription description;
};

}  // namespace

TEST_F(ColorsBarFactoryTest, OneBarDocksAtTheBottomAndListensUntilItGoes) {
  // A kind this factory does not make is answered with null, even while no bar exists yet.
  EXPECT_EQ(bars.CreateBar(CommandBarKind::DrawTools, description), nullptr);
  std::unique_ptr<IDockWin> bar = bars.CreateBar(CommandBarKind::CurrentColors, description);
  ASSERT_TRUE(bar);
  ASSERT_EQ(bars.Bar(), bar.get());
  EXPECT_EQ(bars.CreateBar(CommandBarKind::CurrentColors, description), nullptr) << "a second bar";
  PumpMessages();
  RECT rect{};
  GetWindowRect(bars.Bar()->GetHandle(), &rect);
  EXPECT_GT(rect.top, kFrameHeight / 2);
  EXPECT_TRUE(IsWindowVisible(bars.Bar()->GetHandle()));
  colors.StoreOutline(ColorValue::From32(0xFF3060C0u));
  colors.Notify();
  EXPECT_EQ(bars.Bar()->Well(0).GetColor().Channels32(), 0xFF3060C0u);
  // The test owns the bar through the unique_ptr. The factory just keeps track of it, and its
  // Bar() has to turn null when the owner lets go.
  bar.reset();
  EXPECT_EQ(bars.Bar(), nullptr);
  // Nothing is told any more; a freed bar would be.
  colors.Notify();
  bars.UpdateWells();
  bars.UpdateFilterIcons();
}

TEST_F(ColorsBarFactoryTest, AFilterOutsideTheCatalogueIsNoFilter) {
  // count() is the first index past the catalogue's end, so the loop tries both the explicit
  // "none" and the nearest index out of range.
  for (const int32_t index : {ToolChoice::kNone, catalog.count()}) {
    choice.outlineFilter = index;
    choice.fillFilter = index;
    // Starts as a non-null handle, so the check after the first well passes only if FilterBitmap
    // clears its output as well as answering false.
    HBITMAP bitmap = HBITMAP(1u);
    for (uint32_t which : {0u, 1u}) {
      EXPECT_EQ(bars.FilterState(which), 0u) << index;
      EXPECT_FALSE(bars.FilterBitmap(which, &bitmap)) << index;
      EXPECT_FALSE(bitmap);
    }
  }
}
