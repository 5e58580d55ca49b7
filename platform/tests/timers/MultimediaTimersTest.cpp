/*
 * Checks the multimedia timers with real waiting times. Each test passes a counter as the user
 * value; the callback fills it on the timer thread and signals an event on which the test thread
 * waits. The counter lives on the test's stack, so its timer must have fired or been killed before
 * the test ends.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel.h"
#include "platform/timers.h"

namespace {

// The fields are atomic because the timer thread writes them while the test reads.
struct Counter {
  std::atomic<int> calls{0};
  std::atomic<UINT> lastId{0};
  std::atomic<DWORD> threadId{0};
  // An auto-reset event: each successful wait uses up one signal.
  HANDLE fired = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ~Counter() { CloseHandle(fired); }
};

void CALLBACK Count(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* counter = reinterpret_cast<Counter*>(user);
  counter->lastId = id;
  counter->threadId = GetCurrentThreadId();
  ++counter->calls;
  // Signalled last, so a woken test finds the id, thread and count already stored.
  SetEvent(counter->fired);
}

TEST(MultimediaTimers, OneShotFiresExactlyOnceOnTheTimerThread) {
  Counter counter;
  DWORD start = timeGetTime();
  UINT id = timeSetEvent(20, 1, Count, reinterpret_cast<DWORD_PTR>(&counter), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(WaitForSingleObject(counter.fired, 2000), WAIT_OBJECT_0);
  // One millisecond of slack allows for the clock's rounding.
  EXPECT_GE(timeGetTime() - start, 19u);
  EXPECT_EQ(counter.lastId, id);
  EXPECT_NE(counter.threadId, GetCurrentThreadId());
  // Three times the delay, long enough for a wrong second call to show.
  Sleep(60);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM) << "a fired one-shot timer is gone";
}

TEST(MultimediaTimers, PeriodicFiresRepeatedlyUntilKilled) {
  Counter counter;
  UINT id = timeSetEvent(10, 1, Count, reinterpret_cast<DWORD_PTR>(&counter), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(WaitForSingleObject(counter.fired, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  // Read after the kill, so a call that ran during it is still counted.
  int calls = counter.calls;
  EXPECT_GE(calls, 3);
  Sleep(40);
  EXPECT_EQ(counter.calls, calls) << "no call after the kill answered";
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimers, KillingAnUnfiredOneShotCancelsIt) {
  Counter counter;
  UINT id = timeSetEvent(50, 1, Count, reinterpret_cast<DWORD_PTR>(&counter), TIME_ONESHOT);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(WaitForSingleObject(counter.fired, 100), WAIT_TIMEOUT);
  EXPECT_EQ(counter.calls, 0);
}

TEST(MultimediaTimers, BadRequestsAndCapabilities) {
  Counter counter;
  struct Case {
    UINT delay;
    LPTIMECALLBACK callback;
    UINT flags;
  };
  // In turn: a zero delay, no callback and a flag that is not accepted. Each must answer id 0.
  for (Case c : {Case{0, Count, TIME_ONESHOT}, Case{10, nullptr, TIME_ONESHOT}, Case{10, Count, 0x10}}) {
    EXPECT_EQ(timeSetEvent(c.delay, 1, c.callback, reinterpret_cast<DWORD_PTR>(&counter), c.flags), 0u);
  }
  TIMECAPS caps{};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_GE(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, caps.wPeriodMin);
  // Four bytes can't hold the structure's two 32-bit fields.
  EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);
  EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}

}  // namespace
