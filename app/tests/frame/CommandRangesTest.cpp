/*
 * Checks the two lookups for a command id: FindCommandRange gives the range covering it or null,
 * FindCommandHandler the row with exactly that id. The first tests probe sample ids, and the last
 * walks the whole handler table against both lookups.
 */
#include "app/frame/CommandRanges.h"

#include <gtest/gtest.h>

#include "app/commands/CommandHandlers.h"

namespace {

TEST(CommandRangesTest, EachIdFindsItsRangeAndItsOffset) {
  struct Case {
    uint32_t id;
    uint32_t first;
    bool handled;
  };
  // An id inside a range reports the range's first id: 14300 lies 77 past 14223, and 14017 and
  // 14032 share one range.
  const Case cases[] = {
      {9000, 9000, true},    {9999, 9000, true},    {10000, 10000, true},  {14300, 14223, true},
      {14327, 14327, true},  {14555, 14455, true},  {16203, 16200, true}, {16809, 16800, true},
      {17455, 17355, true},
      {14017, 14017, true},  {14032, 14017, true},  {15029, 15029, true},  {15058, 15049, true},
      {15059, 15059, true},  {15088, 15079, true},
  };
  for (const Case& c : cases) {
    const CommandRange* range = FindCommandRange(c.id);
    ASSERT_NE(range, nullptr) << c.id;
    EXPECT_EQ(range->first, c.first) << c.id;
    EXPECT_EQ(range->handler != nullptr, c.handled) << c.id;
  }
}

TEST(CommandRangesTest, IdsBetweenTheRangesGoOnToTheExactIds) {
  for (const uint32_t id : {8999u, 11000u, 14324u, 14326u, 15004u, 15095u, 17354u, 57665u}) {
    EXPECT_EQ(FindCommandRange(id), nullptr) << id;
  }
}

TEST(CommandRangesTest, TheHandlerTableHasNoIdTwiceAndNoneInARange) {
  const auto rows = CommandHandlerRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(FindCommandRange(rows[i].id), nullptr) << rows[i].id;
    // Compares addresses, not contents: two rows with one id would get the same answer, so one of
    // them would fail.
    EXPECT_EQ(FindCommandHandler(rows[i].id), &rows[i]) << rows[i].id;
  }
  EXPECT_EQ(FindCommandHandler(0xFFFF), nullptr);
}

}  // namespace
