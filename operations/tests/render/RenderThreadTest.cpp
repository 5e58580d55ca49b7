#include "operations/render/RenderThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/tests/helpers/WaitFor.h"
#include "operations/base/DocumentLock.h"
#include "operations/commands/CmdCalls.h"
#include "operations/tests/helpers/OperationHost.h"
#include "operations/tests/helpers/PlaybackHost.h"
#include "platform/kernel.h"

namespace {

struct RenderLog {
  struct Rendered {
    int view;
    RECT area;
  };
  std::vector<Rendered> renders;
  std::vector<uint32_t> composed;
  std::atomic<bool> lockTaken{false};
  int merges = 0;
};

// Notes what it renders; a gated view holds the thread inside its work, and
// then checks that nobody else could take the document's lock meanwhile.
class FakeRenderView : public RenderView {
 public:
  FakeRenderView(RenderLog& log, int id) : log(log), id(id) {}
  void Render(const RECT& area) override {
    Hold();
    log.renders.push_back({id, area});
  }
  void MergeArea(RenderView&, const RECT& earlier, RECT& area) override {
    ++log.merges;
    area = {std::min(area.left, earlier.left), std::min(area.top, earlier.top), std::max(area.right, earlier.right),
            std::max(area.bottom, earlier.bottom)};
  }
  Status ComposeFrame(uint32_t frame, const RECT&) override {
    Hold();
    log.composed.push_back(frame);
    return kStatusOk;
  }
  void Hold() {
    if (!inside) return;
    SetEvent(inside);
    WaitForSingleObject(release, INFINITE);
    heldUnderLock = !log.lockTaken.load();
  }

  RenderLog& log;
  int id;
  HANDLE inside{};
  HANDLE release{};
  bool heldUnderLock = false;
};

class RenderThreadTest : public OperationsFixture {
 protected:
  void SetUp() override {
    document = frame.Open(manager, 1, 1, 3);
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
    inside = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    release = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  void TearDown() override {
    PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
    // Answers sent while the thread finishes are served here.
    ServeUntil([&] { return !thread.IsRunning(); });
    CloseHandle(inside);
    CloseHandle(release);
  }
  RefPtr<RenderRequest> Request(HWND window, RenderView* view, RECT area, uint32_t frameIndex = 0) {
    RefPtr<RenderRequest> request(new RenderRequest);
    request->window = window;
    request->view.Set(view);
    request->area = area;
    request->document.Set(document);
    request->frame = frameIndex;
    return request;
  }
  // Holds the thread inside a thumbnail until Release.
  FakeRenderView* HoldThread(HWND window) {
    auto* gate = new FakeRenderView(gateLog, 0);
    gate->inside = inside;
    gate->release = release;
    EXPECT_TRUE(thread.Post(MsgRenderBlit, Request(window, gate, {}).Get()));
    WaitForSingleObject(inside, INFINITE);
    return gate;
  }
  template <typename Done>
  static void ServeUntil(Done done) {
    while (!done()) {
      MSG msg;
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
  }

  RenderThread thread;
  TestDocument* document = nullptr;
  HANDLE inside{};
  HANDLE release{};
  RenderLog gateLog;
};

TEST_F(RenderThreadTest, RequestsOfOneWindowQueuedMeanwhileAreRenderedOnceAsTheirUnion) {
  NotingWindow a, b;
  HoldThread(a.window);
  RenderLog log;
  ASSERT_TRUE(thread.Post(MsgRender, Request(a.window, new FakeRenderView(log, 1), {0, 0, 10, 10}).Get()));
  ASSERT_TRUE(thread.Post(MsgRenderAlt, Request(b.window, new FakeRenderView(log, 2), {5, 5, 6, 6}).Get()));
  ASSERT_TRUE(thread.Post(MsgRender, Request(a.window, new FakeRenderView(log, 3), {20, 0, 30, 5}).Get()));
  ASSERT_TRUE(thread.Post(MsgRender, Request(a.window, new FakeRenderView(log, 4), {0, 40, 1, 50}).Get()));
  SetEvent(release);
  ServeUntil([&] { return a.Count(MsgRender) == 1 && b.Count(MsgRender) == 1; });
  ASSERT_EQ(log.renders.size(), 2u);
  EXPECT_EQ(log.renders[0].view, 4);
  EXPECT_TRUE(SameRect(log.renders[0].area, RECT{0, 0, 30, 50}));
  EXPECT_EQ(log.renders[1].view, 2);
  EXPECT_EQ(log.merges, 2);
}

TEST_F(RenderThreadTest, ThumbnailsAreComposedUnderTheDocumentsLockAndAFrameOutsideFails) {
  NotingWindow window;
  FakeRenderView* gate = HoldThread(window.window);
  // A commit on this thread has to wait for the thumbnail.
  std::thread commit([&] {
    DocumentLock lock(*document);
    gateLog.lockTaken = true;
  });
  Sleep(20);
  SetEvent(release);
  commit.join();
  EXPECT_TRUE(gate->heldUnderLock);

  RenderLog log;
  ASSERT_TRUE(thread.Post(MsgRenderBlit, Request(window.window, new FakeRenderView(log, 1), {}, 2).Get()));
  ASSERT_TRUE(thread.Post(MsgRenderBlit, Request(window.window, new FakeRenderView(log, 1), {}, 3).Get()));
  thread.Sync(window.window);
  std::vector<WPARAM> answers;
  for (const NotedMessage& m : window.Pump()) {
    if (m.message == MsgRenderBlit) answers.push_back(m.wParam);
  }
  EXPECT_EQ(answers, (std::vector<WPARAM>{1, 1, 0}));
  EXPECT_EQ(log.composed, std::vector<uint32_t>{2});
}

TEST_F(RenderThreadTest, ADestroyedWindowIsComposedForButNotAnswered) {
  auto window = std::make_unique<NotingWindow>();
  NotingWindow other;
  HoldThread(other.window);
  RenderLog log;
  ASSERT_TRUE(thread.Post(MsgRenderBlit, Request(window->window, new FakeRenderView(log, 1), {}, 1).Get()));
  ASSERT_TRUE(thread.Post(MsgRender, Request(window->window, new FakeRenderView(log, 2), {0, 0, 1, 1}).Get()));
  window.reset();
  SetEvent(release);
  thread.Sync(other.window);
  ServeUntil([&] { return log.renders.size() == 1; });
  EXPECT_EQ(log.composed, std::vector<uint32_t>{1});
  EXPECT_EQ(other.Count(MsgRenderBlit), 1u);  // the gate's own answer
}

// A window destroyed from outside reaches its own teardown without a handle,
// or with one that names nothing any more: its Sync has nothing to wait for.
// Each runs on a thread of its own, so a Sync that never returns fails here.
TEST_F(RenderThreadTest, ASyncForAWindowThatIsGoneReturnsAndTheThreadServesOn) {
  constexpr DWORD kBoundedWait = 5000;
  HWND destroyed;
  {
    NotingWindow window;
    destroyed = window.window;
  }
  const struct {
    const char* name;
    HWND window;
  } cases[] = {{"no handle", HWND()}, {"a destroyed handle", destroyed}};
  for (const auto& c : cases) {
    const HANDLE returned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread syncing([this, window = c.window, returned] {
      thread.Sync(window);
      SetEvent(returned);
    });
    const bool ended = WaitForSingleObject(returned, kBoundedWait) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << c.name;
    if (!ended) {
      syncing.detach();
      continue;
    }
    syncing.join();
    CloseHandle(returned);
  }
  NotingWindow live;
  thread.Sync(live.window);
}

// The render thread answers a thumbnail with SendMessage. An operation
// submitted on the UI thread is waited for there, and that wait has to serve
// the answer, or the render thread stays blocked in its send until the wait
// gives up.
class RenderAnswerDuringSubmitTest : public OperationHost {
 protected:
  static constexpr int32_t kCmdDeleteLayer = 227;  // runs operation 2339
  static constexpr DWORD kBoundedWait = 5000;

  static LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgRenderBlit && answers) {
      answers->push_back(wParam);
      SetEvent(answered);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void SetUp() override {
    OperationHost::SetUp();
    answers = &received;
    answered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = AnswerProc;
    windowClass.lpszClassName = "RenderAnswerWindow";
    RegisterClassA(&windowClass);
    reel = CreateWindowExA(0, "RenderAnswerWindow", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(reel);
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return thread.IsRunning(); }));
  }
  void TearDown() override {
    PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
    while (thread.IsRunning()) {
      MSG msg;
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    DestroyWindow(reel);
    OperationHost::TearDown();
    CloseHandle(answered);
    answers = nullptr;
  }

  static inline std::vector<WPARAM>* answers = nullptr;
  static inline HANDLE answered{};
  std::vector<WPARAM> received;
  RenderThread thread;
  HWND reel{};
};

TEST_F(RenderAnswerDuringSubmitTest, AThumbnailAnsweredWhileTheSubmitterWaitsIsServedAndTheOperationEndsInIt) {
  settings.Progress_Tool_WaitAsync = 2 * kBoundedWait;
  TestDocument* document = Open(1);
  RenderLog log;
  std::atomic<bool> servedInTime{false};
  // The operation asks for a thumbnail of its document and finishes only once
  // the UI thread has taken the answer.
  queue->Executors().Set(2339, [&](DocOpThread&, DocOpTask&, RefObject*) {
    RefPtr<RenderRequest> request(new RenderRequest);
    request->window = reel;
    request->view.Set(new FakeRenderView(log, 1));
    request->document.Set(document);
    request->frame = 1;
    thread.Post(MsgRenderBlit, request.Get());
    servedInTime = WaitForSingleObject(answered, kBoundedWait) == WAIT_OBJECT_0;
    return kStatusOk;
  });
  EXPECT_EQ(ExecuteCommand(processor, kCmdDeleteLayer, 1), kStatusOk);
  EXPECT_TRUE(servedInTime);
  EXPECT_EQ(received, std::vector<WPARAM>{1});
  EXPECT_EQ(log.composed, std::vector<uint32_t>{1});
  // Completed inside the submission: the document never went into the background.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(document->Busy());
}

}  // namespace
