/*
 * Maps frames to start times and back for a three-frame document, and steps a running clock
 * through it. The fixture gives the frames delays of 100, 200 and 300 ms, so they start at 0, 100
 * and 300 ms and the animation ends at 600 ms; most expected numbers follow from that. The static
 * functions take the document directly, while a FrameClock object also carries a current frame and
 * a start moment, which Start sets before Advance is called.
 */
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
  // Frame 3 is one past the last and gives the total of 600 ms. Frame 4 fails and leaves the
  // caller's time at -1 ms.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 300}, Case{3, 0, 600}, Case{1, 0, 100}, Case{4, 0x30002, -1}}) {
    TimeSpan t(-kMs);
    EXPECT_EQ(clock.StartTime(c.frame, &t), c.status) << c.frame;
    EXPECT_EQ(t.nanoseconds, c.ms * kMs) << c.frame;
  }
  TimeSpan range;
  // Both ends of the range count: 200 ms for frame 1 plus 300 ms for frame 2.
  ASSERT_EQ(FrameClock::GetFrameRangeDuration(doc.Get(), 1, 2, &range), 0u);
  EXPECT_EQ(range.nanoseconds, 500 * kMs);
}

TEST_F(FrameClockTest, FrameAtTimeLeavesTheOffsetIntoTheFrame) {
  struct Case {
    int64_t ms;
    uint32_t frame;
    int64_t left;
  };
  // 350 ms lies 50 ms into frame 2, which starts at 300. A time past the end stays on the last
  // frame but loses the whole 600 ms, so 10000 leaves 9400.
  for (const Case& c : {Case{350, 2, 50}, Case{10000, 2, 9400}, Case{99, 0, 99}}) {
    TimeSpan t(c.ms * kMs);
    EXPECT_EQ(FrameClock::FrameAtTime(doc.Get(), &t), c.frame) << c.ms;
    EXPECT_EQ(t.nanoseconds, c.left * kMs) << c.ms;
  }
}

// Frames without a delay play for 100 ms; the others for their own delay,
// however short.
TEST_F(FrameClockTest, FramesWithoutADelayPlayForATenthOfASecond) {
  const int64_t delays[] = {0, 1, 10};
  for (int64_t f = 0; f < 3; ++f) doc->SetFrameDelay(f, TimeSpan(delays[f] * kMs));
  FrameClock clock(doc.Get());
  const int64_t starts[] = {0, 100, 101, 111};
  for (uint32_t frame = 0; frame < 4; ++frame) {
    TimeSpan t;
    ASSERT_EQ(clock.StartTime(frame, &t), 0u);
    EXPECT_EQ(t.nanoseconds, starts[frame] * kMs) << frame;
  }
  // Frame 1 lasts from 100 to 101 ms, so 100.5 ms falls inside it with half a millisecond left
  // over.
  TimeSpan t(100 * kMs + kMs / 2);
  EXPECT_EQ(FrameClock::FrameAtTime(doc.Get(), &t), 1u);
  EXPECT_EQ(t.nanoseconds, kMs / 2);
}

TEST_F(FrameClockTest, AdvanceSchedulesEachFrameAndStopsAtTheEnd) {
  FrameClock clock(doc.Get());
  clock.Start(1);
  // Starting at frame 1 puts its 100 ms mark at the present moment, so time zero lies 100 ms back.
  // Frame 2 is then due at origin + 300 ms; the tolerance covers the time that passes between the
  // two clock readings.
  const int64_t origin = FrameClock::Now().nanoseconds - 100 * kMs;
  TimeSpan next;
  ASSERT_EQ(clock.Advance(&next), 0u);
  EXPECT_NEAR(double(next.nanoseconds), double(origin + 300 * kMs), double(20 * kMs));
  ASSERT_EQ(clock.Advance(&next), 0u);
  // Two advances succeed from frame 1 and the third finds no more frames. A stopped clock answers
  // kNever too, but with status 0.
  EXPECT_EQ(clock.Advance(&next), 0x30002u);
  EXPECT_EQ(next.nanoseconds, FrameClock::kNever);
  clock.SetStopped(true);
  EXPECT_EQ(clock.Advance(&next), 0u);
  EXPECT_EQ(next.nanoseconds, FrameClock::kNever);
}

uint32_t g_milliseconds = 0;
uint32_t TestMilliseconds() { return g_milliseconds; }

TEST_F(FrameClockTest, NowCountsOnPastTheWrapOfTheMillisecondCounter) {
  g_milliseconds = 0xFFFFFF00u;
  FrameClock::SetMillisecondSource(&TestMilliseconds);
  const int64_t start = FrameClock::Now().nanoseconds;
  struct Case {
    uint32_t reading;
    // The start is 0x100 ms before the wrap, so reading 0x10 means 0x110 ms. The next reading is 1
    // ms lower and must count as a small step back, not as another full turn of the counter. The
    // last one is 0x7FFFFFF1 ms further on, just under half a turn, and counts forward.
    int64_t sinceStart;
  } cases[] = {{0xFFFFFFFFu, 0xFF}, {0x00000010u, 0x110}, {0x0000000Fu, 0x10F}, {0x80000000u, 0x80000100LL}};
  for (const Case& c : cases) {
    g_milliseconds = c.reading;
    EXPECT_EQ(FrameClock::Now().nanoseconds - start, c.sinceStart * kMs) << c.reading;
  }
  // The source is set through a static function, so without this reset the fake counter would stay
  // in use for later tests.
  FrameClock::SetMillisecondSource(nullptr);
}

TEST_F(FrameClockTest, AClockSetToAnotherContentKeepsItsFrame) {
  RefPtr<DocData> other(new DocData(manager));
  ASSERT_EQ(other->Create(SmallImage(1, 3, 4, 4)), 0u);
  FrameClock clock(doc.Get());
  clock.Start(1);
  clock.SetContent(other.Get());
  EXPECT_EQ(clock.Content(), other.Get());
  EXPECT_EQ(clock.Frame(), 1u);
  TimeSpan t;
  ASSERT_EQ(clock.StartTime(2, &t), 0u);
  // The other document keeps the 100 ms that SmallImage gives as default, so frame 2 starts at 200
  // ms; with the first document's delays it would be 300.
  EXPECT_EQ(t.nanoseconds, 200 * kMs);
}

}  // namespace
