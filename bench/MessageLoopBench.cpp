// Posted messages per second through the application's message pump with
// its whole chain in place (accelerators, MDI client, a current modeless
// dialog, 300 shortcuts), against bare PeekMessageA and DispatchMessageA on
// the same queue in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIClient.h"
#include "framework/core/windows/Window.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/menus.h"
#include "platform/resources.h"

namespace {

constexpr int kBatch = 256;
constexpr UINT kWork = WM_APP + 5;
constexpr int kShortcutCount = 300;

// A shortcut manager's cost: every key message is compared with each binding.
class ShortcutTable : public IShortcutTranslator {
 public:
  ShortcutTable() {
    for (int i = 0; i < kShortcutCount; ++i) {
      m_keys[i] = static_cast<UINT>(0x70 + i % 24);
    }
  }
  BOOL Translate(const MSG* message) override {
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
      return FALSE;
    }
    for (UINT key : m_keys) {
      if (key == message->wParam) {
        return TRUE;
      }
    }
    return FALSE;
  }

 private:
  UINT m_keys[kShortcutCount] = {};
};

INT_PTR CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The frame, its MDI client, a docked panel and the accelerators, for one run.
class LoopSetup {
 public:
  LoopSetup() {
    m_app.SetShortName("CorvBench");
    m_app.Init(GetModuleHandleA(nullptr));
    m_frame.Create("Pavix.RedrawHV", "Bench", WS_OVERLAPPEDWINDOW, 0, 0, 0, 400, 300, HWND(), nullptr, 0);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(CreatePopupMenu().value), "&Window");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(CreatePopupMenu().value), "&Help");
    SetMenu(m_frame.GetHandle(), bar);
    m_app.SetFallbackMainWnd(m_frame.GetHandle());
    m_client.Create(0xFF00);
    struct {
      DLGTEMPLATE header;
      WORD menu, windowClass, title;
    } panel{{WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 80, 40}, 0, 0, 0};
    m_panel = CreateDialogIndirectParamA(HINSTANCE(), &panel.header, m_frame.GetHandle(), PanelProc, 0);
    m_app.currentModeless = m_panel;
    ACCEL accelerators[] = {{FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY | FCONTROL, 'O', 101}};
    m_app.accelerators = CreateAcceleratorTableA(accelerators, 2);
    m_app.SetShortcuts(new ShortcutTable);
  }
  ~LoopSetup() {
    DestroyAcceleratorTable(m_app.accelerators);
    m_frame.Destroy();
    m_app.Term(GetModuleHandleA(nullptr));
  }
  Application& app() { return m_app; }
  HWND frame() const { return m_frame.GetHandle(); }
  HWND client() const { return m_client.GetHandle(); }

 private:
  Application m_app;
  Window m_frame;
  MDIClient m_client;
  HWND m_panel{};
};

void PostBatch(HWND window) {
  for (int i = 0; i < kBatch; ++i) {
    PostMessageA(window, kWork, static_cast<WPARAM>(i), 0);
  }
}

// Seconds for one batch through bare peek and dispatch.
double BareBatch(HWND window) {
  PostBatch(window);
  const auto start = std::chrono::steady_clock::now();
  MSG message{};
  while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
    DispatchMessageA(&message);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BareDispatch(benchmark::State& state) {
  LoopSetup setup;
  for (auto _ : state) {
    state.PauseTiming();
    PostBatch(setup.frame());
    state.ResumeTiming();
    MSG message{};
    while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      DispatchMessageA(&message);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BareDispatch);

void PumpMessageChain(benchmark::State& state) {
  LoopSetup setup;
  double pumpSeconds = 0;
  double bareSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PostBatch(setup.frame());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    MSG message{};
    while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      setup.app().PumpMessage(setup.frame(), setup.client(), setup.app().accelerators, &message, nullptr, nullptr);
    }
    pumpSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    bareSeconds += BareBatch(setup.frame());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  // Above 1 the chain is slower; the goal is at most 2 (at least half the speed).
  state.counters["time_vs_bare"] = bareSeconds > 0 ? pumpSeconds / bareSeconds : 0;
}
BENCHMARK(PumpMessageChain);

}  // namespace

BENCHMARK_MAIN();
