/*
 * Tests how the engine arms one timer for the earliest due client and posts ticks to that client's
 * window. In the first fixture the clock and timer are doubles: a test sets the time, fires the
 * timer and then runs the main thread's part itself, so every delay can be stated exactly. The
 * second fixture uses the platform's timer and pumps the thread's message queue. A tick carries
 * the frame number in wParam and the reply code and sequence in lParam.
 */
#include "operations/playback/TimerEngine.h"

#include <gtest/gtest.h>

#include <thread>

#include "operations/playback/PlaybackMessages.h"
#include "operations/tests/helpers/PlaybackHost.h"

namespace {

constexpr int64_t kMs = TimeSpan::kNsPerMillisecond;

class TimerEngineTest : public ::testing::Test {
 protected:
  RefPtr<DocData> Animation(uint32_t frames, int64_t delayMs) { return TestAnimation(manager, frames, delayMs); }
  ImageViewRef View(const RefPtr<DocData>& content) { return ImageViewRef(new TestView(content.Get())); }
  // The timer thread's part, then the main frame's.
  void FireAt(uint32_t ms) {
    // The time has to be set before firing, as the engine compares it with the due times. One
    // firing must post exactly one MsgTimerDue, which is then cleared so the next call counts from
    // zero.
    clock.now = ms;
    timer.Fire();
    EXPECT_EQ(mainWindow.Count(MsgTimerDue), 1u);
    mainWindow.messages.clear();
    engine.OnTimerDue();
  }

  TestMilliseconds clock{1000};
  BufferManager manager;
  NotingWindow mainWindow;
  NotingWindow window;
  TestTimer timer;
  // Built on the main window and the timer, so it is declared after them and destroyed before
  // them.
  TimerEngine engine{mainWindow.window, timer};
};

TEST_F(TimerEngineTest, StartTakesTheFinestPeriodAndFailsWithoutTheDevice) {
  // The first value is the shortest period the device offers, the second the longest. A shortest
  // period of 0 is raised to 1, while 3 is taken as it is.
  timer.caps = {0, 500};
  EXPECT_EQ(engine.Start(), kStatusOk);
  EXPECT_EQ(timer.begun, 1u);
  EXPECT_EQ(engine.Stop(), kStatusOk);
  EXPECT_EQ(timer.ended, 1u);
  timer.caps = {3, 500};
  EXPECT_EQ(engine.Start(), kStatusOk);
  EXPECT_EQ(timer.begun, 3u);
  timer.capsResult = 97;
  EXPECT_EQ(engine.Start(), kStatusFailed);
}

TEST_F(TimerEngineTest, TheArmedDelayFollowsTheEarliestDueClient) {
  struct Case {
    int64_t delayMs;
    uint32_t fireAt;
    UINT armed;
  } cases[] = {
      {40, 1000, 40},  // the first frame's delay
      {0, 1000, 1},    // due now arms 1 ms
      {40, 1200, 1},   // long past arms 1 ms
  };
  for (const Case& c : cases) {
    // The 0 case makes an animation with 1 ms delays and then sets its first frame to 200000 ns,
    // that is 0.2 ms, less than the timer can be armed for.
    RefPtr<DocData> doc = Animation(3, c.delayMs ? c.delayMs : 1);
    if (!c.delayMs) doc->SetFrameDelay(0, TimeSpan(int64_t{200000}));
    ImageViewRef view = View(doc);
    clock.now = 1000;
    timer.delays.clear();
    engine.AddClient(0, view, window.window, 0);
    // In the last case the frame was due at 1040 and the timer fires at 1200. The next frame is
    // overdue too, so the shortest delay is armed rather than a negative one.
    if (c.fireAt != 1000) FireAt(c.fireAt);
    ASSERT_FALSE(timer.delays.empty());
    EXPECT_EQ(timer.delays.back(), c.armed) << c.delayMs << " at " << c.fireAt;
    // Without this the client would stay the earliest due one and decide the delay in the next
    // case.
    engine.RemoveClient(view.Get());
  }
}

// 2500 ms with a limit of 1000 are armed as 1000, 1000 and 500. The firings at 2000 and 3000 only
// arm the next part; the tick comes at 3500.
TEST_F(TimerEngineTest, ADelayLongerThanTheDeviceTakesIsArmedInSteps) {
  timer.caps = {1, 1000};
  ASSERT_EQ(engine.Start(), kStatusOk);
  ImageViewRef view = View(Animation(2, 2500));
  engine.AddClient(0, view, window.window, 0);
  EXPECT_EQ(timer.delays.back(), 1000u);
  FireAt(2000);
  EXPECT_TRUE(window.TakeTicks(MsgTransportTick).empty());
  EXPECT_EQ(timer.delays.back(), 1000u);
  FireAt(3000);
  EXPECT_EQ(timer.delays.back(), 500u);
  FireAt(3500);
  EXPECT_EQ(window.TakeTicks(MsgTransportTick), std::vector<WPARAM>{1});
  engine.Stop();
}

TEST_F(TimerEngineTest, ClientsDueTogetherAreTickedInOnePassInListOrder) {
  RefPtr<DocData> doc = Animation(3, 50);
  NotingWindow second;
  ImageViewRef a = View(doc), b = View(doc);
  engine.AddClient(0, a, window.window, 0);
  engine.AddClient(2, b, second.window, 0);
  // Two clients still share one timer; a second is never armed beside it.
  EXPECT_EQ(timer.maxArmed, 1);
  FireAt(1050);
  EXPECT_EQ(window.TakeTicks(MsgTransportTick), std::vector<WPARAM>{1});
  std::vector<NotedMessage>& noted = second.Pump();
  ASSERT_EQ(noted.size(), 1u);
  uint16_t sequence = 0;
  ASSERT_EQ(engine.FindClient(b.Get(), &sequence), 1u);
  // The reply code and the sequence in the low 32 bits, not sign-extended.
  EXPECT_EQ(static_cast<uint64_t>(noted[0].lParam), static_cast<uint64_t>(2u | uint32_t{sequence} << 16));
  EXPECT_EQ(timer.delays.back(), 50u);
}

// Three frames of 10 ms give ticks 1, 2 and 3. The 3 is one past the last frame index and tells
// the window that the animation has ended. The client stays registered until it is removed.
TEST_F(TimerEngineTest, TheLastFrameEndsWithOneTickOfTheFrameCountAndNothingArmed) {
  ImageViewRef view = View(Animation(3, 10));
  engine.AddClient(0, view, window.window, 0);
  for (uint32_t ms = 1010; ms <= 1030; ms += 10) FireAt(ms);
  EXPECT_EQ(window.TakeTicks(MsgTransportTick), (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_EQ(engine.ArmedTimer(), 0u);
  EXPECT_EQ(timer.armedCount, 0);
  // A further pass must not repeat the final tick.
  engine.Service();
  EXPECT_TRUE(window.TakeTicks(MsgTransportTick).empty());
  EXPECT_EQ(engine.ClientCount(), 1u);
  EXPECT_EQ(engine.FindClient(view.Get()), 1u);
}

// A view has at most one client. The new sequence lets a window tell a tick of the old client that
// is still queued from one of the new client.
TEST_F(TimerEngineTest, RegisteringAPlayingViewAgainStopsTheOldClientWithANewSequence) {
  RefPtr<DocData> doc = Animation(3, 10);
  ImageViewRef view = View(doc);
  engine.AddClient(0, view, window.window, 0);
  uint16_t first = 0, second = 0;
  engine.FindClient(view.Get(), &first);
  engine.AddClient(2, view, window.window, 1);
  engine.FindClient(view.Get(), &second);
  EXPECT_EQ(window.Count(MsgPlayStopped), 1u);
  EXPECT_NE(first, second);
  EXPECT_EQ(engine.GetReplyCode(view.Get()), 2u);
  EXPECT_EQ(engine.ClientCount(), 1u);
}

TEST_F(TimerEngineTest, SequenceNumbersWrapFrom65535To0) {
  ImageViewRef view = View(Animation(2, 10));
  uint16_t previous = 0;
  engine.AddClient(0, view, window.window, 0);
  engine.FindClient(view.Get(), &previous);
  bool wrapped = false;
  // 65536 registrations run through every 16-bit value, so the wrap is met wherever the numbering
  // starts.
  for (int i = 0; i < 65536; ++i) {
    engine.AddClient(0, view, window.window, 0);
    uint16_t sequence = 0;
    engine.FindClient(view.Get(), &sequence);
    // The sum is computed as int, so 65535 + 1 has to be cut back to 16 bits to give 0.
    EXPECT_EQ(sequence, static_cast<uint16_t>(previous + 1));
    wrapped |= previous == 65535 && sequence == 0;
    previous = sequence;
    // Each new registration notes a stop message for the old client; clearing keeps the list from
    // growing over the whole loop.
    window.messages.clear();
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(TimerEngineTest, AnExchangedContentIsFoundOnlyAfterReplaceDocData) {
  RefPtr<DocData> doc = Animation(3, 10);
  RefPtr<DocData> exchanged = Animation(3, 10);
  auto* view = new TestView(doc.Get());
  ImageViewRef ref(view);
  engine.AddClient(0, ref, window.window, 0);
  // The view now shows another content than the one its client was registered with, and FindClient
  // needs both to match.
  view->content = exchanged;
  EXPECT_EQ(engine.FindClient(view), 0u);
  EXPECT_EQ(engine.GetReplyCode(view), TimerEngine::kNoReplyCode);
  EXPECT_EQ(engine.ReplaceDocData(exchanged.Get(), doc.Get()), kStatusOk);
  EXPECT_EQ(engine.FindClient(view), 1u);
  // The first call already moved the client, so no client of the old content is left and the same
  // call fails.
  EXPECT_EQ(engine.ReplaceDocData(exchanged.Get(), doc.Get()), kStatusFailed);
  // View and client disagree again, yet the removal succeeds: it goes by the view and not by the
  // content.
  view->content = doc;
  EXPECT_EQ(engine.RemoveClient(view), kStatusOk);
  EXPECT_EQ(engine.RemoveClient(view), kStatusInvalidArgument);
}

TEST_F(TimerEngineTest, RemovingADocumentsClientsRemovesEveryOneAndTellsEachWindow) {
  RefPtr<DocData> doc = Animation(3, 10);
  RefPtr<DocData> other = Animation(3, 10);
  NotingWindow windows[3];
  ImageViewRef views[3] = {View(doc), View(doc), View(doc)};
  ImageViewRef kept = View(other);
  engine.AddClient(0, views[0], windows[0].window, 0);
  // A client of another document sits between those to be removed, so a walk that skips or takes a
  // neighbour on removal would be noticed.
  engine.AddClient(0, kept, window.window, 0);
  engine.AddClient(0, views[1], windows[1].window, 0);
  engine.AddClient(0, views[2], windows[2].window, 0);
  EXPECT_EQ(engine.RemoveDocDataClients(doc.Get()), kStatusOk);
  for (NotingWindow& w : windows) EXPECT_EQ(w.Count(MsgPlayStopped), 1u);
  EXPECT_EQ(engine.ClientCount(), 1u);
  EXPECT_EQ(engine.FindClient(kept.Get()), 1u);
  EXPECT_EQ(engine.RemoveDocDataClients(doc.Get()), kStatusInvalidArgument);
}

// Starts 16 ms before the 32-bit counter wraps. The first frame is due at 0xFFFFFFFA, the second
// 10 ms later, at 4 after the wrap.
TEST_F(TimerEngineTest, TicksCrossTheWrapOfTheMillisecondCounter) {
  clock.now = 0xFFFFFFF0u;
  FrameClock::SetMillisecondSource(&TestMilliseconds::Read);
  ImageViewRef view = View(Animation(3, 10));
  engine.AddClient(0, view, window.window, 0);
  EXPECT_EQ(timer.delays.back(), 10u);
  FireAt(0xFFFFFFF6u);  // fired early: nothing due yet
  EXPECT_TRUE(window.TakeTicks(MsgTransportTick).empty());
  // 10 ms were armed and 6 have passed, so the remaining 4 are armed again.
  EXPECT_EQ(timer.delays.back(), 4u);
  FireAt(0xFFFFFFFAu);
  EXPECT_EQ(window.TakeTicks(MsgTransportTick), std::vector<WPARAM>{1});
  EXPECT_EQ(timer.delays.back(), 10u);
  FireAt(0x00000003u);  // the counter has wrapped; frame 2 is due at 4
  EXPECT_TRUE(window.TakeTicks(MsgTransportTick).empty());
  EXPECT_EQ(timer.delays.back(), 1u);
  FireAt(0x00000004u);
  EXPECT_EQ(window.TakeTicks(MsgTransportTick), std::vector<WPARAM>{2});
  EXPECT_EQ(timer.delays.back(), 10u);
}

// The platform's own timer, serviced from this thread's queue.
class TimerEnginePlatformTest : public ::testing::Test {
 protected:
  // Clients are added only once the engine has started; each test ends with the matching Stop.
  void SetUp() override { ASSERT_EQ(engine.Start(), kStatusOk); }
  void TearDown() override { engine.Stop(); }
  RefPtr<DocData> Animation(uint32_t frames) { return TestAnimation(manager, frames, 10); }
  // Services the engine until done answers true for a message of the queue.
  template <typename Done>
  void ServeUntil(Done done) {
    // Takes messages for all windows of this thread and doesn't dispatch them, so done sees every
    // one. GetMessageA blocks, so a condition that never comes true leaves the test waiting.
    for (;;) {
      MSG msg;
      // GetMessageA returns 0 on a quit message and -1 on failure; both end the loop as a test
      // failure.
      ASSERT_TRUE(GetMessageA(&msg, HWND(), 0, 0) > 0);
      if (msg.message == MsgTimerDue) engine.OnTimerDue();
      if (done(msg)) return;
    }
  }

  BufferManager manager;
  NotingWindow mainWindow, window, passingWindow;
  TimerEngine engine{mainWindow.window};
};

TEST_F(TimerEnginePlatformTest, AFiveFrameAnimationTicksEachFrameNoneBeforeItsTime) {
  ImageViewRef view(new TestView(Animation(5).Get()));
  // Read before the client is added, so the measured times can only come out longer than the
  // engine's own, never shorter.
  const int64_t start = FrameClock::Now().nanoseconds;
  engine.AddClient(0, view, window.window, 0);
  std::vector<std::pair<WPARAM, int64_t>> ticks;
  ServeUntil([&](const MSG& msg) {
    if (msg.message == MsgTransportTick && msg.hwnd == window.window) {
      ticks.push_back({msg.wParam, FrameClock::Now().nanoseconds - start});
    }
    return ticks.size() == 5;
  });
  for (size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].first, i + 1);
    // Only the lower bound is checked: the third tick, for example, may not come before 30 ms.
    // Lateness depends on the machine's load and is allowed.
    EXPECT_GE(ticks[i].second, static_cast<int64_t>(i + 1) * 10 * kMs) << i;
  }
  engine.RemoveClient(view.Get());
}

// Clients come and go on this thread while the timer thread fires.
TEST_F(TimerEnginePlatformTest, ClientsChangingWhileTheTimerFiresLeaveTheCounterBalanced) {
  // 1000 frames of 10 ms last about ten seconds, which leaves the kept client frames to tick after
  // the loop.
  RefPtr<DocData> doc = Animation(1000);
  ImageViewRef kept(new TestView(doc.Get()));
  engine.AddClient(0, kept, window.window, 0);
  for (int i = 0; i < 300; ++i) {
    ImageViewRef passing(new TestView(doc.Get()));
    engine.AddClient(0, passing, passingWindow.window, 0);
    MSG msg;
    // Drains the queue without waiting, so adding and removing clients keeps overlapping with the
    // timer's firings.
    while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == MsgTimerDue) engine.OnTimerDue();
    }
    engine.RemoveClient(passing.Get());
    // Every fiftieth round pauses for 2 ms, giving the timer thread time to fire in between.
    if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The remaining client still ticks.
  int ticks = 0;
  ServeUntil([&](const MSG& msg) {
    // The count rises only for ticks of the kept client's window, because the conditions before it
    // are tested first.
    return msg.message == MsgTransportTick && msg.hwnd == window.window && ++ticks == 3;
  });
  engine.RemoveClient(kept.Get());
  // An event that fired meanwhile is serviced; then the counter is back to 0.
  if (engine.SuspendCount() != 0) ServeUntil([&](const MSG&) { return engine.SuspendCount() == 0; });
  EXPECT_EQ(engine.SuspendCount(), 0);
  // With the last client removed, no timer may stay armed.
  EXPECT_EQ(engine.ArmedTimer(), 0u);
}

}  // namespace
