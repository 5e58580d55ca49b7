// Four driver threads ask the frame for operations, undos, redos and cancels
// on four documents at random; only the UI thread executes them and logs,
// per document, what took effect. Once everything is idle, a serial replay of
// each log on a fresh copy of the starting document must give the same
// pixels and the same history counts. A watchdog ends a run that hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/tests/helpers/OperationHost.h"

namespace {

// Lies in the WM_APP range, 0x8000 to 0xBFFF, so it cannot collide with system messages. lParam
// carries a heap-allocated Request that the window procedure takes over and deletes.
constexpr UINT kRequest = 0x8700;
constexpr int32_t kCmdSelectAll = 290;  // operation 2353: adds one to the first pixel
constexpr int32_t kCmdDeselect = 291;   // operation 2354: paints its flag into a frame
constexpr int kDocuments = 4;
constexpr int kDrivers = 4;
// Each driver posts this many in both passes of the test, so 2 * 4 * 60 = 480 requests in all.
constexpr int kRequestsPerDriver = 60;
constexpr auto kWatchdog = std::chrono::seconds(120);

enum class Action { kIncrement, kPaint, kUndo, kRedo, kCancel };

// document is the id, counted from 1. Only kPaint uses value.
struct Request {
  Action action;
  uint32_t document;
  uint32_t value;
};

// value stays 0 for everything but kPaint.
struct Event {
  Action action;  // kIncrement and kPaint: committed; kUndo and kRedo: took effect
  uint32_t value;
};

// What an operation does to its working copy, for the threads and for the replay alike.
void Apply(DocData& content, Action action, uint32_t value) {
  // The increment depends on the pixel it finds, so a commit that is lost, doubled or based on a
  // stale copy changes the final pixels. A paint overwrites instead: value 7 on three frames
  // writes 7 into frame 7 % 3 = 1, which makes the order of paints visible.
  if (action == Action::kIncrement) {
    Paint(content, 0, 0, PixelOf(content, 0, 0) + 1);
  } else {
    Paint(content, 0, value % content.FrameCount(), value);
  }
}

// Collects the cells frame by frame, and layer by layer within a frame. Two documents compare
// equal only if both the order and the number of cells agree.
std::vector<std::vector<uint8_t>> AllCells(BufferManager& manager, DocData& content) {
  std::vector<std::vector<uint8_t>> cells;
  for (int64_t f = 0; f < content.FrameCount(); ++f) {
    for (int32_t l = 0; l < content.LayerCount(); ++l) cells.push_back(BlockBytes(manager, *content.Cell(f, l)));
  }
  return cells;
}

class OperationsStressTest : public OperationHost {
 protected:
  // Stands in front of the base class's Proc on the UI thread. A completion is logged first and
  // then passed on to Proc, so log order is the order in which results are handled; a request ends
  // here.
  static LRESULT CALLBACK StressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<OperationsStressTest*>(current);
    if (message == MsgDocOpDone) {
      self->LogCompletion(static_cast<UINT>(wParam), *reinterpret_cast<DocOpTask*>(lParam));
    }
    if (message == kRequest) {
      std::unique_ptr<Request> request(reinterpret_cast<Request*>(lParam));
      self->Handle(*request);
      return 0;
    }
    return Proc(window, message, wParam, lParam);
  }

  void SetUp() override {
    OperationHost::SetUp();
    SetWindowLongPtrA(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StressProc));
    // Documents 1 and 3 get two layers and three frames, 2 and 4 one of each; the first two use
    // pixel format 8 and the others 9. Each pairing of shape and format thus occurs once.
    for (uint32_t id = 1; id <= kDocuments; ++id) {
      TestDocument* document = Open(id, 1 + id % 2, id % 2 ? 3 : 1);
      ImageInfo info = SmallImage(1 + id % 2, id % 2 ? 3 : 1, 64, 48);
      info.pixelFormat = id <= 2 ? 8 : 9;
      ASSERT_EQ(document->Content()->Create(info), kStatusOk);
      for (int64_t f = 0; f < document->Content()->FrameCount(); ++f) Paint(*document->Content(), 0, f, 0x100 * id);
      // Copied before any driver runs, so the replay begins from exactly the pixels the live
      // document began with.
      RefPtr<DocData> start(new DocData(manager));
      ASSERT_EQ(document->Content()->CopyTo(*start, true), kStatusOk);
      starts.push_back(start);
    }
    // Logs are indexed by the id itself and slot 0 stays empty, whereas starts and frame.documents
    // are indexed by id - 1.
    logs.resize(kDocuments + 1);
    queue->Executors().Set(2353, [](DocOpThread&, DocOpTask& task, RefObject*) {
      Apply(*task.working, Action::kIncrement, 0);
      return kStatusOk;
    });
    queue->Executors().Set(2354, [this](DocOpThread&, DocOpTask& task, RefObject* flag) {
      // The pointer is the number itself, packed by Handle, and must not be dereferenced.
      const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(flag));
      {
        // Operation threads write this map while the UI thread reads it. The value is stored
        // before the cancel test, so a cancelled task leaves an entry too, which LogCompletion
        // removes.
        std::lock_guard<std::mutex> lock(valuesLock);
        values[&task] = value;
      }
      // A pause of 0 to 2 ms varies how operations overlap and gives a cancel time to arrive
      // before the test below. A cancelled run returns with its working copy unpainted.
      Sleep(value % 3);
      if (task.progress && task.progress->IsCanceled()) return kStatusCancelled;
      Apply(*task.working, Action::kPaint, value);
      return kStatusOk;
    });
  }

  // Runs on the UI thread. The status of an increment or paint is ignored: a refused one produces
  // no committed result and so never enters the log.
  void Handle(const Request& request) {
    TestDocument* document = frame.documents[request.document - 1].Get();
    const int32_t id = static_cast<int32_t>(request.document);
    switch (request.action) {
      case Action::kIncrement:
        ExecuteCommand(processor, kCmdSelectAll, id);
        break;
      case Action::kPaint: {
        CmdRecord record = MakeCommand(kCmdDeselect, id);
        processor.Execute(&record, 1, static_cast<uintptr_t>(request.value));
        break;
      }
      case Action::kUndo:
      case Action::kRedo: {
        const uint32_t undone = CountSteps(processor, kCmdCountRedo);
        const int32_t code = request.action == Action::kUndo ? kCmdUndo : kCmdRedo;
        // kStatusOk alone is not enough; the number of undone steps must have changed too. The
        // replay asserts that every logged undo and redo succeeds, so one without effect must stay
        // out.
        if (ExecuteCommand(processor, code, id) == kStatusOk && CountSteps(processor, kCmdCountRedo) != undone) {
          logs[request.document].push_back({request.action, 0});
        }
        break;
      }
      case Action::kCancel:
        CancelProgressTask(document->Owner(), true);
        break;
    }
  }

  // A result about to be committed is logged in the order the UI thread commits it.
  void LogCompletion(UINT code, DocOpTask& task) {
    uint32_t value = 0;
    {
      std::lock_guard<std::mutex> lock(valuesLock);
      // The entry is erased whatever the outcome, because a later task may be allocated at the
      // same address and would inherit the old value. Increments store none and keep 0.
      auto found = values.find(&task);
      if (found != values.end()) {
        value = found->second;
        values.erase(found);
      }
    }
    if (task.result == kStatusOk && !task.cancelled) {
      logs[task.document->Id()].push_back({code == 2353 ? Action::kIncrement : Action::kPaint, value});
    }
  }

  // Steps and undone steps of one document.
  static std::pair<uint32_t, uint32_t> Counts(DocCommandProcessor& history, int32_t id) {
    uint32_t steps = 0;
    uint32_t undone = 0;
    CmdRecord record = MakeCommand(kCmdCountUndo, id);
    history.Execute(&record, 1, &steps);
    record = MakeCommand(kCmdCountRedo, id);
    history.Execute(&record, 1, &undone);
    return {steps, undone};
  }

  std::mutex valuesLock;
  std::map<DocOpTask*, uint32_t> values;

  std::vector<RefPtr<DocData>> starts;
  // Touched only by the UI thread, so unlike values it needs no lock.
  std::vector<std::vector<Event>> logs;
};

TEST_F(OperationsStressTest, ConcurrentRequestsMatchTheirSerialReplay) {
  settings.Undo_Limited = 0;
  // Both passes work on the same documents and logs, so the second continues where the first
  // stopped and one replay covers both. A wait of 0 leaves operations running in the background,
  // while 1000 gives such short ones time to finish inside their submission.
  for (uint32_t wait : {0u, 1000u}) {
    SCOPED_TRACE(wait);
    settings.Progress_Tool_WaitAsync = wait;
    std::atomic<int> driversDone{0};
    std::vector<std::thread> drivers;
    for (int d = 0; d < kDrivers; ++d) {
      drivers.emplace_back([this, d, wait, &driversDone] {
        // Fixed seeds repeat the requests from run to run, though not how the threads interleave:
        // driver 2 in the second pass uses 1234 + 2 + 1000 = 2236.
        std::mt19937 random(1234 + d + wait);
        for (int i = 0; i < kRequestsPerDriver; ++i) {
          auto* request = new Request;
          const uint32_t pick = random() % 20;
          // Out of 20 picks, 8 paint, 4 increment, 4 undo, 3 redo and 1 cancels. Undos outnumber
          // redos but not operations, so histories tend to grow.
          request->action = pick < 8    ? Action::kPaint
                            : pick < 12 ? Action::kIncrement
                            : pick < 16 ? Action::kUndo
                            : pick < 19 ? Action::kRedo
                                        : Action::kCancel;
          request->document = 1 + random() % kDocuments;
          request->value = 1 + random() % 1000;
          PostMessageA(mainWindow, kRequest, 0, reinterpret_cast<LPARAM>(request));
          Sleep(random() % 3);
        }
        // Counted after the last post, so once all four are in, every request is already in the
        // queue or handled.
        ++driversDone;
      });
    }
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    auto idle = [this] {
      for (uint32_t id = 1; id <= kDocuments; ++id) {
        if (frame.documents[id - 1]->Busy() || submitter->HasRunning(id)) return false;
      }
      return true;
    };
    MSG msg;
    // All three conditions are needed: drivers may still post, operations may still run, and with
    // both finished a queued request could still start a new operation.
    while (driversDone < kDrivers || !idle() || PeekMessageA(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << "still running: " << completions << " completions, drivers done " << driversDone;
      Sleep(1);
    }
    for (auto& driver : drivers) driver.join();
  }

  // The serial replay, each document on a fresh copy of its start.
  for (uint32_t id = 1; id <= kDocuments; ++id) {
    SCOPED_TRACE(id);
    // A frame and processor of its own give the replay an empty history to count from.
    TestFrame replayFrame;
    DocCommandProcessor replay(replayFrame);
    RefPtr<DocData> fresh(new DocData(manager));
    ASSERT_EQ(starts[id - 1]->CopyTo(*fresh, true), kStatusOk);
    replayFrame.documents.push_back(RefPtr<TestDocument>(new TestDocument(id, fresh)));
    TestDocument& copy = *replayFrame.documents.back();
    replayFrame.active.Set(copy.AddWindow());
    for (const Event& event : logs[id]) {
      if (event.action == Action::kUndo || event.action == Action::kRedo) {
        ASSERT_EQ(ExecuteCommand(replay, event.action == Action::kUndo ? kCmdUndo : kCmdRedo, static_cast<int32_t>(id)),
                  kStatusOk);
        continue;
      }
      DocOpTask task;
      task.document.Set(&copy);
      task.working.Set(new DocData(manager));
      // The replay commits through CommitOperation as well, but applies the change right here,
      // with no operation thread between copy and commit.
      ASSERT_EQ(copy.Content()->CopyTo(*task.working, false), kStatusOk);
      Apply(*task.working, event.action, event.value);
      task.undoName = "Step";
      ASSERT_EQ(CommitOperation(replay, task), kStatusOk);
    }
    TestDocument& live = *frame.documents[id - 1];
    EXPECT_EQ(AllCells(manager, *copy.Content()), AllCells(manager, *live.Content()));
    EXPECT_EQ(Counts(replay, static_cast<int32_t>(id)), Counts(processor, static_cast<int32_t>(id)));
    // The cell lists alone could agree for different shapes, such as one layer with two frames and
    // two layers with one frame, so the dimensions are compared separately.
    EXPECT_EQ(copy.Content()->LayerCount(), live.Content()->LayerCount());
    EXPECT_EQ(copy.Content()->FrameCount(), live.Content()->FrameCount());
  }
}

}  // namespace
