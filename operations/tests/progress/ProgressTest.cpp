/*
 * Checks when progress reports turn into posted messages, how steps and fractions combine, and
 * what cancelling and ending a task tell the user. A test begins a task for an owner or the file
 * queue, sets TestClock::now, reports fractions and reads what reached the host window. Nothing
 * dispatches those messages, so where their effect matters the test calls the manager's handler
 * itself. Reading host.Posted also takes the messages out, so a leftover one would be counted by
 * the next check. Tests that report file progress call SetFileThread first, because reports from
 * another thread are dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "app/preferences/FrameSettings.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

class ProgressTest : public ::testing::Test {
 protected:
  // The clock is static and outlives a test, so it is set back to 1000 here; otherwise the start
  // time would depend on which tests ran before.
  ProgressTest() {
    settings.Load("CorvTest");
    TestClock::now = 1000;
  }

  // Members are built in this order and destroyed in reverse. The manager takes statusBar,
  // questions and host.window, so it has to stay last.
  TemporaryRegistry registry;
  FrameSettings settings;
  ProgressHost host;
  TestStatusBar statusBar;
  TestQuestions questions;
  ProgressManager manager{statusBar, questions, host.window};
};

// A report posts if it is the first, or if both enough time has passed and the overall fraction
// has changed. The cases pin the interval from both sides: 128 ms after a post is still too soon,
// 250 ms is enough.
TEST_F(ProgressTest, ATaskPostsAtMostOncePerInterval) {
  struct Report {
    uint32_t time;
    float fraction;
    bool posts;
  };
  // In "clock wraps" the last report comes at 0x10, and unsigned subtraction gives 0x10 -
  // 0xFFFFFF00 = 0x110, or 272 ms, so it posts; comparing the times directly would see the clock
  // run backwards. In "steps" a fraction of 1.0 fills half of a two-step task, and repeating it
  // 300 ms later changes nothing, so no second post.
  const struct {
    const char* what;
    uint32_t start;
    uint32_t steps;
    std::vector<Report> reports;
  } cases[] = {
      {"throttled",
       1000,
       1,
       {{1000, 0.1f, true}, {1030, 0.2f, false}, {1060, 0.3f, false}, {1099, 0.4f, false}, {1250, 0.5f, true}}},
      {"same fraction", 1000, 1, {{1000, 0.5f, true}, {1400, 0.5f, false}, {1800, 0.6f, true}}},
      {"clock wraps", 0xFFFFFF00u, 1, {{0xFFFFFF00u, 0.1f, true}, {0xFFFFFF80u, 0.2f, false}, {0x10, 0.3f, true}}},
      {"steps", 1000, 2, {{1000, 1.0f, true}, {1300, 1.0f, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestOwner owner;
    TestClock::now = c.start;
    RefPtr<ProgressTask> task = BeginProgressTask(owner, "Working", c.steps, false);
    for (const Report& report : c.reports) {
      TestClock::now = report.time;
      EXPECT_EQ(ReportProgress(owner, report.fraction, -2), kStatusOk);
      const std::vector<WPARAM> posted = host.Posted(MsgOwnerProgress);
      EXPECT_EQ(posted.size(), report.posts ? 1u : 0u) << report.time;
      if (!posted.empty()) {
        EXPECT_EQ(posted[0], owner.Id());
      }
    }
    manager.EndOwnerTaskOk(owner);
  }
}

// The overall fraction is (step + fraction) / steps with steps counted from 0. Step -1 selects the
// last one, (4 + 0.5) / 5 = 0.9; -3 moves on to the next, (1 + 0) / 4 = 0.25; -2 stays on the
// current one. Fractions are clamped to 0..1 and NaN counts as 0.
TEST_F(ProgressTest, StepsAndFractionsMakeTheOverallFraction) {
  const struct {
    uint32_t steps;
    int32_t step;
    float fraction;
    float expected;
  } cases[] = {
      {5, -1, 0.5f, 0.9f},  {5, 2, 0.5f, 0.5f},
      {4, -3, 0.0f, 0.25f}, {1, -2, std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {1, -2, 7.0f, 1.0f},  {2, -2, -3.0f, 0.0f},
  };
  for (const auto& c : cases) {
    TestOwner owner;
    TestClock::now += 1000;
    RefPtr<ProgressTask> task = BeginProgressTask(owner, "Working", c.steps, false);
    ReportProgress(owner, c.fraction, c.step);
    EXPECT_FLOAT_EQ(task->GetFraction(), c.expected) << c.steps << " " << c.step;
    host.Posted(MsgOwnerProgress);
  }
}

TEST_F(ProgressTest, AfterACancelEveryReportAnswersCancelled) {
  TestOwner owner;
  RefPtr<ProgressTask> task = BeginProgressTask(owner, "Blurring", 1, true);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"text Blurring", "busy", "active"}));
  CancelProgressTask(owner, false);
  EXPECT_EQ(owner.calls.back(), "inactive");
  EXPECT_EQ(owner.calls[owner.calls.size() - 2], "say Canceling Blurring...");
  for (int i = 0; i < 3; ++i) {
    // Moving the clock past the interval rules out throttling as the reason that nothing is
    // posted. Repeating the report shows that the cancelled state lasts, by either route.
    TestClock::now += 1000;
    EXPECT_EQ(ReportProgress(owner, 0.5f, -2), kStatusCancelled);
    EXPECT_EQ(owner.ReportProgress(0.5f), kStatusCancelled);
  }
  EXPECT_TRUE(host.Posted(MsgOwnerProgress).empty());
}

TEST_F(ProgressTest, EndingAnOwnerTaskReportsItsTime) {
  TestOwner owner;
  manager.AddOwner(&owner);
  TestClock::now = 5000;
  // The returned reference is dropped at once, yet the end report still has the task's text and
  // start time: 6500 - 5000 gives the 1.500 seconds.
  BeginProgressTask(owner, "Adding layer", 1, true);
  TestClock::now = 6500;
  owner.calls.clear();
  manager.EndOwnerTask(owner, ProgressChannels::kStatusError);
  EXPECT_EQ(owner.StatusText(), "Processing time (Adding layer - picture.gif): Error occurred after 1.500 seconds");
  EXPECT_EQ(owner.HoldTime(), settings.Progress_Status_HoldTime_Tool);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"idle", "show 1", "inactive"}));
  EXPECT_EQ(manager.RemoveOwner(&owner), kStatusOk);
  EXPECT_EQ(manager.RemoveOwner(&owner), kStatusInvalidArgument);
}

TEST_F(ProgressTest, OwnerProgressReachesTheOwnerAndTheFrozenFlagHoldsIt) {
  TestOwner owner;
  manager.AddOwner(&owner);
  RefPtr<ProgressTask> task = BeginProgressTask(owner, "Working", 1, false);
  manager.SetOwnerProgressEnabled(owner, false);
  EXPECT_FALSE(manager.IsOwnerProgressOn(owner));
  ReportProgress(owner, 0.5f, -2);
  EXPECT_TRUE(host.Posted(MsgOwnerProgress).empty());
  manager.SetOwnerProgressEnabled(owner, true);
  // Same fraction and same clock as the report held back above, and still it posts. A suppressed
  // report must therefore not count as the last one sent, or this one would be throttled.
  ReportProgress(owner, 0.5f, -2);
  const std::vector<WPARAM> posted = host.Posted(MsgOwnerProgress);
  ASSERT_EQ(posted.size(), 1u);
  manager.OnOwnerProgress(static_cast<uint32_t>(posted[0]));
  EXPECT_FLOAT_EQ(owner.percent, 50.0f);
  // The owner is a local and is destroyed before the fixture's manager, so it has to be taken off
  // the manager's list first.
  manager.RemoveOwner(&owner);
}

TEST_F(ProgressTest, OwnersTakeConsecutiveIds) {
  TestOwner first;
  TestOwner second;
  EXPECT_GE(first.Id(), 256u);
  EXPECT_EQ(second.Id(), first.Id() + 1);
}

TEST_F(ProgressTest, TheFileQueueAsksBeforeCancellingTheRest) {
  manager.SetFileThread(GetCurrentThreadId());
  RefPtr<ProgressTask> a = manager.AddFileTask(ProgressManager::kKindOpen, "a.gif", 1);
  EXPECT_EQ(statusBar.texts[0], "Opening a.gif");
  manager.AddFileTask(ProgressManager::kKindOpen, "b.gif", 1);
  manager.AddFileTask(ProgressManager::kKindOpen, "c.gif", 1);
  EXPECT_EQ(manager.Channels().GetStatusText(0, false), "Opening Files (a.gif)");
  EXPECT_EQ(statusBar.paneMode, 2u);
  EXPECT_EQ(statusBar.positions[0], 0);

  // The box asks whether to continue, so IDNO is the answer that cancels. It must be set before
  // CancelFileOps, which asks during the call. Of three queued files the current one is not
  // counted, hence "2 files remaining".
  questions.answer = IDNO;
  manager.CancelFileOps();
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "There are 2 files remaining in the open queue.\n\nContinue with these operations?");
  EXPECT_EQ(questions.type, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(questions.boxId, 11u);
  EXPECT_EQ(statusBar.messages.back(), "Canceling all remaining events...");
  EXPECT_EQ(statusBar.lastHold, settings.Progress_Status_HoldTime_File);
  for (auto& task : manager.Channels().Tasks(0)) {
    EXPECT_TRUE(task->IsCanceled());
  }
  EXPECT_EQ(manager.ReportFileProgress(0, 0.5f), kStatusCancelled);
}

TEST_F(ProgressTest, ASingleFileIsCancelledWithoutAQuestion) {
  manager.AddFileTask(ProgressManager::kKindOpen, "only.png", 1);
  manager.CancelFileOps();
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(statusBar.messages.back(), "Canceling only.png...");
  EXPECT_EQ(statusBar.paneMode, 1u);
}

TEST_F(ProgressTest, FileRunsEndWithTheirTimeReport) {
  const struct {
    uint32_t status;
    const char* expected;
  } cases[] = {
      {ProgressChannels::kStatusDone, "Processing time (Opening x.gif): 2.000 seconds"},
      {ProgressChannels::kStatusError, "Processing time (Opening x.gif): Error occurred after 2.000 seconds"},
      {ProgressChannels::kStatusCancelled, "Processing time (Opening x.gif): Canceled after 2.000 seconds"},
  };
  for (const auto& c : cases) {
    TestClock::now = 10000;
    manager.AddFileTask(ProgressManager::kKindOpen, "x.gif", 1);
    TestClock::now = 12000;
    // All three outcomes, success included, end through this call. It builds the report and posts
    // the status in wParam; the status bar gets the text later, in OnFileOpDone.
    manager.FailFileTask(c.status);
    EXPECT_EQ(manager.Report(), c.expected);
    const std::vector<WPARAM> done = host.Posted(MsgFileOpDone);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], c.status);
    manager.OnFileOpDone(0);
    EXPECT_EQ(statusBar.messages.back(), c.expected);
  }
}

TEST_F(ProgressTest, FileReportsFromAnotherThreadAreIgnored) {
  manager.SetFileThread(GetCurrentThreadId());
  RefPtr<ProgressTask> task = manager.AddFileTask(ProgressManager::kKindSave, "s.crv", 1);
  EXPECT_EQ(statusBar.texts[0], "Saving s.crv");
  Status fromOther = 1;
  std::thread other([&] { fromOther = manager.ReportFileProgress(0, 0.75f); });
  // Joining first makes the plain variable fromOther readable here. The foreign report is answered
  // with kStatusOk although the task's fraction stays at 0.
  other.join();
  EXPECT_EQ(fromOther, kStatusOk);
  EXPECT_FLOAT_EQ(task->GetFraction(), 0.0f);
  EXPECT_EQ(manager.ReportFileProgress(0, 0.75f), kStatusOk);
  EXPECT_FLOAT_EQ(task->GetFraction(), 0.75f);
  ASSERT_EQ(host.Posted(MsgFileProgress).size(), 1u);
  manager.UpdateChannelBar(0);
  EXPECT_EQ(statusBar.positions[0], 75);
}

TEST_F(ProgressTest, TheFileChannelTakesStepsOfTheCurrentFileTask) {
  manager.SetFileThread(GetCurrentThreadId());
  RefPtr<ProgressTask> task = manager.AddFileTask(ProgressManager::kKindOpen, "big.crv", 4);
  FileProgress& channel = manager;
  // Step 2 of 4 puts the task at 2 / 4 = 0.5; half of that step then makes (2 + 0.5) / 4 = 0.625.
  EXPECT_EQ(channel.SetStep(2), kStatusOk);
  EXPECT_FLOAT_EQ(task->GetFraction(), 0.5f);
  TestClock::now += 1000;
  EXPECT_EQ(channel.ReportProgress(0.5f), kStatusOk);
  EXPECT_FLOAT_EQ(task->GetFraction(), 0.625f);
  task->Cancel();
  EXPECT_EQ(channel.SetStep(3), kStatusCancelled);
  EXPECT_EQ(channel.ReportProgress(0.9f), kStatusCancelled);
}

}  // namespace
