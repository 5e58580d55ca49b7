/*
 * Checks how a thread's queue works with an installed window manager, here a fake that records
 * what it is asked. Retrieval asks the fake to serve sends and to make up paint messages, dispatch
 * hands it messages that carry a window, and timers ask it which queue owns a window. One test
 * fixes the order in which the kinds of message come out, the other that a wait serves sends from
 * another thread. The fake is installed for the length of one test and removed before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "messages/QueueHooks.h"
#include "messages/QueueRegistry.h"
#include "platform/messages.h"

namespace {

constexpr UINT kPaintLike = 0x000F;
constexpr HWND kWindow{0x5000u};

// A stand-in window manager: counts served sends, synthesizes one
// paint-like message per request and owns one window on the test thread.
class FakeWindowManager : public platform::QueueHooks {
 public:
  void ServeSentMessages(platform::ThreadQueue&) override { ++served; }
  bool SynthesizeMessage(platform::ThreadQueue& queue, const platform::MessageFilter& filter, bool remove,
                         MSG* msg) override {
    // The caller's filter applies to made-up messages too, so a peek for another window or range
    // leaves the request pending.
    if (!paintPending || !filter.Matches(kWindow, kPaintLike)) return false;
    *msg = MSG{kWindow, kPaintLike, 0, 0, GetTickCount(), {}};
    // A look without removal keeps the request. When it is taken, the queue's paint bit must go
    // with it, or the queue would go on reporting paint input that no longer exists.
    if (remove) {
      paintPending = false;
      queue.ClearPending(QS_PAINT);
    }
    return true;
  }
  std::shared_ptr<platform::ThreadQueue> QueueOfWindow(HWND window) override {
    return window == kWindow ? platform::QueueRegistry::Find(owner) : nullptr;
  }
  LRESULT DispatchToWindow(const MSG& msg) override {
    dispatched.push_back(msg.message);
    // The 1 shows up as the result of DispatchMessageA and so marks messages that went through the
    // manager; those without a window give 0.
    return 1;
  }
  POINT CursorPos() override { return POINT{12, -3}; }

  // Atomic because the sender thread reads it while the test thread counts.
  std::atomic<int> served{0};
  bool paintPending = false;
  DWORD owner = GetCurrentThreadId();
  std::vector<UINT> dispatched;
};

class QueueHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages left by earlier tests go before the fake is installed, so they don't add to its
    // counts.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    platform::InstallQueueHooks(&manager_);
  }
  void TearDown() override { platform::InstallQueueHooks(nullptr); }

  FakeWindowManager manager_;
};

TEST_F(QueueHooks, RetrievalOrderIsPostedThenSynthesizedThenTimers) {
  UINT_PTR timer = SetTimer(kWindow, 9, 10, nullptr);
  EXPECT_EQ(timer, 9u);
  // The 10 ms timer is due before the first retrieval, and the post comes last. All three kinds
  // are then ready at once, so the order seen comes from their kind and not from their arrival.
  Sleep(15);
  manager_.paintPending = true;
  platform::QueueRegistry::Current().Wake(QS_PAINT);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 3 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++i) {
    order.push_back(msg.message);
    EXPECT_EQ(DispatchMessageA(&msg), msg.hwnd ? 1 : 0);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, kPaintLike, WM_TIMER}));
  EXPECT_EQ(manager_.dispatched, (std::vector<UINT>{kPaintLike, WM_TIMER}));
  // The cast keeps the low 16 bits of the negative coordinate: -3 becomes 0xFFFD in the high word.
  EXPECT_EQ(GetMessagePos(), MAKELONG(12, static_cast<WORD>(-3))) << "stamped with the manager's cursor";
  EXPECT_GE(manager_.served, 3);
  EXPECT_TRUE(KillTimer(kWindow, 9));
  EXPECT_FALSE(KillTimer(HWND(0x6000u), 9));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(QueueHooks, SendsAreServedWhileTheThreadWaits) {
  struct Sender {
    std::shared_ptr<platform::ThreadQueue> target;
    FakeWindowManager* manager;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  } sender{platform::QueueRegistry::Find(GetCurrentThreadId()), &manager_};
  ASSERT_NE(sender.target, nullptr);
  int servedBefore = manager_.served;
  unsigned id = 0;
  HANDLE thread = HANDLE(static_cast<uint32_t>(_beginthreadex(
      nullptr, 0,
      [](void* arg) -> unsigned {
        auto* s = static_cast<Sender*>(arg);
        // The count is read before the wake, so a serve that follows at once is still noticed.
        int before = s->manager->served;
        s->target->Wake(QS_SENDMESSAGE);
        // The "reply": the target must serve the send while it waits.
        for (int i = 0; i < 1000 && s->manager->served == before; ++i) Sleep(1);
        SetEvent(s->done);
        return 0;
      },
      &sender, 0, &id)));
  // The sender sets its event even after giving up, at about one second, so this result alone does
  // not prove that the send was served. The count checked next does.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &sender.done, FALSE, 2000, QS_POSTMESSAGE), WAIT_OBJECT_0)
      << "a send is served but does not end a wait whose mask leaves it out";
  EXPECT_GT(manager_.served, servedBefore);
  // The sender thread works on a local variable of this test, so it is waited for before that goes
  // out of scope.
  WaitForSingleObject(thread, 2000);
  CloseHandle(thread);
  CloseHandle(sender.done);
}

}  // namespace
