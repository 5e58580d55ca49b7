/*
 * Checks the message queue of a thread without windows: posting, filtered peeking, quit requests,
 * waits for objects or input, and thread timers. Most tests drain the calling thread's queue, post
 * to it or start a helper thread that does, and compare what comes out and in which order. All
 * tests on the main thread share one queue, so a message left behind would reach the next test.
 * Helper threads get their data through a struct on the test's stack, so the test waits for the
 * thread before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace {

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kThird = WM_APP + 3;

HANDLE StartThread(ThreadStartRoutine routine, void* arg, unsigned* id) {
  return HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, routine, arg, 0, id)));
}

// Empties the calling thread's queue so every test starts clean.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

struct Receiver {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<UINT> messages;
  std::vector<std::string> texts;
  // Stays -1 unless the loop ends, so a thread that never saw the quit differs from one that quit
  // with 0.
  int quitCode = -1;
};

// Makes its queue, says so, then collects messages until WM_QUIT.
unsigned ReceiveUntilQuit(void* arg) {
  auto* receiver = static_cast<Receiver*>(arg);
  MSG msg;
  // The peek comes before the event is set, because the other thread posts by id as soon as it
  // sees the event.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(receiver->ready);
  BOOL result;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error. Testing for more than 0 ends the loop on
  // both, where a plain truth test would spin on -1.
  while ((result = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    receiver->messages.push_back(msg.message);
    // The poster gave up the string with the message, so the receiver deletes it. An lParam of 0
    // gives an empty pointer and adds no text.
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(msg.lParam));
    if (text) receiver->texts.push_back(*text);
  }
  receiver->quitCode = static_cast<int>(msg.wParam);
  return result == 0 ? 0 : 1;
}

// Each posted string belongs to the receiving thread from then on. The quit is posted like any
// other message here, with the exit code 7 in wParam.
TEST(ThreadMessages, CrossThreadPostingCarriesPointersAndQuitComesLast) {
  Receiver receiver;
  unsigned id = 0;
  HANDLE thread = StartThread(ReceiveUntilQuit, &receiver, &id);
  ASSERT_EQ(WaitForSingleObject(receiver.ready, 2000), WAIT_OBJECT_0);
  EXPECT_TRUE(PostThreadMessageA(id, kFirst, 0, reinterpret_cast<LPARAM>(new std::string("one"))));
  EXPECT_TRUE(PostThreadMessageA(id, kSecond, 0, reinterpret_cast<LPARAM>(new std::string("two"))));
  EXPECT_TRUE(PostThreadMessageA(id, WM_QUIT, 7, 0));
  // The thread fills the receiver without a lock, so its fields are read only after it has ended.
  ASSERT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(receiver.messages, (std::vector<UINT>{kFirst, kSecond}));
  EXPECT_EQ(receiver.texts, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(receiver.quitCode, 7);
  EXPECT_FALSE(PostThreadMessageA(id, kFirst, 0, 0)) << "the thread and its queue are gone";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  CloseHandle(thread);
  CloseHandle(receiver.ready);
}

// A quit request is not a place in the queue: WM_QUIT is made up once no posted message is left.
// The second message is posted after the request and still comes out before it.
TEST(ThreadMessages, PostQuitMessageWaitsForEarlierMessages) {
  Drain();
  DWORD self = GetCurrentThreadId();
  PostThreadMessageA(self, kFirst, 1, 0);
  PostQuitMessage(3);
  PostThreadMessageA(self, kSecond, 2, 0);
  MSG msg;
  std::vector<UINT> order;
  BOOL result;
  while ((result = GetMessageA(&msg, nullptr, 0, 0)) > 0) order.push_back(msg.message);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(order, (std::vector<UINT>{kFirst, kSecond}));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "one quit request, one WM_QUIT";
}

TEST(ThreadMessages, PeekFiltersAndNoRemove) {
  Drain();
  DWORD self = GetCurrentThreadId();
  // The queue holds first, third, second, in that order. Each message carries its own number in
  // wParam, so a mix-up of number and payload would be seen.
  for (UINT message : {kFirst, kThird, kSecond}) PostThreadMessageA(self, message, message, 0);
  struct Case {
    UINT first, last, flags;
    BOOL found;
    UINT message;
  };
  // The rows build on each other, so their order matters. The second row removes kSecond, which is
  // why the third finds nothing. The seventh removes kFirst, leaving only kThird, which lies above
  // WM_APP - 1 and so is missed by the eighth row and taken by the ninth.
  const Case cases[] = {
      {kSecond, kSecond, PM_NOREMOVE, TRUE, kSecond},  // skips earlier messages outside the range
      {kSecond, kSecond, PM_REMOVE | PM_NOYIELD, TRUE, kSecond},
      {kSecond, kSecond, PM_REMOVE, FALSE, 0},
      {WM_APP, 0xFFFF, PM_NOREMOVE, TRUE, kThird},
      {0, 0, PM_NOREMOVE, TRUE, kFirst},  // no range: the oldest
      {0, 0, PM_REMOVE, TRUE, kFirst},
      {WM_USER, WM_APP - 1, PM_REMOVE, FALSE, 0},
      {0, 0, PM_REMOVE, TRUE, kThird},
      {0, 0, PM_REMOVE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " flags " << c.flags);
    MSG msg{};
    EXPECT_EQ(PeekMessageA(&msg, nullptr, c.first, c.last, c.flags), c.found);
    if (c.found) {
      EXPECT_EQ(msg.message, c.message);
      EXPECT_EQ(msg.wParam, c.message);
      EXPECT_EQ(msg.hwnd, nullptr);
    }
  }
}

// Thread messages carry no window. A filter for a given window passes them over, while the special
// value -1 selects just them.
TEST(ThreadMessages, WindowFilterOfMinusOneTakesThreadMessages) {
  Drain();
  PostThreadMessageA(GetCurrentThreadId(), kFirst, 0, 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, HWND(0x1234u), 0, 0, PM_NOREMOVE)) << "not a message of that window";
  EXPECT_TRUE(PeekMessageA(&msg, HWND_THREAD_MESSAGES_ONLY, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kFirst);
}

TEST(ThreadMessages, MessageTimeIsThatOfTheLastRetrievedMessage) {
  Drain();
  DWORD before = GetTickCount();
  PostThreadMessageA(GetCurrentThreadId(), kFirst, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), msg.time);
  EXPECT_GE(msg.time - before, 0u);
  // Unsigned subtraction gives the elapsed time even when the tick count wraps: from 0xFFFFFFF0 to
  // 0x10 is 32.
  EXPECT_LE(msg.time - before, 1000u);
  EXPECT_EQ(GetMessagePos(), MAKELONG(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y)));
}

// The thread has made no queue call before it posts, so the post itself has to set up the queue.
// The exit code tells the failures apart: 1 for a refused post, 2 for a missing or wrong message.
TEST(ThreadMessages, AThreadCanPostToItselfBeforeLookingAtItsQueue) {
  unsigned id = 0;
  HANDLE thread = StartThread(
      [](void*) -> unsigned {
        if (!PostThreadMessageA(GetCurrentThreadId(), kThird, 5, 0)) return 1;
        MSG msg;
        return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == kThird && msg.wParam == 5 ? 0 : 2;
      },
      nullptr, &id);
  ASSERT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
  // Starts at a value the thread never returns, so a failed query is not taken for success.
  DWORD code = 9;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(thread);
}

TEST(ThreadMessages, BadArguments) {
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, kFirst, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(MsgWait, WakesForAnObjectOrForInput) {
  Drain();
  // Auto-reset: the wait that succeeds on the event also clears it, so the later waits can only be
  // ended by input.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);

  struct Poster {
    DWORD target;
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  } poster{GetCurrentThreadId()};
  unsigned id = 0;
  HANDLE thread = StartThread(
      [](void* arg) -> unsigned {
        auto* p = static_cast<Poster*>(arg);
        WaitForSingleObject(p->go, 2000);
        // The pause gives the main thread time to be asleep in its wait, so that the post has to
        // wake it.
        Sleep(20);
        return PostThreadMessageA(p->target, kFirst, 0, 0);
      },
      &poster, &id);
  SetEvent(poster.go);
  // Input is reported as the index just past the handles: with one handle that is WAIT_OBJECT_0 +
  // 1, and with none it is WAIT_OBJECT_0.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 2000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1)
      << "new until the thread looks at its queue";
  MSG msg;
  // Even a peek that removes nothing marks the message as seen, and a plain wait ends only for
  // input not yet seen.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_POSTMESSAGE), WAIT_TIMEOUT)
      << "the message is no longer new, though still there";
  // With this flag, input that was already seen ends the wait too, so it returns at once for the
  // message left in the queue.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_TIMER), WAIT_TIMEOUT) << "outside the wake mask";
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kFirst);
  WaitForSingleObject(thread, 2000);
  CloseHandle(thread);
  CloseHandle(poster.go);
  CloseHandle(event);
}

TEST(MsgWait, WaitMessageReturnsForANewMessage) {
  Drain();
  struct Poster {
    DWORD target;
  } poster{GetCurrentThreadId()};
  unsigned id = 0;
  HANDLE thread = StartThread(
      [](void* arg) -> unsigned {
        Sleep(20);
        return PostThreadMessageA(static_cast<Poster*>(arg)->target, kSecond, 0, 0);
      },
      &poster, &id);
  EXPECT_TRUE(WaitMessage());
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kSecond);
  WaitForSingleObject(thread, 2000);
  CloseHandle(thread);
}

std::atomic<int> procCalls;
UINT_PTR procTimerSeen;
void CALLBACK CountTicks(HWND window, UINT message, UINT_PTR id, DWORD) {
  // Counts only calls that look like a thread timer's tick; any other call still leaves its id
  // behind.
  if (window == nullptr && message == WM_TIMER) ++procCalls;
  procTimerSeen = id;
}

TEST(ThreadTimers, DeliverWmTimerRepeatedlyUntilKilled) {
  Drain();
  // Without a window the id passed in is not used for a new timer; the one returned must be kept
  // for KillTimer.
  UINT_PTR timer = SetTimer(nullptr, 0, 15, nullptr);
  ASSERT_NE(timer, 0u);
  DWORD start = GetTickCount();
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, timer);
    EXPECT_EQ(msg.hwnd, nullptr);
  }
  // Three periods of 15 ms make 45; the limit of 40 leaves room for the coarse tick count.
  EXPECT_GE(GetTickCount() - start, 40u);
  EXPECT_TRUE(KillTimer(nullptr, timer));
  EXPECT_FALSE(KillTimer(nullptr, timer));
  // The wait lasts more than two periods, so a timer that was still alive would end it.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_TIMER), WAIT_TIMEOUT);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST(ThreadTimers, ProcedureRunsThroughDispatchAndResettingKeepsTheId) {
  Drain();
  procCalls = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, CountTicks);
  EXPECT_EQ(SetTimer(nullptr, timer, 10, CountTicks), timer) << "the id of a thread timer resets it";
  // A peek does not wait for the timer to come due, so this wait has to come first.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_TIMER), WAIT_OBJECT_0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&CountTicks));
  DispatchMessageA(&msg);
  EXPECT_EQ(procCalls, 1);
  EXPECT_EQ(procTimerSeen, timer);
  KillTimer(nullptr, timer);
  // The same message is sent through again after the kill. Its lParam still holds the procedure,
  // so dispatch must check that the timer exists before calling it.
  DispatchMessageA(&msg);
  EXPECT_EQ(procCalls, 1) << "a message of a killed timer calls nothing";
}

// A timer for a window needs someone who knows which thread owns that window. No hooks are
// installed here, so the call fails with 0 and sets the error.
TEST(ThreadTimers, WindowTimersNeedTheWindowManager) {
  EXPECT_EQ(SetTimer(HWND(0x4321u), 1, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
