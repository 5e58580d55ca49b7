/*
 * Checks the shifts that MaskShifts derives from a channel mask.
 */
#include "imaging/SpanCompositor.h"

#include <gtest/gtest.h>

namespace {

TEST(SpanCompositor, MaskShifts) {
  struct Case {
    uint32_t mask;
    uint32_t right, left, left16;
  };
  // The mask's top bit goes to bit 7, then bit 15: for 0x07E0, 10 - 3 = 7 and 7 + 8 = 15.
  const Case cases[] = {
      {0xF800, 8, 0, 8},      {0x07E0, 3, 0, 8}, {0x001F, 0, 3, 11}, {0xFF000000u, 24, 0, 8},
      {0x00FF0000, 16, 0, 8}, {0x8000, 8, 0, 8}, {0x1, 0, 7, 15},    {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    MaskShift s = MaskShifts(c.mask);
    EXPECT_EQ(s.right, c.right);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.left16, c.left16);
  }
}

}  // namespace
