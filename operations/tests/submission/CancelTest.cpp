/*
 * Checks that cancelling a long background operation from the submitting thread ends it at its
 * next progress report and leaves the document as it was. The executor installed here paints and
 * reports in a loop, while the test waits for three reports, cancels, and pumps for the
 * completion. Pixel, undo count, busy state and status text are then compared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "operations/commands/CmdCalls.h"
#include "operations/tests/helpers/OperationHost.h"

namespace {

constexpr int32_t kCmdInvertSelection = 292;  // runs operation 2355

class CancelTest : public OperationHost {};

TEST_F(CancelTest, LongWorkCancelledFromTheUiThreadStopsAtItsNextReport) {
  settings.Progress_Tool_WaitAsync = 10;
  TestDocument* document = Open(1);
  const uint32_t original = PixelOf(*document->Content(), 0, 0);
  std::atomic<int> reports{0};
  std::atomic<int> reportsAfterCancel{0};
  std::atomic<bool> cancelled{false};
  queue->Executors().Set(2355, [&](DocOpThread&, DocOpTask& task, RefObject*) {
    Paint(*task.working, 0, 0, 0x99);
    for (int i = 0; i < 100000; ++i) {
      ++reports;
      if (cancelled) ++reportsAfterCancel;
      // Moves the test clock on by the throttle interval each round, so that throttling by time
      // does not hold reports back.
      TestClock::now += ProgressTask::kThrottleMs;
      if (task.working->ReportProgress(static_cast<float>(i % 100) / 100.0f) == kStatusCancelled) {
        return kStatusCancelled;
      }
      Sleep(1);
    }
    return kStatusOk;
  });
  ASSERT_EQ(ExecuteCommand(processor, kCmdInvertSelection, 1), kStatusOk);
  while (reports < 3) Sleep(1);
  EXPECT_TRUE(document->Busy());
  CancelProgressTask(document->Owner(), false);
  // Raised only after the cancel call has returned, so a round that counts itself late must get
  // the cancelled status from its own report: one late report at most.
  cancelled = true;
  PumpUntil(1);
  EXPECT_LE(reportsAfterCancel, 1);
  EXPECT_EQ(lastCompletion, kStatusCancelled);
  EXPECT_EQ(PixelOf(*document->Content(), 0, 0), original);
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
  EXPECT_FALSE(document->Busy());
  EXPECT_EQ(std::string(document->Owner().StatusText().c_str()).rfind("Processing time (Inverting selection - ", 0),
            0u);
  EXPECT_NE(std::string(document->Owner().StatusText().c_str()).find("Canceled after "), std::string::npos);
}

}  // namespace
