#include "app/commands/ResizeCommand.h"

#include <gtest/gtest.h>

namespace {

// The dialog's method picks the command and which page's last choice goes
// with it: the anchor of the first page, the resampling of the second.
TEST(ResizeCommandTest, TheMethodPicksTheCommandAndItsPage) {
  DlgSizeRecord record;
  record.newWidth = 640;
  record.newHeight = 480;
  record.resolution = 150.0;
  record.pages[0].choice = 0x0102;
  record.pages[1].choice = 1;
  struct Case {
    uint32_t method;
    bool submits;
    int32_t code;
    uint32_t last;
  };
  for (const Case& c : {Case{0, true, 202, 0x0102}, Case{1, true, 206, 1}, Case{2, false, 0, 0}}) {
    SCOPED_TRACE(c.method);
    record.method = c.method;
    ResizeCall call;
    ASSERT_EQ(ResizeCallOf(record, call), c.submits);
    if (!c.submits) continue;
    EXPECT_EQ(call.code, c.code);
    EXPECT_EQ(call.last, c.last);
    EXPECT_EQ(call.width, 640u);
    EXPECT_EQ(call.height, 480u);
    EXPECT_EQ(call.resolution, 150.0);
  }
}

}  // namespace
