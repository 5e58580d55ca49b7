#include "app/commands/InsertFramesCommand.h"

#include <gtest/gtest.h>

namespace {

// The location puts the frames before or after the current one, and only the
// duplicate method copies it.
TEST(InsertFramesCommandTest, TheRecordPicksThePositionAndTheCommand) {
  InsertFramesRecord record;
  record.count = 4;
  record.delay = 250'000'000;
  struct Case {
    uint32_t after;
    uint32_t duplicates;
    uint32_t position;
    int32_t code;
  };
  for (const Case& c : {Case{0, 0, 6, 266}, Case{1, 0, 7, 266}, Case{1, 1, 7, 267}, Case{0, 1, 6, 267},
                        Case{2, 2, 6, 266}}) {
    SCOPED_TRACE(c.after * 10 + c.duplicates);
    record.after = c.after;
    record.duplicates = c.duplicates;
    const InsertFramesCall call = InsertFramesCallOf(record, 6);
    EXPECT_EQ(call.code, c.code);
    EXPECT_EQ(call.position, c.position);
    EXPECT_EQ(call.count, 4u);
    EXPECT_EQ(call.delayNs, 250'000'000);
  }
}

}  // namespace
