// Undo plus redo of an operation step on a 500-frame, 4-layer document at two
// cell sizes beside one shallow copy of that document (the step exchanges
// references only, so the cell size must not matter), and a whole empty
// operation (submit, run, completion) beside a bare post-and-answer between
// the same two threads.
#include <benchmark/benchmark.h>

#include "app/preferences/FrameSettings.h"
#include "framework/core/threads/UIThread.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/commands/CmdCalls.h"
#include "operations/history/UndoState.h"
#include "operations/tasks/TaskQueue.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "platform/messages.h"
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

}  // namespace

BENCHMARK_MAIN();
