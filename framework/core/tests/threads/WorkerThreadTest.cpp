/*
 * Checks how a WorkerThread starts, reports that it is running, and ends or deletes itself. Small
 * subclasses supply Run, and the tests watch from outside through atomics and the locked getters.
 * The short-lived cases are repeated many times because a wrong order between Start and the new
 * thread would show only now and then.
 */
#include "framework/core/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "framework/core/tests/helpers/WaitFor.h"

namespace {

class QuickThread : public WorkerThread {
 public:
  // The counter belongs to the test and must outlive the object, whose destructor adds to it.
  explicit QuickThread(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~QuickThread() override {
    if (m_destroyed) {
      m_destroyed->fetch_add(1);
    }
  }
  std::atomic<bool> ran{false};
  std::atomic<DWORD> runThread{0};

 protected:
  unsigned Run() override {
    runThread = GetCurrentThreadId();
    ran = true;
    return 0;
  }

 private:
  std::atomic<int>* m_destroyed;
};

TEST(WorkerThreadTest, ThreadThatEndsAtOnceStillHandsItsHandleBack) {
  // Run returns before Start could have stored the handle unless the hand-over
  // is ordered; the thread must find it, close it and clear the field.
  for (int i = 0; i < 200; ++i) {
    QuickThread thread;
    ASSERT_EQ(thread.Start(), 0);
    // Without ran, the wait could take the false flag from before the thread set it for the end.
    ASSERT_TRUE(WaitFor([&] { return thread.ran && !thread.IsRunning() && !thread.GetThreadHandle(); }))
        << "iteration " << i;
    EXPECT_EQ(thread.GetThreadId(), thread.runThread.load());
  }
}

TEST(WorkerThreadTest, DeleteOnExitDeletesTheObjectOnItsOwnThread) {
  std::atomic<int> destroyed{0};
  for (int i = 0; i < 100; ++i) {
    // The thread deletes the object, so the pointer is not used after Start.
    auto* thread = new QuickThread(&destroyed);
    thread->SetDeleteOnExit(true);
    ASSERT_EQ(thread->Start(), 0);
  }
  EXPECT_TRUE(WaitFor([&] { return destroyed == 100; }));
}

class BlockingThread : public WorkerThread {
 public:
  std::atomic<bool> release{false};

 protected:
  unsigned Run() override {
    // Keeps Run going until the test has seen the running flag and the handle.
    while (!release) {
      Sleep(1);
    }
    return 0;
  }
};

TEST(WorkerThreadTest, RunningFlagCoversRun) {
  BlockingThread thread;
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_EQ(thread.Start(), 0);
  EXPECT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  EXPECT_TRUE(thread.GetThreadHandle());
  thread.release = true;
  EXPECT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
  // The handle is cleared under the same lock as the flag, so it needs no wait of its own.
  EXPECT_FALSE(thread.GetThreadHandle());
}

}  // namespace
