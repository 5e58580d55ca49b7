/*
 * Checks the table of layer blend modes through its lookups: stepping by index, finding by mode id
 * or by exact name, and reading an entry's name. The walk keeps its place in the caller's index,
 * which a successful Next moves one past the entry it filled in, so the loops end on the failure
 * status after sixteen entries. A name and an id must both lead back to the same entry.
 */
#include "imaging/pixels/BlendModeTable.h"

#include "imaging/pixels/BlendMode.h"

#include "framework/core/base/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BlendModeTable, NextWalksTheSixteenLayerModesInOrder) {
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

  // Starting at 15 gives the last entry without walking the others, and the call after it, at 16,
  // fails.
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
  // Copy has a blend operation but no entry here, so it fails just as an id past the end does.
  EXPECT_EQ(BlendModeTable::FindById(kBlendCopy, entry), kStatusFailed);
  EXPECT_EQ(BlendModeTable::FindById(kBlendModeCount, entry), kStatusFailed);
}

// The names are those of the test program's string table, cut at the line
// break that starts the tooltip.
TEST(BlendModeTable, EntryNamesAndFindByNameAgree) {
  const char* const names[BlendModeTable::kEntries] = {
      "Normal", "Darken",     "Lighten", "Add",        "Subtract",   "Multiply", "Bitwise AND", "Bitwise OR",
      "Bitwise XOR", "Difference", "Screen",  "Overlay",    "Hard light", "Soft light", "Dodge",   "Burn",
  };
  uint32_t index = 0;
  BlendModeEntry entry{};
  while (BlendModeTable::Next(index, entry) == kStatusOk) {
    SCOPED_TRACE(index);
    // The old text must be replaced, not appended to.
    String name("stale");
    BlendModeTable::EntryName(entry, name);
    // Next has already advanced index, so the entry just read is number index - 1.
    EXPECT_EQ(name, names[index - 1]);

    BlendModeEntry found{};
    ASSERT_EQ(BlendModeTable::FindByName(names[index - 1], found), kStatusOk);
    EXPECT_EQ(found.mode, entry.mode);
    EXPECT_EQ(found.stringId, entry.stringId);
  }
}

TEST(BlendModeTable, FindByNameMatchesTheWholeNameExactly) {
  BlendModeEntry entry{};
  for (const char* name : {"normal", "Normal ", "Norm", "Normal\nSource and destination alpha blend",
                           "Source and destination alpha blend", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name ? name : "(null)");
    EXPECT_EQ(BlendModeTable::FindByName(name, entry), kStatusFailed);
  }
}

}  // namespace
