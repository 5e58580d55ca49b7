#include "imaging/document/FrameClock.h"

#include <gtest/gtest.h>

#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"

namespace {

constexpr int64_t kMs = TimeSpan::kNsPerMillisecond;

class FrameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.Set(new DocData(manager));
    ASSERT_EQ(doc->Create(SmallImage(1, 3, 4, 4)), 0u);
    for (int64_t f = 0; f < 3; ++f) doc->SetFrameDelay(f, TimeSpan((f + 1) * 100 * kMs));
  }

  BufferManager manager;
  RefPtr<DocData> doc;
};

TEST_F(FrameClockTest, StartTimesSumTheDelaysInEitherDirection) {
  FrameClock clock(doc.Get());
  struct Case {
    uint32_t frame;
    Status status;
    int64_t ms;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 300}, Case{3, 0, 600}, Case{1, 0, 100}, Case{4, 0x30002, -1}}) {
    TimeSpan t(-kMs);
    EXPECT_EQ(clock.StartTime(c.frame, &t), c.status) << c.frame;
    EXPECT_EQ(t.nanoseconds, c.ms * kMs) << c.frame;
  }
  TimeSpan range;
  ASSERT_EQ(FrameClock::GetFrameRangeDuration(doc.Get(), 1, 2, &range), 0u);
  EXPECT_EQ(range.nanoseconds, 500 * kMs);
}

TEST_F(FrameClockTest, FrameAtTimeLeavesTheOffsetIntoTheFrame) {
  struct Case {
    int64_t ms;
    uint32_t frame;
    int64_t left;
  };
  for (const Case& c : {Case{350, 2, 50}, Case{10000, 2, 9400}, Case{99, 0, 99}}) {
    TimeSpan t(c.ms * kMs);
    EXPECT_EQ(FrameClock::FrameAtTime(doc.Get(), &t), c.frame) << c.ms;
    EXPECT_EQ(t.nanoseconds, c.left * kMs) << c.ms;
  }
}

TEST_F(FrameClockTest, AdvanceSchedulesEachFrameAndStopsAtTheEnd) {
  FrameClock clock(doc.Get());
  clock.Start(1);
  const int64_t origin = FrameClock::Now().nanoseconds - 100 * kMs;
  TimeSpan next;
  ASSERT_EQ(clock.Advance(&next), 0u);
  EXPECT_NEAR(double(next.nanoseconds), double(origin + 300 * kMs), double(20 * kMs));
  ASSERT_EQ(clock.Advance(&next), 0u);
  EXPECT_EQ(clock.Advance(&next), 0x30002u);
  EXPECT_EQ(next.nanoseconds, FrameClock::kNever);
  clock.SetStopped(true);
  EXPECT_EQ(clock.Advance(&next), 0u);
  EXPECT_EQ(next.nanoseconds, FrameClock::kNever);
}

}  // namespace
