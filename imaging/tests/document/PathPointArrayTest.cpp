/*
 * Inserts points at the front, middle and end of a growing array and checks the order and the
 * capacity.
 */
#include "imaging/document/PathPointArray.h"

#include <gtest/gtest.h>

namespace {

TEST(PathPointArray, InsertKeepsOrderAndGrowsBySixteen) {
  PathPointArray points;
  EXPECT_EQ(points.Insert({1, 0, 0}, 1), kStatusInvalidArgument);
  for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(points.Append({kPathLineEnd, i, 0}), kStatusOk);
  EXPECT_EQ(points.Capacity(), 16u);
  ASSERT_EQ(points.Insert({kPathMove, -1, 0}, 0), kStatusOk);
  EXPECT_EQ(points.Capacity(), 32u);
  ASSERT_EQ(points.Insert({kPathMove, 99, 0}, 5), kStatusOk);
  // An index equal to the count appends; one more is refused.
  EXPECT_EQ(points.Insert({kPathMove, 0, 0}, points.Count() + 1), kStatusInvalidArgument);
  ASSERT_EQ(points.Count(), 18u);
  EXPECT_EQ(points[0].x, -1);
  EXPECT_EQ(points[5].x, 99);
  // The point with x = 4 sat at index 5 until the insert there moved it up.
  EXPECT_EQ(points[6].x, 4);
  EXPECT_EQ(points[17].x, 15);
}

}  // namespace
