/*
 * Checks that a thread's message queue calls an installed event source when it finds nothing to
 * hand out and while it sleeps. Each test runs against a counting host that the fixture installs
 * in place of the display; the host answers by posting a thread message, and the test then reads
 * both the queue and the host's counters. The queue is emptied before the host goes in, so the
 * counters start from zero. Blocking calls run under a watchdog thread that posts its own message
 * after two seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "display/Display.h"
#include "messages/HostEvents.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

// The three numbers differ so that the message retrieved tells who sent it: the host, the test
// itself or the watchdog.
constexpr UINT kFromHost = WM_APP + 1;
constexpr UINT kPosted = WM_APP + 2;
constexpr UINT kWatchdog = WM_APP + 3;

// A host that brings a message on its nth serve and asks to be served
// again soon.
class CountingHost : public platform::HostEventSource {
 public:
  DWORD Serve() override {
    ++serves;
    if (serves == bringOn) PostThreadMessageA(GetCurrentThreadId(), kFromHost, 0, 0);
    // As a window procedure would that a delivered event reaches.
    if (lookInside && serves == 1) {
      MSG msg;
      nestedAnswer = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) ? msg.message : 0;
    }
    return kInterval;
  }
  void CursorChanged() override { ++cursorChanges; }
  static constexpr DWORD kInterval = 5;
  int serves = 0;
  int cursorChanges = 0;
  // Serves are counted from 1, so the default 0 matches none of them and the host stays silent.
  int bringOn = 0;
  bool lookInside = false;
  UINT nestedAnswer = 0;
};

void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

struct WatchdogArgs {
  DWORD thread;
  HANDLE cancel;
};

// Posts kWatchdog to the thread unless cancelled in time, so a wait that
// never serves the host again ends the test instead of hanging it.
unsigned Watchdog(void* arg) {
  auto* args = static_cast<WatchdogArgs*>(arg);
  // The cancel event is manual-reset, so a cancel set before this thread gets to its wait still
  // counts.
  if (WaitForSingleObject(args->cancel, 2000) == WAIT_TIMEOUT) PostThreadMessageA(args->thread, kWatchdog, 0, 0);
  return 0;
}

class HostEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Drain();
    platform::InstallHostEventSource(&host_);
  }
  void TearDown() override {
    // The fixture's host is destroyed after the test, so the display takes its place again before
    // anything else looks at the queue.
    platform::InstallHostEventSource(&platform::Display::Instance());
    if (watchdog_) {
      // Cancelling and then joining comes before the last drain. Otherwise the watchdog could
      // still use its arguments after they are gone, or post into the queue of the next test.
      SetEvent(args_.cancel);
      WaitForSingleObject(watchdog_, INFINITE);
      CloseHandle(watchdog_);
    }
    CloseHandle(args_.cancel);
    Drain();
  }
  void StartWatchdog() {
    watchdog_ = HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, Watchdog, &args_, 0, nullptr)));
  }
  CountingHost host_;
  WatchdogArgs args_{GetCurrentThreadId(), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE watchdog_;
};

// The peek finds nothing, serves the host once, and looks again before it answers, so the message
// posted by that serve comes back from the same call.
TEST_F(HostEvents, AnEmptyPeekServesTheHostAndHandsOutWhatItBrought) {
  host_.bringOn = 1;
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kFromHost);
  EXPECT_EQ(host_.serves, 1);
}

TEST_F(HostEvents, PostedMessagesComeBeforeTheHost) {
  host_.bringOn = 1;
  PostThreadMessageA(GetCurrentThreadId(), kPosted, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kPosted);
  EXPECT_EQ(host_.serves, 0);
}

// The outer peek makes serve 1, and the peek inside it must not make serve 2. If it did, the host
// would post its message there, and both the nested answer and the outer result would change.
TEST_F(HostEvents, ALookAtTheQueueWhileTheHostIsServedServesNothing) {
  host_.bringOn = 2;
  host_.lookInside = true;
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(host_.serves, 1);
  EXPECT_EQ(host_.nestedAnswer, 0u);
}

struct WaitCase {
  const char* name;
  std::function<void()> wait;
};

class HostEventsWhileWaiting : public HostEvents, public ::testing::WithParamInterface<WaitCase> {};

// Each wait sleeps no longer than the host asks, so the host's third serve
// brings the message that ends it.
TEST_P(HostEventsWhileWaiting, WaitsServeTheHostUntilItBringsInput) {
  host_.bringOn = 3;
  StartWatchdog();
  GetParam().wait();
  // The message is already queued, so this peek does not serve the host again and the count stays
  // at 3. A wait that stopped serving would be ended by the watchdog, whose message would be found
  // here instead.
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kFromHost);
  EXPECT_EQ(host_.serves, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, HostEventsWhileWaiting,
    ::testing::Values(WaitCase{"WaitMessage", [] { WaitMessage(); }},
                      WaitCase{"MsgWaitForever",
                               [] { MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT); }},
                      WaitCase{"GetMessage",
                               [] {
                                 MSG msg;
                                 GetMessageA(&msg, nullptr, 0, 0);
                                 // GetMessageA takes the message off the queue, unlike the other
                                 // two waits, so it is posted again for the common check to find.
                                 PostThreadMessageA(GetCurrentThreadId(), msg.message, 0, 0);
                               }}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// The host asks to be served again after 5, far less than the caller's 60, so the wait is made of
// several short sleeps. None of them may end the call early, and the host brings nothing that
// could.
TEST_F(HostEvents, ServingTheHostKeepsTheCallersTimeout) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  EXPECT_GE(host_.serves, 2);
}

// The host hears of each new cursor at once, without waiting for a serve.
TEST_F(HostEvents, ANewCursorIsToldToTheHostAndTheSameOneIsNot) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  SetCursor(arrow);
  // The cursor before the test is unknown, so the first call may or may not have counted. Counting
  // starts once the arrow is known to be set.
  host_.cursorChanges = 0;
  SetCursor(arrow);
  EXPECT_EQ(host_.cursorChanges, 0);
  SetCursor(cross);
  EXPECT_EQ(host_.cursorChanges, 1);
  // Taking the cursor away is a change like any other, so the count goes from 1 to 2.
  SetCursor(nullptr);
  EXPECT_EQ(host_.cursorChanges, 2);
  SetCursor(arrow);
  EXPECT_EQ(host_.serves, 0);
}

}  // namespace
