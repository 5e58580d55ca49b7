/*
 * Inserts numbered records at chosen positions and checks the order of the codes after each
 * insertion. Each case works on the array the earlier ones left, so the rows of the table cannot
 * be reordered.
 */
#include "framework/core/commands/CmdRecordArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"

namespace {

CmdRecord Record(int32_t code) {
  CmdRecord record;
  std::memset(&record, 0, sizeof(record));
  record.code = code;
  // The text repeats the code, so comparing it later shows that the whole record travelled to its
  // place.
  std::snprintf(record.args, sizeof(record.args), "args %d", code);
  return record;
}

std::vector<int32_t> Codes(const CmdRecordArray& array) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < array.GetCount(); ++i) codes.push_back(array[i].code);
  return codes;
}

TEST(CmdRecordArrayTest, InsertCopiesTheWholeRecordToItsIndexAndGrowsByItsStep) {
  CmdRecordArray array(2, 2);
  struct Case {
    int32_t code;
    int32_t index;
    int status;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {1, 0, 0, {1}},
      {2, 1, 0, {1, 2}},
      {3, 0, 0, {3, 1, 2}},        // the block grows by its step here
      {4, 2, 0, {3, 1, 4, 2}},
      {5, 5, static_cast<int>(kStatusBadArgument), {3, 1, 4, 2}},
      {6, -1, static_cast<int>(kStatusBadArgument), {3, 1, 4, 2}},
      {7, 4, 0, {3, 1, 4, 2, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(array.InsertAt(Record(c.code), c.index), c.status) << c.code;
    EXPECT_EQ(Codes(array), c.codes) << c.code;
  }
  // Two slots become four at the third record and six at the fifth; the two rejected insertions
  // add nothing.
  EXPECT_EQ(array.GetCapacity(), 6);
  EXPECT_STREQ(array[2].args, "args 4");
  EXPECT_STREQ(array[4].args, "args 7");
}

}  // namespace
