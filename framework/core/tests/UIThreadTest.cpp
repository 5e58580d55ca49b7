/*
 * Checks how a UIThread starts, handles its queue and ends, by running a subclass that records
 * what reaches its hooks. The test thread posts messages and waits, while the recorder's atomics
 * and locked list carry the results back across threads.
 */
#include "framework/core/UIThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "framework/core/tests/WaitFor.h"

namespace {

constexpr UINT kWmClose = 0x0010;
constexpr UINT kWork = WM_USER + 7;

class RecordingThread : public UIThread {
 public:
  int initAnswer = 1;
  std::atomic<bool> exited{false};
  std::atomic<bool> finished{false};
  // A start value that no test expects, so an exit code that was never stored shows up as a
  // failure.
  std::atomic<int> code{12345};
  // While closed, the first work message holds the loop so the test can queue more behind it.
  std::atomic<bool> gateOpen{true};

  std::vector<UINT> Messages() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_messages;
  }

 protected:
  unsigned Run() override {
    code = static_cast<int>(UIThread::Run());
    // Set after code, so a test that sees finished can rely on the exit code being there.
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
      // The lock ends with this block, before the wait on the gate, so Messages() is not blocked
      // while the loop is held.
      std::lock_guard<std::mutex> hold(m_lock);
      m_messages.push_back(message);
    }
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
  ASSERT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  EXPECT_EQ(thread.code, -1);
  EXPECT_FALSE(thread.exited);
}

TEST(UIThreadTest, CloseEndsTheLoopAfterTheMessagesAlreadyQueued) {
  RecordingThread thread;
  thread.gateOpen = false;
  ASSERT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWork, 1, 0));
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWmClose, 0, 0));
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), kWork, 2, 0));
  thread.gateOpen = true;
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  // Work 2 was queued behind the close and still arrives; WM_QUIT comes last and passes through
  // OnThreadMessage too.
  EXPECT_EQ(thread.Messages(), (std::vector<UINT>{kWork, kWmClose, kWork, WM_QUIT}));
  EXPECT_EQ(thread.code, 0);
  EXPECT_TRUE(thread.exited);
}

TEST(UIThreadTest, QuitCodeBecomesTheExitCode) {
  RecordingThread thread;
  ASSERT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  thread.RequestStop();
  ASSERT_TRUE(PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 7, 0));
  ASSERT_TRUE(WaitFor([&] { return thread.finished && !thread.IsRunning(); }));
  EXPECT_EQ(thread.code, 7);
  EXPECT_TRUE(thread.exited);
  EXPECT_TRUE(thread.IsStopRequested());
}

}  // namespace
