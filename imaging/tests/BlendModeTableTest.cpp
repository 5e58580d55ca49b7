/*
 * Checks that BlendModeTable walks its entries by an index the caller keeps, and finds an entry by
 * its mode.
 */
#include "imaging/BlendModeTable.h"

#include "imaging/BlendMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BlendModeTable, NextWalksTheSixteenLayerModesInOrder) {
  // The order of the table, not of the numbers: 13 comes before 12, and 9 between 19 and 20.
  const std::vector<uint32_t> modes = {11, 13, 12, 15, 16, 14, 17, 18, 19, 9, 20, 21, 22, 23, 24, 25};
  uint32_t index = 0;
  BlendModeEntry entry{};
  std::vector<uint32_t> seen;
  while (BlendModeTable::Next(index, entry) == kStatusOk) {
    EXPECT_EQ(entry.flags, 1u);
    seen.push_back(entry.mode);
  }
  EXPECT_EQ(seen, modes);
  EXPECT_EQ(index, 16u);

  // Next reads the entry at the index and then advances it: 15 yields the last entry, 16 fails.
  index = 15;
  ASSERT_EQ(BlendModeTable::Next(index, entry), kStatusOk);
  EXPECT_EQ(entry.mode, kBlendBurn);
  EXPECT_EQ(entry.stringId, 5183u);
  EXPECT_EQ(index, 16u);
  EXPECT_EQ(BlendModeTable::Next(index, entry), kStatusFailed);
}

TEST(BlendModeTable, FindById) {
  BlendModeEntry entry{};
  ASSERT_EQ(BlendModeTable::FindById(kBlendNormal, entry), kStatusOk);
  EXPECT_EQ(entry.stringId, 5169u);
  ASSERT_EQ(BlendModeTable::FindById(kBlendDifference, entry), kStatusOk);
  EXPECT_EQ(entry.stringId, 5173u);
  // A valid mode can be missing from the table; the lookup then fails as for one out of range.
  EXPECT_EQ(BlendModeTable::FindById(kBlendCopy, entry), kStatusFailed);
  EXPECT_EQ(BlendModeTable::FindById(kBlendModeCount, entry), kStatusFailed);
}

}  // namespace
