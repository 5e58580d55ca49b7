/*
 * Checks the packed form of the resize record and the arithmetic behind the resize choices. The
 * record test reads defaults at raw offsets and sends a changed record through Pack and Unpack.
 * The other tests work without a record: one checks the range allowed for each input, the other
 * the size that follows from a mode and the side that was edited.
 */
#include "app/dialogs/document/ResizeRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/dialogs/document/ResizeMath.h"

namespace {

template <typename T>
T At(const DlgSizeRecord::Bytes& bytes, size_t offset) {
  // Eight-byte values sit at offsets such as 12, which is no multiple of eight, so they are copied
  // out instead of read through a cast pointer.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(ResizeRecordsTest, DefaultsAndOffsetsOfBothRecords) {
  const DlgSizeRecord record;
  const DlgSizeRecord::Bytes bytes = record.Pack();
  struct Word {
    // Sums give a page's start plus the place within it. Pages are 108 bytes apart, so the second
    // ends at 224, where the next checked word begins.
    size_t offset;
    uint32_t value;
  };
  // The pages at 8 and 116: mode, units, the aspect flag and the anchor or method.
  for (Word w : {Word{0, 12}, Word{4, 12}, Word{8, 0}, Word{8 + 12, 12}, Word{8 + 72, 12}, Word{8 + 92, 0},
                 Word{8 + 96, 0x101}, Word{116 + 96, 1}, Word{224, 0}, Word{228, 0}, Word{240, 0}}) {
    EXPECT_EQ(At<uint32_t>(bytes, w.offset), w.value) << w.offset;
  }
  EXPECT_EQ(At<int64_t>(bytes, 8 + 4), 25400000) << "one inch";
  EXPECT_EQ(At<int64_t>(bytes, 116 + 28), 10000000) << "one centimetre";
  EXPECT_EQ(At<double>(bytes, 8 + 76), 2.0);
  EXPECT_EQ(At<double>(bytes, 244), 75.0);
  EXPECT_EQ(std::memcmp(bytes.data() + 8 + 100, "\0\0\0\0\0\0\0\0", 8), 0);

  DlgSizeRecord changed;
  // Only the second page is changed, so mixing up the two pages in either direction would break
  // the comparison.
  changed.pages[1].decreaseHeight = -7;
  changed.pages[1].scaleHeight = 0.5;
  changed.newWidth = 5000;
  changed.method = 1;
  DlgSizeRecord back;
  const DlgSizeRecord::Bytes packed = changed.Pack();
  ASSERT_TRUE(back.Unpack(packed.data(), packed.size()));
  EXPECT_EQ(back, changed);
  EXPECT_EQ(At<int64_t>(packed, 116 + 64), -7);
  // The double at 244 needs bytes 244 to 251, so a length of 251 is one byte short.
  EXPECT_FALSE(back.Unpack(packed.data(), 251));
}

// Entry 0 of each pair is the lowest value allowed and entry 1 the highest. A width of 3900 may
// grow by 100 or shrink by 3899, which leaves one pixel.
TEST(ResizeRecordsTest, LimitsKeepEverySideWithin4000) {
  const ResizeLimits free = ComputeResizeLimits(3900, 300, false);
  EXPECT_EQ(free.toWidth[1], 4000);
  EXPECT_EQ(free.increaseWidth[1], 100);
  EXPECT_EQ(free.decreaseWidth[1], 3899);
  EXPECT_DOUBLE_EQ(free.scaleWidth[1], 400000.0 / 3900);
  EXPECT_DOUBLE_EQ(free.scaleHeight[0], 1.0) << "at least 1 %";

  const ResizeLimits kept = ComputeResizeLimits(400, 300, true);
  EXPECT_EQ(kept.toWidth[1], 4000);
  EXPECT_EQ(kept.toHeight[1], 3000);
  EXPECT_EQ(kept.increaseWidth[1], 3600);
  EXPECT_EQ(kept.increaseHeight[1], 2700);
  // Stops at 2 wide: at 400 x 300 a width of 1 would make the height 0.75, below one pixel. A
  // height of 1 still gives a width of 1.33, so the height may lose 299.
  EXPECT_EQ(kept.decreaseWidth[1], 398);
  EXPECT_EQ(kept.decreaseHeight[1], 299);
  EXPECT_DOUBLE_EQ(kept.scaleWidth[1], 1000.0);

  const ResizeLimits full = ComputeResizeLimits(4000, 4000, false);
  EXPECT_EQ(full.increaseWidth[1], 0);
}

TEST(ResizeRecordsTest, TheOtherSideFollowsWhenTheAspectIsKept) {
  struct Case {
    const char* what;
    ResizeValues values;
    bool keep;
    // 1 when the width was edited and 2 when the height was; the other side is the one that
    // follows.
    uint32_t changed;
    NewSize size;
    double followed;  // the written-back field of the mode
  };
  ResizeValues to;
  to.toWidth = 200;
  to.toHeight = 300;
  ResizeValues toHeight = to;
  toHeight.toHeight = 150;
  ResizeValues scale;
  scale.mode = 3;
  scale.scaleWidth = 50;
  scale.scaleHeight = 100;
  ResizeValues increase;
  increase.mode = 1;
  increase.increaseWidth = 40;
  increase.increaseHeight = 7;
  ResizeValues decrease;
  decrease.mode = 2;
  decrease.decreaseWidth = 5;
  decrease.decreaseHeight = 30;
  const Case cases[] = {
      {"width 200 of 400 x 300", to, true, 1, {200, 150}, 150},
      {"height 150 of 400 x 300", toHeight, true, 2, {200, 150}, 200},
      {"without the aspect nothing follows", to, false, 1, {200, 300}, 300},
      {"50 % of the width", scale, true, 1, {200, 150}, 50},
      {"40 more pixels wide", increase, true, 1, {440, 330}, 30},
      {"30 fewer pixels high", decrease, true, 2, {360, 270}, 40},
  };
  for (const Case& c : cases) {
    // A copy, because ComputeNewSize writes the following side back into it. With 40 more pixels
    // on 400 the factor is 1.1, so 300 becomes 330 and the height's increase 30.
    ResizeValues values = c.values;
    const NewSize size = ComputeNewSize(400, 300, c.keep, c.changed, values);
    EXPECT_DOUBLE_EQ(size.width, c.size.width) << c.what;
    EXPECT_DOUBLE_EQ(size.height, c.size.height) << c.what;
    // Indexed by mode, so the order must stay to, increase, decrease, scale for modes 0 to 3. Each
    // entry picks the side that was not edited.
    const double written[] = {c.changed == 2 ? values.toWidth : values.toHeight,
                              c.changed == 2 ? values.increaseWidth : values.increaseHeight,
                              c.changed == 2 ? values.decreaseWidth : values.decreaseHeight,
                              c.changed == 2 ? values.scaleWidth : values.scaleHeight};
    EXPECT_DOUBLE_EQ(written[values.mode], c.followed) << c.what;
  }
}

}  // namespace
