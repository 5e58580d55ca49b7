/*
 * Runs a TaskQueue against real worker threads and a hidden frame window. The fixture registers
 * executors that count their runs. Tests submit tasks and check whether the answer came inside
 * Submit or only later, once PumpUntil had served the message loop. Either way it arrives at the
 * window as MsgDocOpDone and goes on to OnDone, which records it and commits successful work to
 * the document. The gate event holds an executor midway, so a test can decide when an operation
 * ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "operations/tasks/TaskQueue.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "operations/tests/helpers/TestOperations.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

constexpr UINT kAddLayer = 2338;     // with the cancel test
constexpr UINT kSelectAll = 2353;    // without it
constexpr UINT kDeleteLayer = 2339;  // no executor in these tests
// Sent by a worker to the frame; it lies in the WM_APP range, 0x8000 to 0xBFFF, clear of system
// messages.
constexpr UINT kPing = 0x8123;

// Values copied out of the task, because OnDone gives up its reference before the test looks at
// them.
struct Completion {
  UINT code;
  Status result;
  bool cancelled;
};

// The main frame's window: it commits what the operation threads answer.
class TaskQueueTest : public OperationsFixture {
 protected:
  // A window procedure has no object of its own, so it reaches the running fixture through
  // current. With no fixture set, even the two private messages fall through to the default
  // handling.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgDocOpDone && current) {
      current->OnDone(static_cast<UINT>(wParam), reinterpret_cast<DocOpTask*>(lParam));
      return 0;
    }
    if (message == kPing && current) {
      ++current->pings;
      return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void SetUp() override {
    current = this;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "TaskQueueFrame";
    // From the second test on this call fails because the class name is taken. That does no harm,
    // as the class registered first has the same static Proc.
    RegisterClassA(&windowClass);
    mainWindow = CreateWindowExA(0, "TaskQueueFrame", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mainWindow);
    queue = std::make_unique<TaskQueue>(mainWindow, nullptr);
    document = frame.Open(manager, 1);
    // Manual reset, initially closed: one SetEvent lets every waiting worker through and the gate
    // stays open afterwards.
    gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DocOpExecutors& executors = queue->Executors();
    executors.Set(kAddLayer, [this](DocOpThread&, DocOpTask& task, RefObject*) {
      ranOn.push_back(GetCurrentThreadId());
      ++executed;
      if (gated) WaitForSingleObject(gate, INFINITE);
      if (pingFrame) SendMessageA(mainWindow, kPing, 0, 0);
      // Paints the working copy only, so the document shows 0x5A only after OnDone has committed
      // the task.
      Paint(*task.working, 0, 0, 0x5A);
      return kStatusOk;
    });
    executors.Set(kSelectAll, [this](DocOpThread&, DocOpTask&, RefObject*) {
      ++executed;
      return kStatusOk;
    });
  }

  void TearDown() override {
    // The gate opens first, so that a worker still held in the executor can finish. The queue then
    // goes while the window and the event its workers use still exist.
    SetEvent(gate);
    queue.reset();
    CloseHandle(gate);
    DestroyWindow(mainWindow);
    current = nullptr;
  }

  void OnDone(UINT code, DocOpTask* raw) {
    // The message carries one reference. The RefPtr takes its own before that one is released,
    // which keeps the task alive to the end of this method.
    RefPtr<DocOpTask> task(raw);
    raw->Release();
    completions.push_back({code, task->result, task->cancelled});
    // Both tests are needed: a cancelled kSelectAll still answers kStatusOk, and it must not be
    // committed.
    if (task->result == kStatusOk && !task->cancelled) {
      CommitOperation(processor, *task);
    }
  }

  // A task on the document with a working copy that shares its cells.
  DocOpTask* MakeTask() {
    // Returns the task with one reference taken; the tests hand it to Submit and don't release it
    // themselves.
    auto* task = new DocOpTask;
    task->AddRef();
    task->document.Set(document);
    task->working.Set(new DocData(manager));
    EXPECT_EQ(document->Content()->CopyTo(*task->working, false), kStatusOk);
    return task;
  }

  // Serves the queue until the completions reach the count; a bounded watch.
  void PumpUntil(size_t count) {
    // At least 20000 sleeps of 1 ms, so a lost completion fails the test after some 20 seconds
    // instead of hanging it. A round empties the whole message queue and may overshoot the count,
    // which the check for equality below catches.
    for (int i = 0; i < 20000 && completions.size() < count; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(1);
    }
    ASSERT_EQ(completions.size(), count);
  }

  uint32_t Pixel() { return PixelOf(*document->Content(), 0, 0); }

  static inline TaskQueueTest* current = nullptr;
  HWND mainWindow{};
  std::unique_ptr<TaskQueue> queue;
  TestDocument* document = nullptr;
  HANDLE gate{};
  std::atomic<bool> gated{false};
  bool pingFrame = false;
  std::atomic<int> executed{0};
  std::vector<DWORD> ranOn;
  std::vector<Completion> completions;
  int pings = 0;
};

TEST_F(TaskQueueTest, AQuickOperationIsCommittedBeforeSubmitReturns) {
  ASSERT_EQ(queue->StartThread(), kStatusOk);
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusOk);
  // Nothing has pumped messages here, so the completion must have been delivered within Submit.
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(Pixel(), 0x5Au);
  EXPECT_EQ(processor.GetRecordCount(), 1);
}

TEST_F(TaskQueueTest, NoWaitGoesOnInTheBackground) {
  // Either zero alone turns the wait off: the setting with an unlimited caller, or the caller's
  // limit with a setting of 1000.
  const struct {
    uint32_t setting;
    uint32_t limit;
  } cases[] = {{0, 0xFFFFFFFF}, {1000, 0}};
  size_t expected = 0;
  for (const auto& c : cases) {
    settings.Progress_Tool_WaitAsync = c.setting;
    EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), c.limit), kStatusPending);
    PumpUntil(++expected);
  }
  EXPECT_EQ(Pixel(), 0x5Au);
}

TEST_F(TaskQueueTest, AGatedOperationCompletesThroughTheLoopOnASecondThreadWhenTheFirstIsBusy) {
  // The closed gate outlasts this short wait, so both submissions return pending. The first thread
  // is still held when the second task comes, which makes the queue start another.
  settings.Progress_Tool_WaitAsync = 20;
  gated = true;
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusPending);
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusPending);
  EXPECT_EQ(queue->ThreadCount(), 2u);
  EXPECT_TRUE(completions.empty());
  gated = false;
  SetEvent(gate);
  PumpUntil(2);
  // A completion doesn't prove that its thread is idle again. Without this wait the next task
  // could find the first thread busy and go elsewhere.
  for (int i = 0; i < 2000 && !(queue->Thread(0)->IsIdle() && queue->Thread(1)->IsIdle()); ++i) Sleep(1);
  // The first started idle thread is chosen first.
  ranOn.clear();
  settings.Progress_Tool_WaitAsync = 5000;
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusOk);
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], queue->Thread(0)->GetThreadId());
  EXPECT_EQ(queue->ThreadCount(), 2u);
}

TEST_F(TaskQueueTest, ACancelledTaskSkipsAnExecutorWithTheCancelTest) {
  TestOwner owner;
  // Cancelled before submission, kAddLayer is skipped, while kSelectAll runs once and keeps its
  // own result. For kDeleteLayer the cancel wins over the missing executor, which would otherwise
  // give kStatusNotHandled.
  const struct {
    UINT code;
    Status expected;
    int executedBy;
  } cases[] = {{kAddLayer, kStatusCancelled, 0}, {kSelectAll, kStatusOk, 1}, {kDeleteLayer, kStatusCancelled, 0}};
  size_t done = 0;
  for (const auto& c : cases) {
    executed = 0;
    DocOpTask* task = MakeTask();
    task->progress = BeginProgressTask(owner, "Working", 1, false);
    task->progress->Cancel();
    queue->Submit(c.code, nullptr, task, 0xFFFFFFFF);
    PumpUntil(++done);
    EXPECT_EQ(completions.back().result, c.expected) << c.code;
    EXPECT_TRUE(completions.back().cancelled);
    EXPECT_EQ(executed, c.executedBy) << c.code;
    owner.Channels().PopTask(owner.Channels().GetCurrentTask(0).Get(), ProgressChannels::kStatusCancelled);
  }
}

TEST_F(TaskQueueTest, ACodeWithoutAnExecutorAnswersThroughTheCompletion) {
  // Submit reports only that the task was completed in time; the operation's own failure is in the
  // completion's result.
  EXPECT_EQ(queue->Submit(kDeleteLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusOk);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].result, kStatusNotHandled);
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

TEST_F(TaskQueueTest, MessagesOutsideTheTableGiveNoCompletion) {
  ASSERT_EQ(queue->StartThread(), kStatusOk);
  const DWORD thread = queue->Thread(0)->GetThreadId();
  for (UINT message : {2u, 2358u, 2372u, 2314u, 9999u}) {
    PostThreadMessageA(thread, message, 0, 0);
  }
  // A real operation behind them shows they were read and passed over.
  EXPECT_EQ(queue->Submit(kSelectAll, nullptr, MakeTask(), 0xFFFFFFFF), kStatusOk);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TaskQueueTest, StopAllWaitsForTheRunningOperationAndReleasesItsCompletion) {
  settings.Progress_Tool_WaitAsync = 0;
  gated = true;
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusPending);
  while (executed == 0) Sleep(1);
  // StopAll blocks this thread until the worker ends, so another thread has to open the gate.
  std::thread opener([this] {
    Sleep(30);
    SetEvent(gate);
  });
  EXPECT_EQ(queue->StopAll(), kStatusOk);
  opener.join();
  EXPECT_EQ(queue->ThreadCount(), 0u);
  // The answer never reached OnDone, so nothing was committed either.
  EXPECT_TRUE(completions.empty());
  // The leak check sees the task, its copy and the detached cell go.
}

TEST_F(TaskQueueTest, AWorkerSendingToTheFrameCompletesInsideTheWait) {
  // The worker's SendMessage returns only after this thread has handled the ping, and this thread
  // is waiting in Submit. If that wait didn't serve sent messages, it would run out and Submit
  // would return pending.
  settings.Progress_Tool_WaitAsync = 30000;
  pingFrame = true;
  EXPECT_EQ(queue->Submit(kAddLayer, nullptr, MakeTask(), 0xFFFFFFFF), kStatusOk);
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(completions.size(), 1u);
}

class FailingQueue : public TaskQueue {
 public:
  using TaskQueue::TaskQueue;

 protected:
  // Fails before any thread exists, to drive Submit down its error path.
  Status StartWorker(DocOpThread&) override { return kStatusFailed; }
};

TEST_F(TaskQueueTest, AThreadThatFailsToStartLeavesNothingBusy) {
  ProgressHost host;
  TestStatusBar statusBar;
  TestQuestions questions;
  ProgressManager progress(statusBar, questions, mainWindow);
  TestOwner owner;
  progress.AddOwner(&owner);
  FailingQueue failing(mainWindow, &progress);
  DocOpTask* task = MakeTask();
  task->owner = &owner;
  task->progress = BeginProgressTask(owner, "Adding layer", 1, false);
  // Busy before the submission, so the zero below shows that the failed Submit itself ended the
  // progress task.
  ASSERT_EQ(owner.IsBusy(), 1u);
  auto* params = new FrameLayerSelection;
  params->AddRef();
  EXPECT_EQ(failing.Submit(kAddLayer, params, task, 0xFFFFFFFF), kStatusFailed);
  EXPECT_EQ(failing.ThreadCount(), 0u);
  EXPECT_EQ(owner.IsBusy(), 0u);
  EXPECT_FALSE(owner.Channels().GetCurrentTask(0));
  EXPECT_EQ(owner.calls.back(), "inactive");
  progress.RemoveOwner(&owner);
}

}  // namespace
