/*
 * Checks how points are pulled to grid lines, how rows counted from the bottom are handled, and
 * how spacing and offset are limited to usable values. Snap changes the point in place and returns
 * 1 if it moved, otherwise 0.
 */
#include "views/render/SnapGrid.h"

#include <gtest/gtest.h>

TEST(SnapGrid, SnapTruncatesTowardZero) {
  struct Case {
    LONG in, out;
  };
  // The default spacing is 50. Half of it is added before a division that cuts toward zero: 25
  // gives 50 / 50 = 1, so 50, while -30 gives -5 / 50 = 0.
  const Case cases[] = {{24, 0}, {25, 50}, {-30, 0}, {0, 0}, {74, 50}, {75, 100}, {-76, -50}};
  SnapGrid grid;
  grid.flags = SnapGrid::kSnap;
  for (const Case& c : cases) {
    POINT p{c.in, c.in};
    grid.Snap(&p);
    EXPECT_EQ(p.x, c.out) << c.in;
    EXPECT_EQ(p.y, c.out) << c.in;
  }
}

TEST(SnapGrid, OffsetsAndRowsFromTheBottom) {
  SnapGrid grid;
  grid.flags = SnapGrid::kSnap | SnapGrid::kShown;
  grid.spacingX = 10;
  grid.spacingY = 8;
  grid.offsetX = 3;
  grid.offsetY = 0;
  POINT p{9, 5};
  EXPECT_EQ(grid.Snap(&p), 1);
  EXPECT_EQ(p.x, 13);
  EXPECT_EQ(p.y, 8);
  POINT same{13, 8};
  EXPECT_EQ(grid.Snap(&same), 0);
  // Row 3 from the bottom of 20 rows is row 17 from the top, which snaps to 16.
  POINT bottom{0, 3};
  // The snapped row is turned back into a distance from the bottom: 20 - 16 = 4.
  EXPECT_EQ(grid.SnapRowsFromBottom(&bottom, 20), 1);
  EXPECT_EQ(bottom.y, 4);
}

TEST(SnapGrid, SnappingOffLeavesPointsAlone) {
  SnapGrid grid;
  grid.flags = SnapGrid::kShown;
  POINT p{24, -30};
  EXPECT_EQ(grid.Snap(&p), 0);
  EXPECT_EQ(p.x, 24);
  EXPECT_EQ(p.y, -30);
}

TEST(SnapGrid, ClampKeepsTheGridUsable) {
  struct Case {
    int32_t spacing, offset, image, spacingOut, offsetOut;
  };
  // The offset is held below the spacing before the spacing is raised to its minimum of 2: an
  // image of 1 cuts 50 to 1, which leaves only offset 0.
  const Case cases[] = {{50, 10, 4000, 50, 10}, {50, 70, 4000, 50, 49}, {50, 10, 20, 20, 10},
                        {50, 10, 1, 2, 0},      {0, 5, 100, 2, 0},      {-7, 1, 100, 2, 0}};
  for (const Case& c : cases) {
    SnapGrid grid;
    grid.spacingX = grid.spacingY = c.spacing;
    grid.offsetX = grid.offsetY = c.offset;
    grid.Clamp(c.image, c.image);
    EXPECT_EQ(grid.spacingX, c.spacingOut) << c.spacing << " " << c.offset << " " << c.image;
    EXPECT_EQ(grid.offsetX, c.offsetOut) << c.spacing << " " << c.offset << " " << c.image;
  }
}
