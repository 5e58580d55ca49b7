/*
 * Starts real UIThread objects, posts messages to them and waits for the outcome through WaitFor.
 * RecordingThread runs the normal Run and notes its messages and exit code; AcceleratorThread
 * replaces Run to call MessagePump with a window and an accelerator table. A test waits for
 * IsRunning, or for the window, before it posts, because the queue has to exist by then. It also
 * waits for the thread to end before returning, as the thread object is a local of the test.
 */
#include "framework/core/threads/UIThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "framework/core/tests/helpers/WaitFor.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

constexpr UINT kWork = WM_USER + 7;

class RecordingThread : public UIThread {
 public:
  // Set before Start, since the thread reads it without a lock.
  int initAnswer = 1;
  std::atomic<bool> exited{false};
  std::atomic<bool> finished{false};
  // Starts at a value that no test expects, so a result that was never stored shows up.
  std::atomic<int> code{12345};
  // While closed, the first work message holds the loop so the test can queue more behind it.
  std::atomic<bool> gateOpen{true};

  std::vector<UINT> Messages() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_messages;
  }

 protected:
  unsigned Run() override {
    // The cast turns the unsigned result back into -1 when InitInstance fails. The code is stored
    // before finished is set, so whoever sees finished reads the final code.
    code = static_cast<int>(UIThread::Run());
    finished = true;
    return static_cast<unsigned>(code.load());
  }
  int InitInstance() override { return initAnswer; }
  int ExitInstance() override {
    exited = true;
    return 1;
  }
  int OnThreadMessage(UINT message, WPARAM wParam, LPARAM) override {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_messages.push_back(message);
    }
    // Only the work message with wParam 1 waits at the gate. It is recorded first and the lock is
    // released, so Messages can still be called meanwhile.
    if (message == kWork && wParam == 1) {
      WaitFor([this] { return gateOpen.load(); });
    }
    return 0;
  }

 private:
  std::mutex m_lock;
  std::vector<UINT> m_messages;
};

TEST(UIThreadTest, InitInstanceFailureEndsAtOnceWithoutExitInstance) {
  RecordingThread thread;
  thread.initAnswer = 0;
  // Start answers 0 because the thread itself was created; the failed InitInstance shows only in
  // the exit code.
  ASSERT_EQ(thread.Start(), 0);
  // IsRunning is also false before the thread has set its flag; finished rules that moment out.
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  EXPECT_EQ(thread.code, -1);
  EXPECT_FALSE(thread.exited);
}

TEST(UIThreadTest, CloseEndsTheLoopAfterTheMessagesAlreadyQueued) {
  RecordingThread thread;
  thread.gateOpen = false;
  ASSERT_EQ(thread.Start(), 0);
  // The running flag is set after InitThread has made the queue, so a post from here on finds one.
  ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWork, 1, 0));
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), WM_CLOSE, 0, 0));
  // Queued behind WM_CLOSE while the gate is shut. The pump answers WM_CLOSE by posting WM_QUIT,
  // which lands behind this message, hence the order kWork, WM_CLOSE, kWork, WM_QUIT.
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWork, 2, 0));
  thread.gateOpen = true;
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  EXPECT_EQ(thread.Messages(), (std::vector<UINT>{kWork, WM_CLOSE, kWork, WM_QUIT}));
  EXPECT_EQ(thread.code, 0);
  EXPECT_TRUE(thread.exited);
}

TEST(UIThreadTest, QuitCodeBecomesTheExitCode) {
  RecordingThread thread;
  ASSERT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  // This only sets a flag that the pump does not look at; the WM_QUIT below ends the loop, and its
  // wParam 7 becomes the code.
  thread.RequestStop();
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 7, 0));
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  EXPECT_EQ(thread.code, 7);
  EXPECT_TRUE(thread.exited);
  EXPECT_TRUE(thread.IsStopRequested());
}

// Serves its queue with an accelerator table and a window of its own, made
// on its thread, that logs what reaches it.
class AcceleratorThread : public UIThread {
 public:
  static constexpr WORD kF1Command = 100;
  static constexpr WORD kCharCommand = 101;
  std::atomic<HWND> window{HWND()};
  std::atomic<bool> markerSeen{false};

  static std::vector<std::pair<UINT, WPARAM>> Log() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_log;
  }

 protected:
  unsigned Run() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "UIThreadTestTarget";
    RegisterClassA(&windowClass);
    HWND target = CreateWindowExA(0, "UIThreadTestTarget", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    // F1 is matched as a virtual key on WM_KEYDOWN, 'b' as a character on WM_CHAR.
    ACCEL rows[] = {{FVIRTKEY, VK_F1, kF1Command}, {0, 'b', kCharCommand}};
    HACCEL table = CreateAcceleratorTableA(rows, 2);
    // Stored once both the window and the table exist, as the test starts posting keys when it
    // sees the handle.
    window = target;
    // Called straight from this Run, so InitInstance and ExitInstance take no part.
    const int code = MessagePump(target, table);
    DestroyAcceleratorTable(table);
    DestroyWindow(target);
    return static_cast<unsigned>(code);
  }
  int OnThreadMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kWork) {
      markerSeen = true;
    }
    return 0;
  }

 private:
  // A window procedure has no object to work on, so the log and its lock are static.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_KEYDOWN || message == WM_CHAR) {
      std::lock_guard<std::mutex> hold(s_lock);
      s_log.emplace_back(message, wParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  static inline std::mutex s_lock;
  static inline std::vector<std::pair<UINT, WPARAM>> s_log;
};

TEST(UIThreadTest, AcceleratorsTakeTheirKeysAndOtherKeysAreTranslated) {
  AcceleratorThread thread;
  ASSERT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return thread.window.load() != HWND(); }));
  const HWND window = thread.window;
  ASSERT_TRUE(PostMessageA(window, WM_KEYDOWN, VK_F1, 0));
  ASSERT_TRUE(PostMessageA(window, WM_KEYDOWN, 'B', 0));
  ASSERT_TRUE(PostMessageA(window, WM_KEYDOWN, VK_F4, 0));
  // Queued after the three keys, so the log is read only once the pump has got past them.
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWork, 0, 0));
  ASSERT_TRUE(WaitFor([&] { return thread.markerSeen.load(); }));
  // F1 becomes its command alone; B reaches the window and its translated
  // character is the second accelerator; F4 has no character.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_COMMAND, MAKEWPARAM(AcceleratorThread::kF1Command, 1)},
      {WM_KEYDOWN, 'B'},
      {WM_COMMAND, MAKEWPARAM(AcceleratorThread::kCharCommand, 1)},
      {WM_KEYDOWN, VK_F4},
  };
  EXPECT_EQ(AcceleratorThread::Log(), expected);
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0));
  ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning() && !thread.GetThreadHandle(); }));
}

}  // namespace
