// The whole desktop composed and shown, in frames per second: every window
// repainting at once, and one window dragged across the others. Frames go
// through the SDL display; without a host display SDL's offscreen window
// takes them, so the copy to the window is measured all the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// A memcpy of the desktop's bytes, as many times as there were frames, in
// seconds: the physical limit a frame is measured against.
double DesktopCopySeconds(int64_t frames) {
  std::vector<uint32_t> from(size_t{kWidth} * kHeight, 1), to(from.size());
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < frames; ++i) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// frame_vs_memcpy: how many memcpy times of the desktop's bytes one frame takes.
void Report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["frame_vs_memcpy"] = frameSeconds / DesktopCopySeconds(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::string display = std::getenv("CORV_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  state.SetLabel(display == "sdl" && driver != nullptr ? display + " " + driver : display);
}

// Every window repaints and the whole desktop is shown.
void BM_FullDesktopRepaint(benchmark::State& state) {
  TheDesktop();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    RedrawWindow(GetDesktopWindow(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Pump();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  Report(state, start);
}

// The floating window moves a step a frame, back and forth across the
// desktop; what it uncovers repaints.
void BM_WindowDrag(benchmark::State& state) {
  Desktop& desktop = TheDesktop();
  int x = 0;
  int step = kDragStep;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    x += step;
    if (x < 0 || x > kWidth - 400) step = -step;
    SetWindowPos(desktop.floating, HWND(), x, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  Report(state, start);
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
