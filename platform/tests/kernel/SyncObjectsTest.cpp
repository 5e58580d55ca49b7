/*
 * Checks threads, events, mutexes, critical sections, interlocked operations and the last error,
 * within one process. Worker threads mostly report through their exit code: the test waits for the
 * handle, then reads the code and compares it. Routines passed to a thread are plain functions or
 * lambdas without captures, so what they share with the test travels as the thread argument or in
 * static variables. Waits that should succeed mostly have a time limit, so that a failure ends the
 * test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/kernel.h"

namespace {

// Turns the argument into the exit code, so a test can choose the value it expects to read back.
unsigned ReturnArgument(void* arg) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(arg)); }

// _beginthreadex answers an integer, 0 on failure. Wrapping it in a HANDLE lets the tests wait on
// it and close it, which remains the caller's duty.
HANDLE StartThread(ThreadStartRoutine routine, void* arg, unsigned* id = nullptr) {
  return HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, routine, arg, 0, id)));
}

TEST(Threads, HandleIsSignalledOnExitWithItsExitCode) {
  unsigned id = 0;
  HANDLE thread = StartThread(ReturnArgument, reinterpret_cast<void*>(uintptr_t{42}), &id);
  ASSERT_TRUE(thread);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  ASSERT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "a thread handle stays signalled";
  EXPECT_TRUE(CloseHandle(thread));
  // The handle is no longer valid after the first close, so a second one must fail with an error.
  EXPECT_FALSE(CloseHandle(thread));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Threads, RunningThreadIsStillActiveAndKeepsItsPriority) {
  // The thread is parked on this unset event, so it is certain to be running while its exit code
  // and priority are examined.
  HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = StartThread(
      [](void* arg) -> unsigned {
        WaitForSingleObject(HANDLE(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg))), INFINITE);
        // Reached after the gate opens; until then the exit code reads STILL_ACTIVE.
        return 0;
      },
      reinterpret_cast<void*>(uintptr_t{gate.raw()}));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The thread waits without a time limit, so this is what lets it end. Both handles are closed
  // after it has finished, since it still uses the gate until then.
  SetEvent(gate);
  EXPECT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(gate);
}

TEST(Threads, BadStartsAndHandlesFail) {
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(_beginthreadex(nullptr, 0, ReturnArgument, nullptr, 4, nullptr), 0u);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  // The handle is valid but names an event, and the thread calls must notice the wrong kind.
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(GetThreadPriority(event), THREAD_PRIORITY_ERROR_RETURN);
  CloseHandle(event);
}

TEST(Events, ResetSemantics) {
  struct Case {
    BOOL manualReset;
    DWORD secondWait;
  };
  // Both events start set. The first wait uses up the auto-reset one, so its second wait times
  // out, while the manual one stays set until ResetEvent.
  for (Case c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
    SCOPED_TRACE(c.manualReset ? "manual" : "auto");
    HANDLE event = CreateEventA(nullptr, c.manualReset, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
  }
}

TEST(Events, AutoResetWakesOneWaiterPerSet) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // Static because the lambda may not capture, and set to 0 separately so that a repeated run in
  // the same process starts afresh.
  static std::atomic<int> woken;
  woken = 0;
  auto waiter = [](void* arg) -> unsigned {
    if (WaitForSingleObject(HANDLE(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg))), 3000) == WAIT_OBJECT_0)
      ++woken;
    return 0;
  };
  void* arg = reinterpret_cast<void*>(uintptr_t{event.raw()});
  HANDLE threads[2] = {StartThread(waiter, arg), StartThread(waiter, arg)};
  SetEvent(event);
  // Waits up to about 2 seconds for the first waiter to wake. The pause after it gives a second
  // thread time to show itself if one SetEvent had released both.
  for (int i = 0; i < 1000 && woken < 1; ++i) Sleep(2);
  Sleep(30);
  EXPECT_EQ(woken, 1);
  SetEvent(event);
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 3000), WAIT_OBJECT_0);
  EXPECT_EQ(woken, 2);
  // The second waiter used up the second set, so nothing is left for this wait.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(event);
}

TEST(Waits, TimeOutsAndWaitAnyOrder) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[2] = {a, b};
  DWORD start = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(a, 50), WAIT_TIMEOUT);
  // Allows 5 ms for rounding between the wait and the tick counter. The unsigned difference stays
  // right even if the counter wraps between the two readings.
  EXPECT_GE(GetTickCount() - start, 45u);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(b);
  // The answer is the base value plus the index of the signalled handle, here 1 for b.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "the lowest index wins";
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  CloseHandle(a);
  CloseHandle(b);
}

TEST(Waits, WaitAllTakesAllOrNothing) {
  HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE unset = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE pair[2] = {autoEvent, unset};
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 0), WAIT_TIMEOUT);
  // The wait-all has to find both objects ready before it takes either. Had it taken the
  // auto-reset event first, this wait would time out.
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0) << "a failed wait-all must not consume the event";
  CloseHandle(autoEvent);
  CloseHandle(unset);
}

TEST(Waits, BadArgumentsFail) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // One handle repeated: enough entries to go over the limit by one, and the first two also serve
  // the duplicate checks below.
  std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, event);
  struct Case {
    DWORD count;
    const HANDLE* handles;
    DWORD error;
  };
  // A number that isn't an open handle, so the arguments are well formed and the failure must come
  // from the handle lookup.
  HANDLE bogus(0x12345678u);
  for (Case c : {Case{0, &event, ERROR_INVALID_PARAMETER}, Case{2, nullptr, ERROR_INVALID_PARAMETER},
                 Case{MAXIMUM_WAIT_OBJECTS + 1, tooMany.data(), ERROR_INVALID_PARAMETER},
                 Case{1, &bogus, ERROR_INVALID_HANDLE}}) {
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(WaitForMultipleObjects(2, tooMany.data(), FALSE, 0), WAIT_OBJECT_0) << "any of one object twice is fine";
  EXPECT_EQ(WaitForMultipleObjects(2, tooMany.data(), TRUE, 0), WAIT_FAILED) << "all of one object twice is not";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(event);
}

TEST(Mutexes, RecursiveOwnershipAndRelease) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_TRUE(mutex);
  // The mutex was created owned, so this wait makes the depth 2. That is why two releases succeed
  // below and the third fails.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  static HANDLE shared;
  shared = mutex;
  auto tryTake = [](void*) -> unsigned { return WaitForSingleObject(shared, 0); };
  // The error is read inside the worker because the last error belongs to the thread that made the
  // call.
  auto tryRelease = [](void*) -> unsigned { return ReleaseMutex(shared) ? 1u : GetLastError(); };
  // Both attempts come from a thread that doesn't own the mutex, and neither may change its depth:
  // the two releases after the loop still succeed.
  for (auto [routine, expected] : {std::pair<ThreadStartRoutine, DWORD>{tryTake, WAIT_TIMEOUT},
                                   std::pair<ThreadStartRoutine, DWORD>{tryRelease, ERROR_NOT_OWNER}}) {
    HANDLE thread = StartThread(routine, nullptr);
    WaitForSingleObject(thread, 2000);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, expected);
    CloseHandle(thread);
  }
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  // The mutex is free now, so the same routine takes it and ends without a release, which sets up
  // the abandonment below.
  HANDLE thread = StartThread(tryTake, nullptr);
  WaitForSingleObject(thread, 2000);
  // Starts at 1 because the expected WAIT_OBJECT_0 is 0, which an exit code that was not written
  // could otherwise imitate.
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED) << "that thread ended while owning it";
  // An abandoned wait still grants ownership, so it has to be released like any other.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "abandonment is reported once";
  ReleaseMutex(mutex);
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(Mutexes, AbandonedInWaitAllReportsItsIndex) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  static HANDLE shared;
  shared = mutex;
  HANDLE thread = StartThread([](void*) -> unsigned { return WaitForSingleObject(shared, 0); }, nullptr);
  WaitForSingleObject(thread, 2000);
  HANDLE pair[2] = {event, mutex};
  // The event at index 0 is simply set; the mutex at index 1 was left behind by the ended thread,
  // so the answer is WAIT_ABANDONED_0 + 1.
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 0), WAIT_ABANDONED_0 + 1);
  ReleaseMutex(mutex);
  CloseHandle(thread);
  CloseHandle(mutex);
  CloseHandle(event);
}

TEST(CriticalSections, RecursiveAndExclusive) {
  static CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  EXPECT_EQ(section.RecursionCount, 2);
  // The owner may enter again, but another thread is refused at once, and its FALSE comes back as
  // exit code 0.
  HANDLE thread = StartThread([](void*) -> unsigned { return TryEnterCriticalSection(&section); }, nullptr);
  WaitForSingleObject(thread, 2000);
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(thread);
  // Two enters need two leaves before the owner is cleared.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  EXPECT_EQ(section.OwningThread, 0u);
  LeaveCriticalSection(&section);
  EXPECT_EQ(section.RecursionCount, 0) << "leaving once too often changes nothing";
  DeleteCriticalSection(&section);
}

TEST(Interlocked, AnswersNewOrPreviousValues) {
  LONG value = 5;
  // Increment and decrement answer the new value, the exchanges the previous one. The value goes
  // 5, 6, 5, 9, 12, then stays 12 because 7 doesn't match, and becomes 1 when 12 does.
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12) << "no match leaves the value";
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
  int a = 0, b = 0;
  void* pointer = &a;
  // The pointer matches &a, so it becomes &b and the old value is returned; the next exchange then
  // finds &b.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
  EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
}

TEST(Interlocked, CountsFromManyThreads) {
  static LONG counter;
  counter = 0;
  auto add = [](void*) -> unsigned {
    for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
    return 0;
  };
  HANDLE threads[4];
  for (HANDLE& t : threads) t = StartThread(add, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 10000), WAIT_OBJECT_0);
  // Four threads add 10000 each. Increments that were not atomic could overwrite one another and
  // leave less than 40000.
  EXPECT_EQ(counter, 40000);
  for (HANDLE t : threads) CloseHandle(t);
}

TEST(LastError, IsPerThread) {
  // This must last to the end of the test, so the successful thread and wait calls in between may
  // not alter it either.
  SetLastError(1234);
  HANDLE thread = StartThread(
      [](void*) -> unsigned {
        // Read before anything else in the new thread, which must start with 0 and not inherit
        // 1234.
        unsigned seen = GetLastError();
        SetLastError(99);
        return seen;
      },
      nullptr);
  WaitForSingleObject(thread, 2000);
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(GetLastError(), 1234u);
  CloseHandle(thread);
}

}  // namespace
