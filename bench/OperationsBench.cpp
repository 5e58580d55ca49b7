// Undo plus redo of an operation step on a 500-frame, 4-layer document at two
// cell sizes beside one shallow copy of that document (the step exchanges
// references only, so the cell size must not matter), and a whole empty
// operation (submit, run, completion) beside a bare post-and-answer between
// the same two threads; a colour filter over one 4096 x 4096 cell through
// the whole executor (fresh instance, surface, 256 x 256 blocks, the cell's
// copy) beside a memcpy of the cell's bytes, at the filter's Blend of 0 and
// of the settings page's 65535; a 100-frame save through the
// whole pipeline (submit, write, flush, rename, completion) beside the export
// writer called directly on the same content.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/threads/UIThread.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/Dib.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/DocumentSaver.h"
#include "operations/commands/OperationCompletion.h"
#include "operations/executors/SaveExecutor.h"
#include "operations/files/WidePath.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/params/PluginParams.h"
#include "operations/history/UndoState.h"
#include "operations/tasks/TaskQueue.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "platform/com.h"
#include "platform/dialogs.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "platform/messages.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "bench/BenchOperationHost.h"

namespace {

// Times editing operations through the command, queue and save classes, each next to a peer that
// does only the bare work underneath. Generated documents feed the runs, and hidden windows with
// silent status and question objects replace a user interface. Queued work goes to the operation
// thread and comes back to the window as a MsgDocOpDone message with the task pointer in lParam,
// so the window has to outlive the queue that posts to it. The filter run skips the queue and
// calls its executor directly. Fixtures and documents are built before the timed loops.
RefPtr<DocData> MakeDocument(BufferManager& manager, uint32_t size) {
  RefPtr<DocData> doc(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = 9;
  info.width = info.height = size;
  info.xDpi = info.yDpi = 75;
  info.frameCount = 500;
  info.layerCount = 4;
  info.version = 1;
  doc->Create(info);
  return doc;
}

// The step is recorded once before the loop, holding its own shallow copy of the document as the
// state to exchange. Each iteration undoes and then redoes that step, so the history ends where it
// began and the next iteration again finds something to undo.
void UndoRedoStep(benchmark::State& state) {
  FrameSettings settings;
  settings.Undo_Enable = 1;
  BufferManager manager;
  BenchFrame frame;
  frame.document.Set(new BenchDocument(MakeDocument(manager, static_cast<uint32_t>(state.range(0)))));
  {
    // The inner scope ends the processor's life before the frame lets go of the document it works
    // on.
    DocCommandProcessor processor(frame);
    auto* step = new UndoState;
    step->content.Set(new DocData(manager));
    frame.document->Content()->CopyTo(*step->content, false);
    RecordStep(processor, CmdCode::UndoOperation, 1, step);
    for (auto _ : state) {
      ExecuteCommand(processor, kCmdUndo, 1);
      ExecuteCommand(processor, kCmdRedo, 1);
    }
  }
  frame.document.Set(nullptr);
}
// Under a second a pair: the median of repetitions keeps a busy machine's noise out of the ratio.
BENCHMARK(UndoRedoStep)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void CopyDocumentPeer(benchmark::State& state) {
  BufferManager manager;
  RefPtr<DocData> doc = MakeDocument(manager, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    // The copy is made and released within one iteration, so its teardown counts towards the time
    // too.
    RefPtr<DocData> copy(new DocData(manager));
    doc->CopyTo(*copy, false);
    benchmark::DoNotOptimize(copy.Get());
  }
}
BENCHMARK(CopyDocumentPeer)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

constexpr UINT kEmptyOperation = 2353;
// Serves both as the thread message that asks and as the window message that answers. It lies in
// the range 0x8000 to 0xBFFF, which Windows leaves to applications, so it cannot clash with a
// system message.
constexpr UINT kAnswer = 0x8400;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MsgDocOpDone) {
    // The message carries the task as a bare pointer, so the reference that EmptyOperation takes
    // with AddRef before Submit has to be given back here by hand.
    reinterpret_cast<DocOpTask*>(lParam)->Release();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeFrameWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FrameProc;
  windowClass.lpszClassName = "OperationsBenchFrame";
  // The result is ignored on purpose of repetition: two benchmarks come through here and each may
  // run several times, and all that matters is that the class name exists when the window is
  // created.
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "OperationsBenchFrame", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
}

void EmptyOperation(benchmark::State& state) {
  FrameSettings settings;
  settings.Progress_Tool_WaitAsync = 10000;
  const HWND window = MakeFrameWindow();
  {
    // This scope destroys the queue before DestroyWindow runs, so the window is still there for
    // whatever the queue posts while it shuts down.
    TaskQueue queue(window, nullptr);
    // The executor returns at once, which leaves only the cost of handing the task over and
    // completing it. It has to be registered under the same code that Submit is given below.
    queue.Executors().Set(kEmptyOperation, [](DocOpThread&, DocOpTask&, RefObject*) { return kStatusOk; });
    queue.StartThread();
    for (auto _ : state) {
      // Every iteration needs a new task, because FrameProc releases it on completion. The loop
      // pumps no messages itself, so FrameProc can run only inside the calls made here.
      auto* task = new DocOpTask;
      task->AddRef();
      queue.Submit(kEmptyOperation, nullptr, task, 0xFFFFFFFF);
    }
  }
  DestroyWindow(window);
}
BENCHMARK(EmptyOperation)->Unit(benchmark::kMicrosecond);

// Answers each thread message with a posted message and its event.
class EchoThread : public UIThread {
 public:
  EchoThread(HWND window, HANDLE done) : m_window(window), m_done(done) {}

 protected:
  int OnThreadMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kAnswer) {
      // The answer is posted before the event is set. When the waiting thread wakes, the message
      // is therefore already in its queue and the PeekMessageA loop finds it in the same
      // iteration.
      PostMessageA(m_window, kAnswer, 0, 0);
      SetEvent(m_done);
    }
    return 0;
  }

 private:
  HWND m_window;
  HANDLE m_done;
};

void PostAndAnswerPeer(benchmark::State& state) {
  const HWND window = MakeFrameWindow();
  // A manual-reset event: it stays signalled after a wait, so each iteration has to reset it.
  const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EchoThread thread(window, done);
  thread.Start();
  while (!thread.IsRunning()) Sleep(1);
  for (auto _ : state) {
    // The reset must come before the post. Done afterwards, it could wipe out an answer that had
    // already arrived, and the infinite wait would never end.
    ResetEvent(done);
    PostThreadMessageA(thread.GetThreadId(), kAnswer, 0, 0);
    WaitForSingleObject(done, INFINITE);
    MSG msg;
    while (PeekMessageA(&msg, HWND(), kAnswer, kAnswer, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // WM_QUIT ends the thread's message loop. The wait that follows keeps the event and the window
  // alive until the thread, which uses both, has stopped.
  PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
  while (thread.IsRunning()) Sleep(1);
  CloseHandle(done);
  DestroyWindow(window);
}
BENCHMARK(PostAndAnswerPeer)->Unit(benchmark::kMicrosecond);

constexpr int32_t kFilterSide = 4096;
constexpr char kFilterName[] = "PAVIX.BMPGrayScaleCF";

// Square frames of seeded noise, written as rows through a Dib so every tile holds pixels.
RefPtr<DocData> MakeNoise(BufferManager& manager, uint32_t format, int32_t side, uint32_t frames) {
  RefPtr<DocData> doc(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = format;
  info.width = info.height = static_cast<uint32_t>(side);
  info.xDpi = info.yDpi = 75;
  info.frameCount = frames;
  info.layerCount = 1;
  info.flags = frames > 1 ? 1 : 0;
  info.version = 1;
  doc->Create(info);
  Dib noise;
  // One 32-bit Dib is refilled for each frame whatever the document's format is; CopyFromDib
  // brings the pixels into the cell.
  noise.Create(PixelFormat::Bgra32, side, side, false, 75, 75);
  // Seeding with the format makes the noise repeatable, so both save benchmarks write identical
  // content. The generator runs on from frame to frame, so the frames differ from each other.
  std::mt19937 random(format);
  for (uint32_t f = 0; f < frames; ++f) {
    for (uint32_t y = 0; y < noise.Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(noise.Row(y));
      for (uint32_t x = 0; x < noise.Width(); ++x) row[x] = random();
    }
    RefPtr<TiledBitmap> cell;
    doc->LockCell(cell, 0, f);
    cell->CopyFromDib(&noise, nullptr, false);
    doc->MarkCellModified(0, f);
  }
  return doc;
}

// The filter's Blend value: 0 leaves a coverage of 1 in every block pixel, the
// settings page's 65535 a full coverage.
void SetBlend(ParameterSet& values, int32_t blend) {
  ParamValue* value = ParamValue::NewArray(1);
  value[0].SetType(kParamInt);
  value[0].i = {blend, 0, 65535};
  values.Assign(value, 1);
  ParamValue::DestroyArray(value);
}

// Runs on the benchmark's own thread, with COM initialised before the catalogue loads the plug-in
// server. The inner scope lets the catalogue, the documents and the parameters go before
// CoUninitialize.
void ApplyFilterOperation(benchmark::State& state) {
  const auto format = static_cast<uint32_t>(state.range(0));
  TemporaryRegistry registry;
  FrameSettings settings;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    PluginCatalog catalog;
    if (catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule) != kStatusOk) {
      state.SkipWithError("the plug-in server did not load");
      CoUninitialize();
      return;
    }
    BufferManager manager;
    RefPtr<BenchDocument> document(new BenchDocument(MakeNoise(manager, format, kFilterSide, 1)));
    DocOpExecutors executors;
    InstallPluginExecutors(executors, catalog);
    // Never started: the executor takes a DocOpThread argument, but the loop calls it directly, so
    // no queue or thread switch enters the time.
    DocOpThread thread(executors, HWND());
    RefPtr<FilterParams> params(new FilterParams);
    params->pluginName = kFilterName;
    SetBlend(params->startValues, static_cast<int32_t>(state.range(1)));
    Status status = kStatusOk;
    for (auto _ : state) {
      RefPtr<DocOpTask> task(new DocOpTask);
      task->document.Set(document.Get());
      task->working.Set(new DocData(manager));
      // Each iteration starts from a fresh shallow copy of the untouched content. Without it,
      // every pass after the first would filter the result of the one before.
      document->Content()->CopyTo(*task->working, false);
      task->submitted.AddFrame(0);
      task->submitted.AddLayer(0);
      status = (*executors.Find(kDocOpApplyFilter))(thread, *task, params.Get());
    }
    if (status != kStatusOk) state.SkipWithError("the filter failed");
    // Counts the cell's pixel bytes, 8 a pixel for format 9 and otherwise 4: 4096 * 4096 * 8 =
    // 134,217,728 bytes an iteration for format 9, and half of that for format 8. CellMemcpyPeer
    // uses the same sizes, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t{kFilterSide} * kFilterSide * (format == 9 ? 8 : 4));
    document.Set(nullptr);
    catalog.Shutdown();
  }
  CoUninitialize();
}
// Four runs, formats 8 and 9 each with blend 0 and 65535. The order of the lists fixes which value
// range(0) and range(1) return.
BENCHMARK(ApplyFilterOperation)
    ->ArgNames({"format", "blend"})
    ->ArgsProduct({{8, 9}, {0, 65535}})
    ->Unit(benchmark::kMillisecond);

void CellMemcpyPeer(benchmark::State& state) {
  const size_t bytes = size_t{kFilterSide} * kFilterSide * (state.range(0) == 9 ? 8 : 4);
  // Both vectors are written when they are constructed, so the loop does not pay for the first
  // touch of their pages.
  std::vector<uint8_t> from(bytes, 0x5a);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(CellMemcpyPeer)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

constexpr int32_t kSaveSide = 256;
constexpr uint32_t kSaveFrames = 100;
constexpr char kSaveWriter[] = "PAVIX.CRVExport";
// Raw pixel bytes of the whole animation, not the size of the file: 256 * 256 * 4 * 100 =
// 26,214,400. Both save benchmarks report their rate from it.
constexpr int64_t kSaveBytes = int64_t{kSaveSide} * kSaveSide * 4 * kSaveFrames;

// Accepts progress reports and drops them, so no drawing enters the measured time.
class BenchStatusBar : public ProgressStatusBar {
 public:
  void SetBarPos(uint32_t, int32_t) override {}
  void SetBarText(uint32_t, const String&) override {}
  void SetPaneMode(uint32_t) override {}
  void ShowMessage(const String&, uint32_t) override {}
};

// Says yes at once to whatever the save asks, since a real question box would block the loop.
class BenchQuestions : public QuestionBox {
 public:
  int Ask(HWND, const String&, const String&, uint32_t, uint32_t, uint32_t) override { return IDYES; }
};

// What both save benchmarks share: the server's catalogue, the noise
// animation and a folder of their own for the files.
class SaveFixture {
 public:
  // A failure here raises no error. A missing folder leaves m_folder empty and a missing server
  // leaves writerIndex at -1, and Ready reports either one, so callers must ask it before they
  // save.
  SaveFixture() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Must be a writable array, because mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/corv-save-bench-XXXXXX";
    if (const char* made = mkdtemp(folder)) m_folder = std::string(made) + "/";
    settings.TemporaryFolder = m_folder.c_str();
    if (catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule) == kStatusOk) {
      catalog.FindByName(&writerIndex, kSaveWriter, kCategoryExport);
    }
    content = MakeNoise(manager, 8, kSaveSide, kSaveFrames);
  }
  // The content is released and the catalogue shut down while COM is still initialised. The
  // members themselves are destroyed only after this body.
  ~SaveFixture() {
    content.Set(nullptr);
    catalog.Shutdown();
    std::filesystem::remove_all(m_folder);
    CoUninitialize();
  }
  bool Ready() const { return writerIndex >= 0 && !m_folder.empty(); }
  String Target() const { return (m_folder + "saved.crv").c_str(); }

  // Members are destroyed in reverse order, so the temporary registry outlives the settings and
  // the catalogue declared after it.
  TemporaryRegistry registry;
  FrameSettings settings;
  PluginCatalog catalog;
  BufferManager manager;
  RefPtr<DocData> content;
  int32_t writerIndex = -1;

 private:
  std::string m_folder;
};

// The main frame of the save: it completes what the operation thread posts.
class SaveHost {
 public:
  explicit SaveHost(SaveFixture& fixture) : m_fixture(fixture) {
    current = this;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "OperationsBenchSaveFrame";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "OperationsBenchSaveFrame", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
    frame.document.Set(new BenchDocument(fixture.content));
    // The order is fixed by what each object takes: the progress manager needs the window, the
    // queue needs both, the submitter needs the queue, and the saver needs the submitter.
    progress = std::make_unique<ProgressManager>(statusBar, questions, window);
    progress->AddOwner(&frame.document->Owner());
    queue = std::make_unique<TaskQueue>(window, progress.get());
    InstallSaveExecutor(queue->Executors(), fixture.catalog);
    submitter = std::make_unique<DocOpSubmitter>(*queue, frame);
    saver = std::make_unique<DocumentSaver>(processor, *submitter, fixture.catalog, questions, window);
  }
  ~SaveHost() {
    // Operations stop first, so that nothing runs while the parts are taken down in the reverse of
    // their building order. The owner is removed while the document still exists, and the window
    // goes after the queue that posts to it.
    queue->StopAll();
    progress->RemoveOwner(&frame.document->Owner());
    saver.reset();
    submitter.reset();
    queue.reset();
    progress.reset();
    frame.document.Set(nullptr);
    DestroyWindow(window);
    current = nullptr;
  }

  // Submitted, and served until its completion has put the file in place.
  Status Save() {
    // Read before the submission, so a completion that arrives during SaveDocument is counted as
    // well. Read afterwards, it could already include that completion, and the loop below would
    // wait for another that never comes.
    const int before = completions;
    const Status submitted = saver->SaveDocument(m_fixture.writerIndex, nullptr, m_fixture.Target(), *frame.document,
                                                 "", false, 0);
    // A refused submission has no completion to wait for.
    if (submitted != kStatusOk) return submitted;
    while (completions == before) {
      // Sleeps without handles until a message arrives. The inner loop then empties the queue,
      // since this wait wakes for new input and not for messages already looked at.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return lastCompletion;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgDocOpDone && current) {
      // Runs on the thread that called Save, from its message loop, so the completion work is part
      // of the measured time.
      current->lastCompletion = CompleteOperation(current->processor, *current->progress, *current->submitter,
                                                  reinterpret_cast<DocOpTask*>(lParam));
      ++current->completions;
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  // Proc is a static callback without an instance pointer and finds its host here, so only one
  // SaveHost may exist at a time.
  static inline SaveHost* current = nullptr;
  SaveFixture& m_fixture;
  HWND window{};
  BenchFrame frame;
  DocCommandProcessor processor{frame};
  BenchStatusBar statusBar;
  BenchQuestions questions;
  std::unique_ptr<ProgressManager> progress;
  std::unique_ptr<TaskQueue> queue;
  std::unique_ptr<DocOpSubmitter> submitter;
  std::unique_ptr<DocumentSaver> saver;
  int completions = 0;
  Status lastCompletion = kStatusOk;
};

void SavePipeline(benchmark::State& state) {
  SaveFixture fixture;
  if (!fixture.Ready()) {
    state.SkipWithError("the CRV writer or the folder is missing");
    return;
  }
  {
    // Built once, outside the loop: an iteration covers one save, not the set-up of window and
    // queue.
    SaveHost host(fixture);
    Status status = kStatusOk;
    for (auto _ : state) status = host.Save();
    if (status != kStatusOk) state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(state.iterations() * kSaveBytes);
}
// Wall-clock time is needed because the operation thread does the writing, which the CPU time of
// this thread would miss.
BENCHMARK(SavePipeline)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExportWriterPeer(benchmark::State& state) {
  SaveFixture fixture;
  WCHAR path[kWidePathUnits];
  if (!fixture.Ready() || !ToWidePath(fixture.Target(), path)) {
    state.SkipWithError("the CRV writer or the folder is missing");
    return;
  }
  Status status = kStatusOk;
  for (auto _ : state) {
    IExportWriter* made = nullptr;
    if (FAILED(fixture.catalog.CreateInstance(fixture.writerIndex, IID_IExportWriter, reinterpret_cast<void**>(&made)))) {
      status = kStatusFailed;
      break;
    }
    PluginRef<IExportWriter> writer;
    writer.Adopt(made);
    // Writes straight to the target path on this thread, with a new writer each time. SaveToWriter
    // runs only if Open succeeded, while Close follows in both cases.
    status = SUCCEEDED(writer->Open(fixture.content.Get(), path)) ? fixture.content->SaveToWriter(writer.get())
                                                                 : kStatusFailed;
    writer->Close();
  }
  if (status != kStatusOk) state.SkipWithError("the writer failed");
  state.SetBytesProcessed(state.iterations() * kSaveBytes);
}
BENCHMARK(ExportWriterPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
