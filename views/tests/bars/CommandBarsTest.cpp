/*
 * Creates the command bars against a recording frame and checks which are made, shown and placed.
 * A separate test loads the toolbars' real bitmaps and compares their size with the button tables.
 */
#include "views/bars/CommandBars.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/gdi.h"
#include "platform/gdi_records.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "views/tests/helpers/RecordingViewFrame.h"

TEST(CommandBarsTest, AFirstStartShowsPagesStandardTheToolsAndTheColours) {
  RecordingViewFrame frame;
  CommandBars bars;
  CreateCommandBars(frame, bars);
  ASSERT_EQ(frame.bars.size(), kCommandBarCount);
  std::set<uint32_t> shown;
  for (const RecordedBar* bar : frame.bars) {
    if (bar->shown) shown.insert(bar->description.titleId);
  }
  // Pages, Standard, Draw tools, Selection tools and the Current Colors bar (no title).
  EXPECT_EQ(shown, (std::set<uint32_t>{5357, 5018, 5217, 5218, 0}));
  // Positions in the frame's list follow the creation order, so a bar inserted earlier shifts
  // these numbers.
  EXPECT_EQ(frame.bars[11]->kind, CommandBarKind::DrawTools);
  EXPECT_EQ(frame.bars[11]->description.firstCommand, 9000u);
  EXPECT_EQ(frame.bars[12]->description.pluginCategory, 0x200u);
  EXPECT_EQ(frame.bars[14]->description.site, kSiteBottom);
  ReleaseCommandBars(bars);
  for (const auto& bar : bars.bars) EXPECT_EQ(bar, nullptr);
}

// The two missing kinds leave null at 13 and 14, while 12 is still filled. Slots are not closed
// up, so an index keeps meaning the same bar.
TEST(CommandBarsTest, ABarWithoutAFactoryIsSkippedAndTheRestAreMade) {
  RecordingViewFrame frame;
  frame.missingBars = {CommandBarKind::Filters, CommandBarKind::CurrentColors};
  CommandBars bars;
  CreateCommandBars(frame, bars);
  EXPECT_EQ(frame.bars.size(), kCommandBarCount - 2);
  EXPECT_NE(bars.bars[12], nullptr);
  EXPECT_EQ(bars.bars[13], nullptr);
  EXPECT_EQ(bars.bars[14], nullptr);
}

TEST(CommandBarsTest, EveryButtonsImageLiesInItsBitmap) {
  for (const CommandBarDescription& description : FixedToolbars()) {
    // The bitmaps come from the running executable, so the test program must have these resources
    // linked in.
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(WORD(description.bitmapId)));
    ASSERT_TRUE(bitmap) << description.bitmapId;
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof(info), &info), 0);
    // Images lie side by side in cells of 16 pixels: 10 images need a width of 160 and allow the
    // indices 0 to 9.
    EXPECT_EQ(static_cast<uint32_t>(info.bmWidth), description.imageCount * 16) << description.bitmapId;
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(bitmap);
    for (uint32_t i = 0; i < description.buttonCount; ++i) {
      const TBBUTTON& button = description.buttons[i];
      // In a separator iBitmap holds a width, not an image index.
      if (button.fsStyle == TBSTYLE_SEP) continue;
      EXPECT_LT(static_cast<uint32_t>(button.iBitmap), description.imageCount) << description.titleId << " " << button.idCommand;
    }
  }
}
