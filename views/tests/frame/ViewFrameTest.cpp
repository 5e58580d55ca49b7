/*
 * Pins down what the views may expect from a frame that lacks parts, and how the test frame
 * records status calls. Calls go in through the ViewFrame interface, and the results are read from
 * the same object's public records.
 */
#include "views/frame/ViewFrame.h"

#include <gtest/gtest.h>

#include "views/tests/helpers/RecordingViewFrame.h"

namespace {

// The views rely on these answers of any frame, the test frame included.
TEST(ViewFrameTest, MissingPartsAnswerNothing) {
  RecordingViewFrame frame;
  ViewFrame& view = frame;
  // The command table is empty here, so the lookup falls through to the no-answer value.
  EXPECT_EQ(view.GetCommandState(57600, kStateSourceToolbar), kCommandNoAnswer);
  EXPECT_EQ(view.GetRenderThread(), nullptr);
  EXPECT_EQ(view.GetLayerList(), nullptr);
  EXPECT_EQ(view.GetActiveChild(), nullptr);

  frame.missingBars.insert(CommandBarKind::Filters);
  CommandBarDescription description;
  description.titleId = 5485;
  EXPECT_EQ(view.CreateCommandBar(CommandBarKind::Filters, description), nullptr);
  description.titleId = 5018;
  // The returned pointer must stay alive while the records are read, since the frame keeps a plain
  // pointer to the bar.
  auto bar = view.CreateCommandBar(CommandBarKind::Fixed, description);
  ASSERT_NE(bar, nullptr);
  // One entry after two requests: the refused bar left no record.
  ASSERT_EQ(frame.bars.size(), 1u);
  EXPECT_EQ(frame.bars[0]->description.titleId, 5018u);
}

TEST(ViewFrameTest, StatusTextsAreRecordedInOrder) {
  RecordingViewFrame frame;
  ViewFrame& view = frame;
  view.SetStatusLayout(kStatusLayoutAnimation, true);
  view.ShowStatusMessage("first", 3000);
  view.ShowStatusMessage("second", 0);
  view.SetToolText("10,20, [red]", 427);
  EXPECT_EQ(frame.layouts, std::vector<uint32_t>{kStatusLayoutAnimation});
  EXPECT_EQ(frame.relayouts, 1);
  ASSERT_EQ(frame.messages.size(), 2u);
  EXPECT_EQ(frame.messages[1].text, "second");
  EXPECT_EQ(frame.messages[1].hold, 0u);
  EXPECT_EQ(frame.toolText, "10,20, [red]");
  EXPECT_EQ(frame.toolIcon, 427u);
}

}  // namespace
