// Reels of 100, 1,000 and 10,000 frames of 256 x 256 in a 1,200-pixel-wide
// reel on the headless desktop: a line step, a page step and a jump to the
// far end, each with its planning and its repaint. The 10,000-frame step
// must cost at most 1.25 times the 100-frame one: scrolling, painting and
// planning follow the visible cells, never the frame count.
#include <benchmark/benchmark.h>

#include "app/preferences/FrameSettings.h"
#include "framework/core/app/Application.h"
#include "imaging/buffers/BufferManager.h"
#include "platform/kernel.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "views/reel/CtlReel.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 140;

// An animation window as the reel sees it, without a window of its own.
class BenchWindow : public DocMdiChild, public ReelHost {
 public:
  explicit BenchWindow(DocData* content) : DocMdiChild(2), m_view(new ImageView(content)) {}

  uint32_t NextSerial() override { return 0; }
  RefPtr<ImageView> GetImageView() override { return m_view; }
  void UpdateFromReel(uint32_t, uint32_t, uint32_t) override {}
  void GoToFrameFromReel(uint32_t frame) override { m_view->SetCurrentFrame(frame); }
  void SeekPlayback(uint32_t) override {}
  bool IsReelShown() const override { return true; }
  CtlReel* GetReel() override { return nullptr; }
  HWND BusyWindow() override { return HWND(); }
  HWND FocusAfterReel() override { return HWND(); }

 private:
  RefPtr<ImageView> m_view;
};

class ReelBench {
 public:
  explicit ReelBench(int frames) {
    m_application.SetShortName("CorvReelBench");
    m_application.Init(GetModuleHandleA(nullptr));
    m_settings.Load("CorvReelBench");
    GridCtl::RegisterClass();
    ImageInfo info{};
    info.pixelFormat = 8;
    info.width = info.height = 256;
    info.xDpi = info.yDpi = 75;
    info.layerCount = 1;
    info.frameCount = static_cast<uint32_t>(frames);
    info.version = 1;
    info.defaultFrameDelayNs = 100 * TimeSpan::kNsPerMillisecond;
    m_content = RefPtr<DocData>(new DocData(m_manager));
    m_content->Create(info);
    m_window = RefPtr<BenchWindow>(new BenchWindow(m_content.Get()));
    m_reel.Create(nullptr, WS_POPUP | WS_VISIBLE | WS_HSCROLL, 0, 0, kWidth, kHeight, kReelControlId);
    m_reel.SetWindow(m_window.Get());
    UpdateWindow(m_reel.GetHandle());
  }
  ~ReelBench() {
    m_reel.Destroy();
    GridCtl::UnregisterClass();
    m_application.Term(GetModuleHandleA(nullptr));
  }
  // One scroll with its planning, then the repaint it caused.
  void Scroll(int code) {
    SendMessageA(m_reel.GetHandle(), WM_HSCROLL, static_cast<WPARAM>(code), 0);
    UpdateWindow(m_reel.GetHandle());
  }
  int Position() const { return const_cast<CtlReel&>(m_reel).Horizontal().GetPos(); }
  int Last() const { return const_cast<CtlReel&>(m_reel).Horizontal().LastPosition(); }

 private:
  TemporaryRegistry m_registry;
  Application m_application;
  FrameSettings m_settings;
  BufferManager m_manager;
  RefPtr<DocData> m_content;
  RefPtr<BenchWindow> m_window;
  CtlReel m_reel;
};

// Steps forward; at the end the reel starts again from the first cell.
void Step(benchmark::State& state, int code) {
  ReelBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (bench.Position() >= bench.Last()) {
      state.PauseTiming();
      bench.Scroll(SB_TOP);
      state.ResumeTiming();
    }
    bench.Scroll(code);
  }
}

void LineStep(benchmark::State& state) { Step(state, SB_LINEDOWN); }
void PageStep(benchmark::State& state) { Step(state, SB_PAGEDOWN); }

void JumpToEnd(benchmark::State& state) {
  ReelBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.Scroll(SB_BOTTOM);
    state.PauseTiming();
    bench.Scroll(SB_TOP);
    state.ResumeTiming();
  }
}

BENCHMARK(LineStep)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(PageStep)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(JumpToEnd)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
