/*
 * Tests the grid arithmetic alone, without a window. Wrap turns an item count and a width into
 * columns and rows, and the queries after it work from these. Hit tests, insertion, key moves,
 * bands and the visible range take the item count again, since the last row may be short.
 */
#include "framework/controls/lists/GridGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"

namespace {

// Ten items of 16 x 16 with 2-pixel margins: cells of 20 x 20.
class GridGeometryTest : public ::testing::Test {
 protected:
  // 65 / 20 gives 3 columns with 5 pixels to spare; ten items then need 4 rows, with item 9 alone
  // in the last.
  void SetUp() override { grid.Wrap(10, 65); }
  GridGeometry grid{2, 2, 2, 2, GridGeometry::kLayoutWrap | GridGeometry::kScrollVertical, 16, 16};
};

TEST_F(GridGeometryTest, TenCellsOfTwentyInSixtyFivePixelsMakeThreeByFour) {
  EXPECT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.Rows(), 4);
  const RECT cell = grid.CellRect(4);
  EXPECT_EQ(cell.left, 20);
  EXPECT_EQ(cell.top, 20);
  const RECT item = grid.ItemRect(4);
  EXPECT_EQ(item.left, 22);
  EXPECT_EQ(item.bottom, 38);
  // A width below one cell still gives one column; with no items there are none.
  GridGeometry narrow{0, 0, 0, 0, GridGeometry::kLayoutWrap, 20, 20};
  narrow.Wrap(5, 10);
  EXPECT_EQ(narrow.Columns(), 1);
  EXPECT_EQ(narrow.Rows(), 5);
  narrow.Wrap(0, 100);
  EXPECT_EQ(narrow.Columns(), 0);
}

TEST_F(GridGeometryTest, HitsAreDivisionsWithTheMarginsForExactHits) {
  // Cell 4 covers 20 to 40 and its item 22 to 38, with 38 itself outside. An exact hit must be in
  // the item, a nearest one only in the cell. (25, 65) falls where index 10 would be, past the
  // last item.
  struct Case {
    POINT point;
    bool nearest;
    int index;
  } cases[] = {{{25, 25}, false, 4}, {{21, 25}, false, -1}, {{21, 25}, true, 4}, {{38, 25}, false, -1},
               {{37, 37}, false, 4}, {{25, 65}, true, -1},  {{5, 65}, true, 9},  {{-1, 5}, true, -1},
               {{60, 5}, true, -1},  {{5, 80}, true, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.HitIndex(c.point, 10, c.nearest), c.index) << c.point.x << "," << c.point.y << " " << c.nearest;
  }
}

TEST_F(GridGeometryTest, AnInsertionPastARowsEndGoesBeforeTheNextRow) {
  // (200, 25) lies past the end of row 1 and gives 6, the start of row 2. (200, 65) would give 12
  // and is limited to the count, 10; negative points are held at 0.
  struct Case {
    POINT point;
    int index;
  } cases[] = {{{5, 5}, 0}, {{45, 25}, 5}, {{200, 25}, 6}, {{-30, -30}, 0}, {{200, 65}, 10}, {{5, 500}, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.InsertIndex(c.point, 10), c.index) << c.point.x << "," << c.point.y;
  }
}

TEST_F(GridGeometryTest, PageDownIntoAShortLastRowTakesTheRowAbove) {
  // With 3 visible rows a page is 2 rows. From 4 that leads to 10, which does not exist, so 7 is
  // taken. Arrow keys have no such fallback: down from 8 gives -1.
  struct Case {
    int from;
    UINT key;
    int to;
  } cases[] = {{3, VK_NEXT, 9},  {4, VK_NEXT, 7},   {5, VK_NEXT, 8},  {9, VK_PRIOR, 3}, {1, VK_PRIOR, 1},
               {4, VK_LEFT, 3},  {0, VK_LEFT, -1},  {9, VK_RIGHT, -1}, {8, VK_DOWN, -1}, {6, VK_DOWN, 9},
               {5, VK_HOME, 0},  {2, VK_END, 9},    {4, VK_UP, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.NextIndex(c.from, c.key, 10, 3), c.to) << c.from << " key " << c.key;
  }
  EXPECT_EQ(grid.NextIndex(0, VK_HOME, 0, 3), -1);
}

TEST_F(GridGeometryTest, TheBandTakesCellsWithinHalfACellOfItsEdges) {
  // In these cases a cell needs more than 10 of its 20 pixels covered in both directions: a bottom
  // of 30 covers 10 of row 1 and leaves cell 4 out, 31 takes it in. A band dragged backwards
  // selects the same.
  struct Case {
    RECT band;
    std::vector<int> indexes;
  } cases[] = {
      {{11, 0, 49, 30}, {1}},
      {{49, 30, 11, 0}, {1}},
      {{11, 0, 49, 31}, {1, 4}},
      {{31, 0, 49, 30}, {}},
      {{0, 0, 30, 10}, {}},
      {{0, 0, 30, 11}, {0}},
      {{0, 50, 59, 79}, {9}},
      {{-100, -100, 500, 500}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<int> found;
    grid.ForEachInBand(c.band, 10, [&](int index) { found.push_back(index); });
    EXPECT_EQ(found, c.indexes) << c.band.left << "," << c.band.top << "," << c.band.right << "," << c.band.bottom;
  }
}

TEST_F(GridGeometryTest, TheVisibleRangeFollowsTheScrollAndStopsAtTheEnd) {
  int first = -1, count = -1;
  // Pixel 25 lies in row 1, so the range starts at item 3 and holds the remaining 7.
  grid.VisibleRange(RECT{0, 0, 65, 60}, POINT{0, 25}, 10, &first, &count);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(count, 7);
  // Only row 0 reaches into these 10 pixels, but the range includes one more row: 2 * 3 = 6.
  grid.VisibleRange(RECT{0, 0, 65, 10}, POINT{0, 0}, 10, &first, &count);
  EXPECT_EQ(count, 6);
  grid.VisibleRange(RECT{0, 0, 65, 60}, POINT{0, 500}, 10, &first, &count);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(count, 0);
  GridGeometry still{0, 0, 0, 0, GridGeometry::kLayoutLine, 20, 20};
  still.SetColumnsAndRows(3, 4);
  still.VisibleRange(RECT{0, 0, 65, 60}, POINT{}, 10, &first, &count);
  EXPECT_EQ(first + count, 0);
  EXPECT_EQ(grid.VisibleRows(60, 25), 3);
  EXPECT_EQ(grid.VisibleRows(60, 20), 3);
  EXPECT_EQ(grid.VisibleColumns(65, 0), 3);
}

TEST(GridGeometryLargeTest, TheLastOfAHundredThousandItemsIsFoundByDivision) {
  GridGeometry grid{0, 0, 0, 0, GridGeometry::kLayoutWrap | GridGeometry::kScrollVertical, 48, 20};
  grid.Wrap(100000, 800);
  EXPECT_EQ(grid.Columns(), 16);
  EXPECT_EQ(grid.Rows(), 6250);
  const RECT last = grid.CellRect(99999);
  EXPECT_EQ(grid.HitIndex(POINT{last.left + 1, last.top + 1}, 100000, false), 99999);
  int first = 0, count = 0;
  // The last cell's top is 6249 * 20 = 124980, so the view runs from 124400 to 125000, exactly the
  // end of the content, and the range has to stop at the item count.
  grid.VisibleRange(RECT{0, 0, 800, 600}, POINT{0, last.top - 580}, 100000, &first, &count);
  EXPECT_EQ(first + count, 100000);
}

}  // namespace
