// Undo plus redo of an operation step on a 500-frame, 4-layer document at two
// cell sizes beside one shallow copy of that document (the step exchanges
// references only, so the cell size must not matter), and a whole empty
// operation (submit, run, completion) beside a bare post-and-answer between
// the same two threads; a colour filter over one 4096 x 4096 cell through
// the whole executor (fresh instance, surface, 256 x 256 blocks, the cell's
// copy) beside a memcpy of the cell's bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/threads/UIThread.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/Dib.h"
#include "operations/commands/CmdCalls.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/params/PluginParams.h"
#include "operations/history/UndoState.h"
#include "operations/tasks/TaskQueue.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "platform/com.h"
#include "platform/messages.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"

namespace {

class BenchDocument : public OpDocument {
 public:
  explicit BenchDocument(RefPtr<DocData> content) : m_content(std::move(content)) {}
  uint32_t Id() override { return 1; }
  uint32_t Kind() override { return kDocKindAnimation; }
  RefPtr<DocData> Content() override { return m_content; }
  void SetContent(DocData* content) override { m_content.Set(content); }
  void MarkModified() override {}
  void RefreshTitles() override {}
  bool UndoDisabled() override { return false; }
  void SetUndoDisabled(bool) override {}
  bool Busy() override { return false; }
  ProgressOwner& Owner() override { return m_owner; }
  void LockWindows() override {}
  void UnlockWindows() override {}
  int32_t WindowCount() override { return 0; }
  OpWindow* Window(int32_t) override { return nullptr; }
  void RefreshWindows() override {}
  void NotifyUndoStateChange(const UndoState&) override {}
  void InvalidateFrames(const FrameLayerSelection&) override {}
  void UpdateAllWindows(uint32_t, uint32_t, uint32_t) override {}

 private:
  RefPtr<DocData> m_content;
  ProgressOwner m_owner;
};

class BenchPanel : public LayerPanel {
 public:
  void Fill(OpWindow*, bool) override {}
  void SetLayerSelection(const FrameLayerSelection&) override {}
  Status GetLayerSelection(FrameLayerSelection&) override { return 0; }
  void RepaintItems() override {}
  void RefreshControls() override {}
};

class BenchFrame : public FrameServices {
 public:
  RefPtr<OpDocument> FindDocumentById(uint32_t id) override {
    return id == 1 ? RefPtr<OpDocument>(document.Get()) : RefPtr<OpDocument>();
  }
  RefPtr<OpWindow> ActiveWindow() override { return {}; }
  void ShowStatusText(const String&, uint32_t) override {}
  void SetUndoText(const String&) override {}
  intptr_t RunMenuCommand(uint32_t) override { return 1; }
  LayerPanel& Layers() override { return panel; }
  void ReplaceDocData(DocData*, DocData*) override {}
  PluginCatalog& Catalog() override { return catalog; }
  bool RecordRecentFilter(const String&, const ParameterSet&, const ParameterSet&, ToolSet*, uint32_t) override {
    return true;
  }

  RefPtr<BenchDocument> document;
  BenchPanel panel;
  PluginCatalog catalog;
};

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

void UndoRedoStep(benchmark::State& state) {
  FrameSettings settings;
  settings.Undo_Enable = 1;
  BufferManager manager;
  BenchFrame frame;
  frame.document.Set(new BenchDocument(MakeDocument(manager, static_cast<uint32_t>(state.range(0)))));
  {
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
BENCHMARK(UndoRedoStep)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

void CopyDocumentPeer(benchmark::State& state) {
  BufferManager manager;
  RefPtr<DocData> doc = MakeDocument(manager, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    RefPtr<DocData> copy(new DocData(manager));
    doc->CopyTo(*copy, false);
    benchmark::DoNotOptimize(copy.Get());
  }
}
BENCHMARK(CopyDocumentPeer)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

constexpr UINT kEmptyOperation = 2353;
constexpr UINT kAnswer = 0x8400;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MsgDocOpDone) {
    reinterpret_cast<DocOpTask*>(lParam)->Release();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeFrameWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FrameProc;
  windowClass.lpszClassName = "OperationsBenchFrame";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "OperationsBenchFrame", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
}

void EmptyOperation(benchmark::State& state) {
  FrameSettings settings;
  settings.Progress_Tool_WaitAsync = 10000;
  const HWND window = MakeFrameWindow();
  {
    TaskQueue queue(window, nullptr);
    queue.Executors().Set(kEmptyOperation, [](DocOpThread&, DocOpTask&, RefObject*) { return kStatusOk; });
    queue.StartThread();
    for (auto _ : state) {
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
  const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EchoThread thread(window, done);
  thread.Start();
  while (!thread.IsRunning()) Sleep(1);
  for (auto _ : state) {
    ResetEvent(done);
    PostThreadMessageA(thread.GetThreadId(), kAnswer, 0, 0);
    WaitForSingleObject(done, INFINITE);
    MSG msg;
    while (PeekMessageA(&msg, HWND(), kAnswer, kAnswer, PM_REMOVE)) DispatchMessageA(&msg);
  }
  PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
  while (thread.IsRunning()) Sleep(1);
  CloseHandle(done);
  DestroyWindow(window);
}
BENCHMARK(PostAndAnswerPeer)->Unit(benchmark::kMicrosecond);

constexpr int32_t kFilterSide = 4096;
constexpr char kFilterName[] = "PAVIX.BMPGrayScaleCF";

// A cell of seeded noise, written as rows through a Dib so every tile holds pixels.
RefPtr<DocData> MakeNoiseCell(BufferManager& manager, uint32_t format) {
  RefPtr<DocData> doc(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = format;
  info.width = info.height = kFilterSide;
  info.xDpi = info.yDpi = 75;
  info.frameCount = info.layerCount = 1;
  info.version = 1;
  doc->Create(info);
  Dib noise;
  noise.Create(PixelFormat::Bgra32, kFilterSide, kFilterSide, false, 75, 75);
  std::mt19937 random(format);
  for (uint32_t y = 0; y < noise.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(noise.Row(y));
    for (uint32_t x = 0; x < noise.Width(); ++x) row[x] = random();
  }
  RefPtr<TiledBitmap> cell;
  doc->LockCell(cell, 0, 0);
  cell->CopyFromDib(&noise, nullptr, false);
  doc->MarkCellModified(0, 0);
  return doc;
}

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
    RefPtr<BenchDocument> document(new BenchDocument(MakeNoiseCell(manager, format)));
    DocOpExecutors executors;
    InstallPluginExecutors(executors, catalog);
    DocOpThread thread(executors, HWND());
    RefPtr<FilterParams> params(new FilterParams);
    params->pluginName = kFilterName;
    Status status = kStatusOk;
    for (auto _ : state) {
      RefPtr<DocOpTask> task(new DocOpTask);
      task->document.Set(document.Get());
      task->working.Set(new DocData(manager));
      document->Content()->CopyTo(*task->working, false);
      task->submitted.AddFrame(0);
      task->submitted.AddLayer(0);
      status = (*executors.Find(kDocOpApplyFilter))(thread, *task, params.Get());
    }
    if (status != kStatusOk) state.SkipWithError("the filter failed");
    state.SetBytesProcessed(state.iterations() * int64_t{kFilterSide} * kFilterSide * (format == 9 ? 8 : 4));
    document.Set(nullptr);
    catalog.Shutdown();
  }
  CoUninitialize();
}
BENCHMARK(ApplyFilterOperation)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

void CellMemcpyPeer(benchmark::State& state) {
  const size_t bytes = size_t{kFilterSide} * kFilterSide * (state.range(0) == 9 ? 8 : 4);
  std::vector<uint8_t> from(bytes, 0x5a);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(CellMemcpyPeer)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
