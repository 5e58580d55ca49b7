// The stress harness with the real executors: four driver threads ask for
// selection, layer, frame, size, depth and filter commands, undos, redos and
// cancels on four documents; the UI thread executes them. Each committed
// operation is logged with its record and selection, so a serial replay on a
// fresh copy of each starting document, running the same executors one after
// the other, must give the same document byte for byte and the same history.
// CORV_STRESS_REQUESTS sets the requests per driver (scripts/stress-operations
// runs a long variant).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/commands/FrameLayerCommands.h"
#include "operations/commands/ImageCommands.h"
#include "operations/commands/PluginCommands.h"
#include "operations/executors/InstallExecutors.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "operations/tests/helpers/OperationHost.h"
#include "platform/com.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

constexpr UINT kRequest = 0x8701;
constexpr int kDocuments = 4;
constexpr int kDrivers = 4;
// Used when CORV_STRESS_REQUESTS gives no positive number; it is also the unit by which the
// watchdog is scaled.
constexpr int kDefaultRequests = 25;
constexpr int kWatchdogSeconds = 120;
constexpr char kFilter[] = "PAVIX.TestColorFilterCF";
constexpr int32_t kCopy = 1000;

// kCount is both the bound for the random pick, giving 13 equally likely actions, and the mark of
// an Event that is an operation rather than an undo or redo. New actions go before it.
enum class Action {
  kSelectAll,
  kInvert,
  kFloat,
  kDefloat,
  kAddLayer,
  kDeleteLayer,
  kInsertFrame,
  kResize,
  kDepth,
  kFilter,
  kUndo,
  kRedo,
  kCancel,
  kCount
};

// The codes of the operations the actions submit.
constexpr UINT kCodes[] = {2353, 2355, 2359, 2360, 2338, 2339, 2333, 2325, 2326, 2328};

struct Request {
  Action action;
  uint32_t document;
  uint32_t value;
};

// A committed operation, as the replay runs it again; or an undo or redo that took effect.
struct Event {
  Event() = default;
  explicit Event(Action a) : action(a) {}
  // Leaves action at kCount, by which Replay knows to run the executor for code.
  Event(UINT c, RefObject* record, const FrameLayerSelection& selection) : code(c), params(record) {
    submitted = selection;
  }
  // Copying goes through the assignment below. A field added to Event has to be added there too,
  // or it is lost on the way from runs into logs.
  Event(const Event& other) { *this = other; }
  Event& operator=(const Event& other) {
    action = other.action;
    code = other.code;
    params = other.params;
    submitted = other.submitted;
    return *this;
  }

  Action action = Action::kCount;
  UINT code = 0;
  // A counted reference, so the record lasts until the replay, long after its task has ended. It
  // is shared with the live run, not copied.
  RefPtr<RefObject> params;
  FrameLayerSelection submitted;
};

// Unset, not a number, zero and negative all fall back to the default, since atoi returns 0 for
// text without a leading number. "200" gives 200 requests per driver.
int RequestsPerDriver() {
  const char* text = std::getenv("CORV_STRESS_REQUESTS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : kDefaultRequests;
}

class RealExecutorsStressTest : public OperationHost {
 protected:
  // Completions are logged before Proc handles them, so the log has the order of the commits.
  // Requests are owned and deleted here and go no further.
  static LRESULT CALLBACK StressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<RealExecutorsStressTest*>(current);
    if (message == MsgDocOpDone) self->LogCompletion(*reinterpret_cast<DocOpTask*>(lParam));
    if (message == kRequest) {
      std::unique_ptr<Request> request(reinterpret_cast<Request*>(lParam));
      self->Handle(*request);
      return 0;
    }
    return Proc(window, message, wParam, lParam);
  }

  // The order matters: COM is up before anything else, and the test filter is registered and
  // listed before the catalog loads, or kFilter would not be found. The command installers need
  // the processor and submitter that the base class sets up.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    OperationHost::SetUp();
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestColorFilter) + "\\InprocServer32", "", ServerPath());
    ListPlugin(kFilter, GuidText(CLSID_TestColorFilter));
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    frame.catalog = &catalog;
    SetWindowLongPtrA(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StressProc));
    InstallFrameLayerCommands(processor, *submitter);
    InstallImageCommands(processor, *submitter);
    InstallPluginCommands(processor, *submitter);
    // The real executors go into a table of their own. The queue gets wrappers that look them up
    // there, and Replay calls the table directly, so replayed runs are not recorded again.
    InstallDocOpExecutors(real, catalog, nullptr);
    for (UINT code : kCodes) {
      queue->Executors().Set(code, [this, code](DocOpThread& thread, DocOpTask& task, RefObject* params) {
        {
          // Records the run on the operation's thread, before the executor starts. The lock is
          // released before the real work begins; holding it longer would make operations on
          // different documents run one after the other.
          std::lock_guard<std::mutex> lock(runsLock);
          runs[&task] = Event(code, params, task.submitted);
        }
        return (*real.Find(code))(thread, task, params);
      });
    }
    for (uint32_t id = 1; id <= kDocuments; ++id) {
      // Odd ids are animations with two layers and three frames, even ids bitmaps with one of
      // each. Pixel format 8 goes to documents 1 and 2 and 9 to the others, so both kinds meet
      // both formats.
      const bool animation = id % 2 != 0;
      ImageInfo info = SmallImage(1 + id % 2, animation ? 3 : 1, 64, 48);
      info.pixelFormat = id <= 2 ? 8 : 9;
      RefPtr<DocData> made(new DocData(manager));
      ASSERT_EQ(made->Create(info), kStatusOk);
      frame.documents.push_back(
          RefPtr<TestDocument>(new TestDocument(id, made, animation ? kDocKindAnimation : kDocKindBitmap)));
      TestDocument* document = frame.documents.back().Get();
      progress->AddOwner(&document->Owner());
      DocData& content = *document->Content();
      for (int32_t layer = 0; layer < content.LayerCount(); ++layer) {
        for (int64_t f = 0; f < content.FrameCount(); ++f) {
          // The seed differs for every cell and is the same in each run: document 3, layer 1,
          // frame 2 gets 300 + 10 + 2 = 312. Distinct contents reveal cells that were swapped or
          // copied to the wrong place.
          PaintRandom(manager, *content.Cell(f, layer), id * 100 + static_cast<uint32_t>(layer * 10 + f));
        }
      }
      // Every window operation works on layer 0 of frame 0, which no action removes.
      TestWindow* window = document->AddWindow();
      window->viewSelection.AddLayer(0);
      window->viewSelection.AddFrame(0);
      frame.active.Set(window);
      RefPtr<DocData> start(new DocData(manager));
      ASSERT_EQ(content.CopyTo(*start, true), kStatusOk);
      starts.push_back(start);
    }
    logs.resize(kDocuments + 1);
  }

  // Undoes SetUp from the inside out: the base class first, while the catalog and COM still exist,
  // then the references held by runs, then the catalog. CoUninitialize comes last to match the
  // CoInitializeEx at the start.
  void TearDown() override {
    OperationHost::TearDown();
    runs.clear();
    catalog.Shutdown();
    CoUninitialize();
  }

  // Submits one request on the UI thread. Results of the operation commands are ignored, because a
  // refused or failed one leaves no committed run in the log and the replay need not know of it.
  void Handle(const Request& request) {
    TestDocument* document = frame.documents[request.document - 1].Get();
    const auto id = static_cast<int32_t>(request.document);
    switch (request.action) {
      case Action::kSelectAll:
        ExecuteCommand(processor, 290, id);
        break;
      case Action::kInvert:
        ExecuteCommand(processor, 292, id);
        break;
      case Action::kFloat:
        ExecuteCommand(processor, 298, id);
        break;
      case Action::kDefloat:
        ExecuteCommand(processor, 299, id);
        break;
      case Action::kAddLayer:
        // The index ranges over 0 to 2 whatever the document's current layer count, so the command
        // also meets indexes past the end.
        ExecuteIndexCommand(processor, CmdCode::AddLayer, id, request.value % 3);
        break;
      case Action::kDeleteLayer:
        ExecuteCommand(processor, 227, id);
        break;
      case Action::kInsertFrame:
        InsertFrames(processor, id, request.value % 2, 1, 40 * TimeSpan::kNsPerMillisecond);
        break;
      case Action::kResize:
        // Widths are 40, 52 or 64 and heights 32 or 48. A value of 5 gives 64 by 48, the size the
        // documents start with, so a resize may also ask for the current size.
        ExecuteSizeCommand(processor, CmdCode::ResizeImage, id, 40 + request.value % 3 * 12, 32 + request.value % 2 * 16,
                           75.0, 75.0, 0);
        break;
      case Action::kDepth:
        ChangeColorDepth(processor, id, request.value % 2 ? 32 : 64);
        break;
      case Action::kFilter: {
        const String name = kFilter;
        ParameterSet values;
        // The unsigned product wraps and scatters neighbouring values over the low bits, while the
        // OR fixes the top byte at 0xff: value 1 gives 0xff3779b1. Different requests thus leave
        // visibly different fills.
        SetInts(values, {static_cast<int32_t>(0xff000000u | request.value * 2654435761u), kCopy, kTestFill});
        FrameLayerSelection selection;
        selection.AddFrame(0);
        selection.AddLayer(0);
        ApplyFilter(processor, id, &name, 0, &values, &values, &selection, nullptr);
        break;
      }
      case Action::kUndo:
      case Action::kRedo: {
        const uint32_t undone = CountSteps(processor, kCmdCountRedo);
        const int32_t code = request.action == Action::kUndo ? kCmdUndo : kCmdRedo;
        // Logged only if the count of undone steps moved as well. A logged undo without effect
        // would put the replay one step off for everything after it.
        if (ExecuteCommand(processor, code, id) == kStatusOk && CountSteps(processor, kCmdCountRedo) != undone) {
          logs[request.document].push_back(Event(request.action));
        }
        break;
      }
      case Action::kCancel:
        // Not logged itself. Its effect shows in LogCompletion, where the cancelled task is left
        // out.
        CancelProgressTask(document->Owner(), true);
        break;
      // The random pick stays below kCount, so this case exists for the switch alone.
      case Action::kCount:
        break;
    }
  }

  // A result about to be committed is logged in the order the UI thread commits it.
  void LogCompletion(DocOpTask& task) {
    Event run;
    {
      std::lock_guard<std::mutex> lock(runsLock);
      auto found = runs.find(&task);
      // A task whose executor never ran, for instance one cancelled while waiting, has no entry
      // and nothing to replay.
      if (found == runs.end()) return;
      run = found->second;
      // Removed even if the result is then dropped: a later task can have the same address, and a
      // leftover would also keep its record alive.
      runs.erase(found);
    }
    // Outside the lock, since logs belongs to the UI thread alone.
    if (task.result == kStatusOk && !task.cancelled) logs[task.document->Id()].push_back(run);
  }

  static std::pair<uint32_t, uint32_t> Counts(DocCommandProcessor& history, int32_t id) {
    uint32_t steps = 0;
    uint32_t undone = 0;
    CmdRecord record = MakeCommand(kCmdCountUndo, id);
    history.Execute(&record, 1, &steps);
    record = MakeCommand(kCmdCountRedo, id);
    history.Execute(&record, 1, &undone);
    return {steps, undone};
  }

  // Each logged operation run again on a working copy and committed, in order.
  void Replay(uint32_t id) {
    TestFrame replayFrame;
    replayFrame.catalog = &catalog;
    DocCommandProcessor replay(replayFrame);
    RefPtr<DocData> fresh(new DocData(manager));
    ASSERT_EQ(starts[id - 1]->CopyTo(*fresh, true), kStatusOk);
    TestDocument& live = *frame.documents[id - 1];
    // The copy gets the live document's kind, so that anything depending on animation or bitmap
    // behaves the same in both runs.
    replayFrame.documents.push_back(RefPtr<TestDocument>(new TestDocument(id, fresh, live.Kind())));
    TestDocument& copy = *replayFrame.documents.back();
    replayFrame.active.Set(copy.AddWindow());
    // Serves only as the argument the executors expect. They are called directly below and run on
    // the test's own thread.
    DocOpThread thread(real, HWND());
    for (const Event& event : logs[id]) {
      if (event.action == Action::kUndo || event.action == Action::kRedo) {
        ASSERT_EQ(ExecuteCommand(replay, event.action == Action::kUndo ? kCmdUndo : kCmdRedo, static_cast<int32_t>(id)),
                  kStatusOk);
        continue;
      }
      DocOpTask task;
      task.document.Set(&copy);
      task.working.Set(new DocData(manager));
      ASSERT_EQ(copy.Content()->CopyTo(*task.working, false), kStatusOk);
      // The selection recorded at run time is used, not the window's current one, and it fills
      // before and after as well, since no submitter prepares this task.
      task.submitted = event.submitted;
      task.before = event.submitted;
      task.after = event.submitted;
      task.opcode = event.code;
      task.undoName = "Step";
      // The operation succeeded live, so from the same state with the same record it has to
      // succeed again. A failure means the two histories had already diverged; the code in the
      // message tells which operation noticed it.
      ASSERT_EQ((*real.Find(event.code))(thread, task, event.params.Get()), kStatusOk) << event.code;
      ASSERT_EQ(CommitOperation(replay, task), kStatusOk);
    }
    EXPECT_TRUE(Snapshot(*copy.Content()) == Snapshot(*live.Content()));
    EXPECT_EQ(Counts(replay, static_cast<int32_t>(id)), Counts(processor, static_cast<int32_t>(id)));
  }

  PluginCatalog catalog;
  DocOpExecutors real;
  std::mutex runsLock;
  // Runs between executor start and completion, keyed by task. Operation threads insert and the UI
  // thread removes, both under runsLock.
  std::map<DocOpTask*, Event> runs;
  std::vector<RefPtr<DocData>> starts;
  std::vector<std::vector<Event>> logs;
};

TEST_F(RealExecutorsStressTest, ConcurrentRequestsMatchTheirSerialReplay) {
  settings.Undo_Limited = 0;
  const int requests = RequestsPerDriver();
  // Rounds up to whole blocks of 25 requests, with 120 seconds for each: 25 requests get 120
  // seconds, 26 already get 240. The deadline is set anew for each pass.
  const auto watchdog = std::chrono::seconds(kWatchdogSeconds * ((requests + kDefaultRequests - 1) / kDefaultRequests));
  for (uint32_t wait : {0u, 1000u}) {
    SCOPED_TRACE(wait);
    settings.Progress_Tool_WaitAsync = wait;
    std::atomic<int> driversDone{0};
    std::vector<std::thread> drivers;
    for (int d = 0; d < kDrivers; ++d) {
      drivers.emplace_back([this, d, wait, requests, &driversDone] {
        // The seed depends on driver and pass, so drivers send different mixes and a rerun sends
        // the same ones again.
        std::mt19937 random(4321 + d + wait);
        for (int i = 0; i < requests; ++i) {
          auto* request = new Request;
          request->action = static_cast<Action>(random() % static_cast<uint32_t>(Action::kCount));
          request->document = 1 + random() % kDocuments;
          request->value = 1 + random() % 1000;
          PostMessageA(mainWindow, kRequest, 0, reinterpret_cast<LPARAM>(request));
          Sleep(random() % 3);
        }
        ++driversDone;
      });
    }
    const auto deadline = std::chrono::steady_clock::now() + watchdog;
    auto idle = [this] {
      for (uint32_t id = 1; id <= kDocuments; ++id) {
        if (frame.documents[id - 1]->Busy() || submitter->HasRunning(id)) return false;
      }
      return true;
    };
    MSG msg;
    bool timedOut = false;
    // The queue is tested last because a request still waiting in it can make an idle document
    // busy again.
    while (driversDone < kDrivers || !idle() || PeekMessageA(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (std::chrono::steady_clock::now() > deadline) {
        // Leaves the loop instead of asserting on the spot. An assertion returns from the test,
        // and destroying a std::thread that is still joinable ends the whole process, so the
        // drivers are joined first. That join ends, as each driver posts a fixed number of
        // requests.
        timedOut = true;
        break;
      }
      Sleep(1);
    }
    for (auto& driver : drivers) driver.join();
    ASSERT_FALSE(timedOut) << "still running: " << completions << " completions, " << runs.size() << " in flight";
  }
  size_t committed = 0;
  for (uint32_t id = 1; id <= kDocuments; ++id) {
    SCOPED_TRACE(id);
    // Undos and redos are counted too, but neither can take effect before some operation was
    // committed, so a sum above 0 proves a commit. With empty logs each replay would match
    // trivially.
    committed += logs[id].size();
    Replay(id);
  }
  // The drivers' mix must have reached the executors at all.
  EXPECT_GT(committed, 0u);
}

}  // namespace
