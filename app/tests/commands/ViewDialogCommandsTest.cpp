/*
 * Checks how a goto record and a grid record turn into the call a view receives. Each test fills a
 * record by hand, converts it and compares the fields of the resulting call, so neither a window
 * nor stored data takes part. The cases concentrate on values at the edge of a range.
 */
#include "app/commands/ViewDialogCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewDialogCommandsTest, GoToCountsFramesFromOneAndTimesAsTheyAre) {
  const struct {
    uint32_t byTime;
    uint32_t frame;
    int64_t time;
    GotoCall expected;
  } cases[] = {
      {0, 1, 5, {221, 0, 0}},
      {0, 7, 5, {221, 6, 0}},
      // A stored frame of 0 shows as 1; it never becomes the last frame there is.
      {0, 0, 5, {221, 0, 0}},
      {1, 7, 250'000'000, {222, 0, 250'000'000}},
      // Another mode goes nowhere.
      {2, 7, 5, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    GotoRecord record;
    record.byTime = c.byTime;
    record.frame = c.frame;
    record.time = c.time;
    const GotoCall call = GotoCallOf(record);
    EXPECT_EQ(call.code, c.expected.code) << c.byTime << " " << c.frame;
    EXPECT_EQ(call.frame, c.expected.frame) << c.frame;
    EXPECT_EQ(call.timeNs, c.expected.timeNs);
  }
}

TEST(ViewDialogCommandsTest, GridPassesPixelsAndTheColourWordTheViewDraws) {
  GridRecord record;
  record.spacingXPx = 50;
  record.spacingYPx = 49;
  record.offsetXPx = 3;
  record.offsetYPx = -4;
  // Read as one little-endian word, the bytes 10 20 30 40 become 0x40302010, so alpha ends up in
  // the top byte.
  record.color = {0x10, 0x20, 0x30, 0x40};  // blue, green, red, alpha
  const GridCall call = GridCallOf(record);
  EXPECT_EQ(call.spacingX, 50u);
  EXPECT_EQ(call.spacingY, 49u);
  EXPECT_EQ(call.offsetX, 3u);
  EXPECT_EQ(call.offsetY, 0u) << "a negative offset is no position";
  EXPECT_EQ(call.color, 0x40302010u);
}

}  // namespace
