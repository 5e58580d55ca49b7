/*
 * Resizes a page built for each slot number and checks, through the fake main frame, which tool
 * instance is told of a move. The holder fixture counts the cancels that come back from the page.
 */
#include "pluginhost/ui/host/StaticFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "pluginhost/ui/tests/helpers/FakeMainFrame.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class StaticFrameTest : public PaneFixture {};

TEST_F(StaticFrameTest, ResizingAToolPanelsFrameMovesTheSlotsInstancesPage) {
  FakeMainFrame frame;
  const struct {
    uint32_t slot;
    // -1 means no instance may move. Slots 3 and 4 are crossed: slot 4 moves instance 2, slot 3
    // moves instance 3.
    int movedInstance;
  } cases[] = {{1, 0}, {2, 1}, {4, 2}, {3, 3}, {0, -1}, {5, -1}, {6, -1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.slot);
    StaticFrame page;
    page.slot = row.slot;
    ASSERT_EQ(page.CreateModeless(991, Holder(), 5), 0u);
    EXPECT_TRUE(GetWindowLongPtrA(page.GetHandle(), GWL_STYLE) & WS_GROUP);
    EXPECT_NE(GetDlgItem(page.GetHandle(), StaticFrame::kHiddenWindowId), HWND());
    // Leaves only the resize below to be counted.
    frame.ClearMoves();
    SetWindowPos(page.GetHandle(), HWND(), 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(frame.MovesOf(i).size(), i == row.movedInstance ? 1u : 0u) << i;
    }
    if (row.movedInstance >= 0) {
      EXPECT_EQ(frame.MovesOf(row.movedInstance)[0], page.GetHandle());
    }
    SendMessageA(page.GetHandle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(holder.cancels, 1);
    // The holder outlives the row, so its count starts again from 0.
    holder.cancels = 0;
    // The frame's tool set keeps its own reference to each.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.ReferencesOf(i), 2) << i;
  }
}

}  // namespace
