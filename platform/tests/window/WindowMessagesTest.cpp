/*
 * Exercises how window messages travel within and between threads: sends, posts, notifications,
 * timers and the end of windows. Tests address windows of class Worker, whose procedure computes
 * an answer from wParam or records what it was handed. PumpThread supplies a window on a second
 * thread, which stays responsive because that thread runs a message loop. The globals notes and
 * seenNotes carry results out of the procedure, so a test prepares them before a note can arrive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;       // answers wParam + 1
constexpr UINT kAskBack = WM_USER + 2;   // sends kAsk to the window in lParam, answers its answer * 10
constexpr UINT kNote = WM_USER + 3;      // lParam is a std::string* to keep
// Answers 5 through ReplyMessage and then returns 6; a sender on another thread gets 5, because
// the first answer releases it.
constexpr UINT kReplyEarly = WM_USER + 4;
constexpr UINT kInSend = WM_USER + 5;

// Borrowed pointer to the running test's vector; while it is null, Worker still frees and counts a
// note but keeps no text.
std::vector<std::string>* notes = nullptr;
std::atomic<int> seenNotes{0};

LRESULT CALLBACK Worker(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kAsk:
      return static_cast<LRESULT>(wParam + 1);
    case kAskBack:
      // With wParam 4 the inner kAsk answers 5, so this returns 50. If the window in lParam
      // belongs to another thread, the call blocks until that thread serves sent messages.
      return 10 * SendMessageA(HWND(static_cast<uint32_t>(lParam)), kAsk, wParam, 0);
    case kNote: {
      // Takes ownership of the string, so a kNote must carry a heap string that the sender doesn't
      // touch again.
      std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
      if (notes != nullptr) notes->push_back(*text);
      ++seenNotes;
      return 0;
    }
    case kReplyEarly:
      ReplyMessage(5);
      return 6;
    case kInSend:
      return InSendMessage();
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void RegisterWorker() {
  // The static initialiser runs once per process, since registering the same class name twice
  // fails; later tests reuse the result.
  static bool done = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Worker;
    windowClass.lpszClassName = "Worker";
    return RegisterClassA(&windowClass) != 0;
  }();
  ASSERT_TRUE(done);
}

HWND MakeWorker() {
  return CreateWindowExA(0, "Worker", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A thread with a window that pumps messages until WM_QUIT.
struct PumpThread {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND window;
  HANDLE thread;
  unsigned id = 0;

  // The member initialisers have created the event before the thread starts. The new thread writes
  // window before SetEvent, so the test can use it after the wait.
  PumpThread() {
    thread = HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, Run, this, 0, &id)));
    WaitForSingleObject(ready, 5000);
  }
  // WM_QUIT makes GetMessageA return 0 and ends the loop in Run. The wait for the thread comes
  // before the event is closed and the object goes away, because Run works through a pointer to
  // it.
  ~PumpThread() {
    PostThreadMessageA(id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(ready);
  }
  static unsigned Run(void* arg) {
    auto* self = static_cast<PumpThread*>(arg);
    self->window = MakeWorker();
    SetEvent(self->ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(self->window);
    return 0;
  }
};

class WindowMessages : public ::testing::Test {
 protected:
  void SetUp() override { RegisterWorker(); }
};

TEST_F(WindowMessages, SendWithinAThreadIsADirectCall) {
  HWND window = MakeWorker();
  EXPECT_EQ(SendMessageA(window, kAsk, 41, 0), 42);
  EXPECT_FALSE(SendMessageA(window, kInSend, 0, 0));
  DestroyWindow(window);
  EXPECT_EQ(SendMessageA(window, kAsk, 41, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowMessages, SendAcrossThreadsWaitsForTheAnswer) {
  PumpThread other;
  EXPECT_EQ(SendMessageA(other.window, kAsk, 1, 0), 2);
  EXPECT_TRUE(SendMessageA(other.window, kInSend, 0, 0));
  EXPECT_EQ(SendMessageA(other.window, kReplyEarly, 0, 0), 5);
  DWORD owner = GetWindowThreadProcessId(other.window, nullptr);
  EXPECT_EQ(owner, other.id);
}

TEST_F(WindowMessages, NestedSendsAreServedWhileTheSenderWaits) {
  HWND mine = MakeWorker();
  PumpThread other;
  // The other thread sends back to us while we wait for it; we serve that
  // inner send from inside our own SendMessageA.
  EXPECT_EQ(SendMessageA(other.window, kAskBack, 4, static_cast<LPARAM>(mine.raw())), 50);
  DestroyWindow(mine);
}

unsigned AskFromWorker(void* arg) {
  auto* target = static_cast<HWND*>(arg);
  return static_cast<unsigned>(SendMessageA(*target, kAsk, 99, 0));
}

TEST_F(WindowMessages, SendsWaitUntilTheTargetLooksAtItsQueue) {
  HWND mine = MakeWorker();
  unsigned id = 0;
  HANDLE thread = HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, AskFromWorker, &mine, 0, &id)));
  // Not served while we are busy elsewhere...
  EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);
  // ...but as soon as we wait for messages.
  HANDLE handles[] = {thread};
  // A wake for messages returns the handle count past WAIT_OBJECT_0, here 0 + 1; WAIT_OBJECT_0
  // alone would mean that the thread had ended.
  DWORD woke = MsgWaitForMultipleObjects(1, handles, FALSE, 5000, QS_SENDMESSAGE);
  EXPECT_EQ(woke, WAIT_OBJECT_0 + 1);
  MSG msg;
  // PeekMessageA runs Worker for the pending send inside the call, yet returns FALSE because a
  // sent message is not handed to the caller.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 100u);
  CloseHandle(thread);
  DestroyWindow(mine);
}

struct Poster {
  HWND target;
  int count;
};

// Ownership of each string goes to Worker with its message. WM_CLOSE is posted last, so it marks
// the end of the notes.
unsigned PostNotes(void* arg) {
  auto* poster = static_cast<Poster*>(arg);
  for (int i = 0; i < poster->count; ++i) {
    PostMessageA(poster->target, kNote, 0, reinterpret_cast<LPARAM>(new std::string(std::to_string(i))));
  }
  PostMessageA(poster->target, WM_CLOSE, 0, 0);
  return 0;
}

TEST_F(WindowMessages, WorkersPostPointersThatArriveInOrderBeforeQuit) {
  std::vector<std::string> received;
  notes = &received;
  HWND mine = MakeWorker();
  Poster poster{mine, 50};
  unsigned id = 0;
  HANDLE thread = HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, PostNotes, &poster, 0, &id)));
  MSG msg;
  // DefWindowProcA answers WM_CLOSE by destroying the window, which makes IsWindow false and ends
  // this loop with the quit still pending.
  while (IsWindow(mine) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CLOSE) PostQuitMessage(3);
    DispatchMessageA(&msg);
  }
  // The quit request comes after what was already posted.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_EQ(msg.wParam, 3u);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  ASSERT_EQ(received.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(received[i], std::to_string(i));
  notes = nullptr;
}

TEST_F(WindowMessages, NotifySendsDoNotWait) {
  PumpThread other;
  seenNotes = 0;
  EXPECT_TRUE(SendNotifyMessageA(other.window, kNote, 0, reinterpret_cast<LPARAM>(new std::string("x"))));
  // Sent messages are served in order, so the answer to this later send shows that the note before
  // it has been handled.
  EXPECT_EQ(SendMessageA(other.window, kAsk, 0, 0), 1);
  EXPECT_EQ(seenNotes, 1);
}

TEST_F(WindowMessages, WindowFiltersAndPostToDeadWindows) {
  HWND a = MakeWorker();
  HWND b = MakeWorker();
  PostMessageA(a, kAsk, 1, 0);
  PostMessageA(b, kAsk, 2, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_EQ(DispatchMessageA(&msg), 2);
  DestroyWindow(a);
  DestroyWindow(b);
  EXPECT_FALSE(PostMessageA(a, kAsk, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowMessages, RegisteredMessagesShareANumberPerName) {
  UINT first = RegisterWindowMessageA("CorvaneHandOver");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("corvanehandover"), first);
  EXPECT_NE(RegisterWindowMessageA("SomethingElse"), first);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

std::vector<UINT_PTR> timerCalls;
// Given to SetTimer as its callback, so DispatchMessageA calls it directly instead of Worker.
void CALLBACK CountTimer(HWND, UINT, UINT_PTR id, DWORD) { timerCalls.push_back(id); }

TEST_F(WindowMessages, WindowTimersGoWithTheirWindow) {
  HWND window = MakeWorker();
  timerCalls.clear();
  EXPECT_EQ(SetTimer(window, 7, 10, CountTimer), 7u);
  MSG msg;
  while (timerCalls.empty() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    EXPECT_EQ(msg.hwnd, window);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(timerCalls, (std::vector<UINT_PTR>{7}));
  DestroyWindow(window);
  // Three periods of the 10 ms timer pass, long enough for a surviving timer to show up in the
  // peek.
  Sleep(30);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(SetTimer(window, 7, 10, nullptr), 0u);
}

struct WindowEndsWithThread {
  HWND window;
};

unsigned MakeWindowAndLeave(void* arg) {
  static_cast<WindowEndsWithThread*>(arg)->window = MakeWorker();
  return 0;
}

TEST_F(WindowMessages, WindowsOfAnEndedThreadAreGone) {
  WindowEndsWithThread made{};
  unsigned id = 0;
  HANDLE thread = HANDLE(static_cast<uint32_t>(_beginthreadex(nullptr, 0, MakeWindowAndLeave, &made, 0, &id)));
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_FALSE(IsWindow(made.window));
  EXPECT_EQ(SendMessageA(made.window, kAsk, 0, 0), 0);
}

}  // namespace
