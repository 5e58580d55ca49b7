// The whole desktop composed and shown, in frames per second: every window
// repainting at once, and one window dragged across the others. Frames go
// through the SDL display; without a host display SDL's offscreen window
// takes them, so the copy to the window is measured all the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kDragStep = 8;
const char kLine[] = "The quick brown fox jumps over the lazy dog 0123456789";

// A client area like a document's: bands of colour under lines of text.
LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const HBRUSH bands[] = {CreateSolidBrush(RGB(240, 240, 240)), CreateSolidBrush(RGB(200, 220, 255)),
                                 CreateSolidBrush(RGB(255, 230, 200)), CreateSolidBrush(RGB(220, 255, 220))};
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  for (int y = 0, band = 0; y < client.bottom; y += 16, ++band) {
    RECT row{0, y, client.right, y + 16};
    FillRect(dc, &row, bands[band % 4]);
  }
  SetBkMode(dc, TRANSPARENT);
  for (int y = 2; y < client.bottom; y += 16) TextOutA(dc, 6, y, kLine, static_cast<int>(std::strlen(kLine)));
  EndPaint(window, &paint);
  return 0;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A frame filling the desktop with a canvas and two panels of buttons, and
// a floating window above it.
struct Desktop {
  Desktop() {
    bool hostDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    setenv("CORV_DISPLAY", "sdl", 0);
    if (!hostDisplay) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetDesktopSize(kWidth, kHeight);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Painter;
    windowClass.lpszClassName = "BenchPainter";
    RegisterClassA(&windowClass);
    frame = CreateWindowExA(0, "BenchPainter", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                            kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "BenchPainter", "", WS_CHILD | WS_VISIBLE, 200, 0, 880, 740, frame, nullptr, nullptr, nullptr);
    for (int panel = 0; panel < 2; ++panel) {
      HWND side = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, panel * 1080, 0, 192, 740,
                                  frame, nullptr, nullptr, nullptr);
      for (int row = 0; row < 24; ++row) {
        CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 8 + row * 30, 176, 26, side,
                        nullptr, nullptr, nullptr);
      }
    }
    floating = CreateWindowExA(0, "BenchPainter", "Floating", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    Pump();
  }
  ~Desktop() {
    DestroyWindow(floating);
    DestroyWindow(frame);
    Pump();
  }
  HWND frame;
  HWND floating;
};

// Made by the first benchmark that runs; its windows go before the thread
// ends.
std::unique_ptr<Desktop> desktop;

Desktop& TheDesktop() {
  if (desktop == nullptr) desktop = std::make_unique<Desktop>();
  return *desktop;
}

double ProcessSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Each frame is timed and, right after it, a memcpy of the desktop's bytes
// with its buffers already in the cache (a first copy warms them), the
// physical limit the frame is measured against, so both see the same
// machine. frame_vs_memcpy takes the process's processor time of both, which
// a shared machine's other work does not inflate; frame_vs_memcpy_wall the
// wall-clock times of the same runs.
class FrameClock {
 public:
  FrameClock() : from_(size_t{kWidth} * kHeight, 1), to_(from_.size()) {}
  template <class F>
  void Frame(F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessSeconds();
    frame();
    const double cpuMiddle = ProcessSeconds();
    const auto middle = std::chrono::steady_clock::now();
    Copy();
    const auto copyStart = std::chrono::steady_clock::now();
    const double cpuCopyStart = ProcessSeconds();
    Copy();
    const double cpuEnd = ProcessSeconds();
    const auto end = std::chrono::steady_clock::now();
    frames_ += cpuMiddle - cpuStart;
    copies_ += cpuEnd - cpuCopyStart;
    wallFrames_ += std::chrono::duration<double>(middle - start).count();
    wallCopies_ += std::chrono::duration<double>(end - copyStart).count();
  }
  // frame_vs_memcpy: how many memcpy times of the desktop's bytes one frame takes.
  void Report(benchmark::State& state) const {
    state.counters["frame_vs_memcpy"] = frames_ / copies_;
    state.counters["frame_vs_memcpy_wall"] = wallFrames_ / wallCopies_;
    state.counters["fps"] = static_cast<double>(state.iterations()) / wallFrames_;
    std::string display = std::getenv("CORV_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    state.SetLabel(display == "sdl" && driver != nullptr ? display + " " + driver : display);
  }

 private:
  void Copy() {
    std::memcpy(to_.data(), from_.data(), from_.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
  }

  std::vector<uint32_t> from_, to_;
  double frames_ = 0, copies_ = 0;
  double wallFrames_ = 0, wallCopies_ = 0;
};

// Every window repaints and the whole desktop is shown.
void BM_FullDesktopRepaint(benchmark::State& state) {
  TheDesktop();
  FrameClock clock;
  for (auto _ : state) {
    clock.Frame([] {
      RedrawWindow(GetDesktopWindow(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      Pump();
    });
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  clock.Report(state);
}

// The floating window moves a step a frame, back and forth across the
// desktop; what it uncovers repaints.
void BM_WindowDrag(benchmark::State& state) {
  Desktop& desktop = TheDesktop();
  FrameClock clock;
  int x = 0;
  int step = kDragStep;
  for (auto _ : state) {
    x += step;
    if (x < 0 || x > kWidth - 400) step = -step;
    clock.Frame([&] {
      SetWindowPos(desktop.floating, HWND(), x, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      Pump();
    });
  }
  clock.Report(state);
}

}  // namespace

BENCHMARK(BM_FullDesktopRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDrag)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  desktop.reset();
  benchmark::Shutdown();
  return 0;
}
