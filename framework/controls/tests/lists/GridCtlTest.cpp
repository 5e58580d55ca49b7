/*
 * Drives a real grid window holding up to a hundred thousand numbered items and checks how it
 * scrolls, selects, deletes and paints. Make creates and fills the grid; the tests then send it
 * messages or call it, and read the outcome from item rectangles, indexes or the screen. A cell's
 * colour encodes its item's number, so one pixel tells Shown which item is there. The margin test
 * builds a grid of its own.
 */
#include "framework/controls/lists/GridCtl.h"

#include <gtest/gtest.h>

#include "framework/controls/tests/helpers/ColourGrid.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"

namespace {

class GridCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GridCtl::RegisterClass(), 0u);
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 50, 50, 900, 700, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    // The child windows go with the parent, and this comes first because Windows does not
    // unregister a class that still has windows.
    parent.Destroy();
    GridCtl::UnregisterClass();
  }
  void Make(int count, int width = 800, int height = 600) {
    ASSERT_EQ(grid.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 10, 10, width, height, 5), 0u);
    RECT client{};
    // The scroll bar makes the client area narrower than the control, so columns are counted from
    // this width.
    GetClientRect(grid.GetHandle(), &client);
    clientWidth = client.right;
    grid.Fill(count);
    UpdateWindow(grid.GetHandle());
  }
  int Shown(int x, int y) {
    const COLORREF color = ClientPixel(grid.GetHandle(), x, y);
    // Red holds the low 8 bits, green the next 8 and blue 7 more; blue's top bit is masked off.
    // 99999 is 0x1869F: red 0x9F, green 0x86, blue 1.
    return GetRValue(color) | (GetGValue(color) << 8) | ((GetBValue(color) & 0x7F) << 16);
  }

  TestApplication app;
  Window parent;
  ColourGrid grid;
  int clientWidth = 0;
};

TEST_F(GridCtlTest, TheScrollBarCoversTheRowsAndTheCellsShowTheirItems) {
  Make(3000);
  const int columns = clientWidth / 48;
  EXPECT_EQ(grid.Geometry().Columns(), columns);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(grid.GetHandle(), SB_VERT, &info);
  // Rows are rounded up: 16 columns would make 188 rows of 3000 items, a range of 3760.
  EXPECT_EQ(info.nMax, (3000 + columns - 1) / columns * 20);
  EXPECT_EQ(Shown(5, 5), 0);
  EXPECT_EQ(Shown(48 + 5, 20 + 5), columns + 1);
}

TEST_F(GridCtlTest, AtTheEndOfAHundredThousandItemsTheLastOneShows) {
  Make(100000);
  SendMessageA(grid.GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(grid.GetHandle());
  RECT last{};
  ASSERT_TRUE(grid.GetItemRect(grid.Items().At(99999), &last));
  EXPECT_GE(last.top, 0);
  EXPECT_LE(last.bottom, 600);
  EXPECT_EQ(Shown(last.left + 2, last.top + 2), 99999);
  // Nothing is painted after the last item.
  EXPECT_EQ(ClientPixel(grid.GetHandle(), last.right + 2, last.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GridCtlTest, PageDownKeepsTheFocusOnItsScreenRow) {
  Make(3000);
  ItemSelection& items = grid.Items();
  items.SetFocusItem(items.At(16 * 3 + 2), false);
  RECT before{};
  grid.GetItemRect(items.Focus(), &before);
  SendMessageA(grid.GetHandle(), WM_KEYDOWN, VK_NEXT, 0);
  RECT after{};
  grid.GetItemRect(items.Focus(), &after);
  // A page is one row less than is visible. With 16 columns and 30 visible rows item 50 goes to 50
  // + 29 * 16 = 514, and the view scrolls by as much, so the rectangle stays put.
  EXPECT_EQ(items.IndexOf(items.Focus()), 16 * 3 + 2 + (grid.VisibleRows() - 1) * grid.Geometry().Columns());
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(items.Selected().size(), 1u);
  EXPECT_GT(grid.Vertical().GetPos(), 0);
}

TEST_F(GridCtlTest, InsertionPointsAndSelectionBoundsFollowTheScroll) {
  Make(3000);
  const int columns = grid.Geometry().Columns();
  // 40 is two rows of 20, so client y 5 lies in row 2. A point right of the last cell counts as
  // the start of row 3.
  grid.Vertical().SetPos(40, FALSE);
  EXPECT_EQ(grid.InsertIndexFromPoint(5, 5), 2 * columns);
  EXPECT_EQ(grid.InsertIndexFromPoint(clientWidth - 1, 5), 3 * columns);
  // These are columns 1 and 2 of row 1, and below them column 0 of row 3. The bounds are their
  // union in content coordinates; the scroll of 40 is not subtracted.
  grid.Items().SelectIndexRange(columns + 1, columns + 2);
  grid.Items().Select(grid.Items().At(3 * columns));
  const RECT bounds = grid.GetSelectionBounds();
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 20);
  EXPECT_EQ(bounds.right, 3 * 48);
  EXPECT_EQ(bounds.bottom, 80);
}

TEST_F(GridCtlTest, ItemRectanglesLeaveOutTheMarginsOfTheirCells) {
  // Margins 2, 3, 4, 5 around 40 x 14: cells of 46 x 22.
  class MarginGrid : public GridCtl {
   public:
    MarginGrid() : GridCtl(2, 3, 4, 5, GridGeometry::kLayoutWrap | GridGeometry::kScrollVertical, 40, 14) {}
    void DrawItem(HDC, const RECT&, const RECT&, PUISelItem*, int) override {}
  } margins;
  ASSERT_EQ(margins.Create(&parent, WS_CHILD | WS_VISIBLE, 0, 0, 0, 460, 100, 6), 0u);
  for (int n = 0; n < 100; ++n) margins.Items().Insert(-1, new NumberedCell(n));
  // Runs before the scroll, which needs a range that covers position 22.
  margins.UpdateLayout();
  margins.Vertical().SetPos(22, FALSE);
  ASSERT_EQ(margins.Vertical().GetPos(), 22);
  // The third cell of the second row.
  const int index = margins.Geometry().Columns() + 2;
  RECT cell{}, item{};
  margins.GetCellRect(index, &cell);
  EXPECT_EQ(cell.left, 2 * 46);
  EXPECT_EQ(cell.top, 22);
  // GetCellRect gave the unscrolled top, 22. Here the scroll is subtracted and the margin added:
  // 22 - 22 + 3 = 3.
  ASSERT_TRUE(margins.GetItemRectInClient(margins.Items().At(index), &item));
  EXPECT_EQ(item.left, 2 * 46 + 2);
  EXPECT_EQ(item.top, 3);
  EXPECT_EQ(item.right, 2 * 46 + 2 + 40);
  EXPECT_EQ(item.bottom, 3 + 14);
  NumberedCell stranger(5);
  EXPECT_FALSE(margins.GetItemRectInClient(&stranger, &item));
  EXPECT_EQ(item.right, 0);
  // The local grid goes out of scope before TearDown destroys the parent, so its window is
  // destroyed here.
  margins.Destroy();
}

TEST_F(GridCtlTest, DeletingEverySecondItemKeepsTheOthersInOrder) {
  Make(3000);
  ItemSelection& items = grid.Items();
  // Takes items 0, 2, 4 and so on, which leaves the odd numbers.
  items.SelectPattern(2, 1, 1);
  grid.DeleteSelection(grid.GetHandle());
  ASSERT_EQ(items.Count(), 1500);
  for (int index = 0; index < items.Count(); ++index) {
    ASSERT_EQ(static_cast<NumberedCell*>(items.At(index))->number, 2 * index + 1);
  }
  UpdateWindow(grid.GetHandle());
  EXPECT_EQ(Shown(5, 5), 1);
}

}  // namespace
