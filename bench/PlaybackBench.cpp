// 1, 8 and 32 views playing 10 ms frames through the timer engine: how late
// each tick reaches its window after its due time (median and 99th
// percentile, in microseconds), beside a bare platform one-shot timer
// re-armed for the same frames over the same path (timer thread, post, this
// thread's queue). Engine and bare rounds alternate so that both meet the
// same load on a shared machine. The engine must stay within the bare timer's 99th percentile
// plus 1 ms, and never arm more than one event whatever the number of views.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/FrameClock.h"
#include "operations/playback/PlaybackMessages.h"
#include "operations/playback/TimerEngine.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr int64_t kFrameMs = 10;
constexpr int64_t kFrameUs = kFrameMs * 1000;
constexpr int64_t kRunMs = 2000;
constexpr int kRounds = 3;
constexpr UINT kBareDue = 0x8000 + 1;

class BenchView : public PlayedView {
 public:
  explicit BenchView(DocData* content) : m_content(content) {}
  RefPtr<DocData> Content() override { return m_content; }
  uint32_t CurrentFrame() override { return 0; }
  uint32_t PlayStartFrame() override { return 0; }
  void SetPlayStartFrame(uint32_t) override {}
  uint32_t Loop() override { return 0; }
  void SetLoop(uint32_t) override {}

 private:
  RefPtr<DocData> m_content;
};

// The platform's timer, counting the events armed at once.
class CountingTimer : public PlaybackTimer {
 public:
  MMRESULT GetDevCaps(TIMECAPS& caps) override { return timeGetDevCaps(&caps, sizeof caps); }
  MMRESULT BeginPeriod(UINT period) override { return timeBeginPeriod(period); }
  MMRESULT EndPeriod(UINT period) override { return timeEndPeriod(period); }
  UINT SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) override {
    m_callback = callback;
    m_user = user;
    m_live = true;
    maxArmed = std::max(maxArmed.load(), ++armed);
    const UINT id = timeSetEvent(delay, 1, &Fired, reinterpret_cast<DWORD_PTR>(this), TIME_ONESHOT);
    if (!id) Disarm();
    return id;
  }
  void Kill(UINT id) override {
    timeKillEvent(id);
    Disarm();
  }

  std::atomic<int> armed{0};
  std::atomic<int> maxArmed{0};

 private:
  // Whichever of firing and killing comes first counts the event off.
  void Disarm() {
    if (m_live.exchange(false)) --armed;
  }
  static void CALLBACK Fired(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<CountingTimer*>(user);
    self->Disarm();
    self->m_callback(id, message, self->m_user, 0, 0);
  }

  std::atomic<bool> m_live{false};
  LPTIMECALLBACK m_callback = nullptr;
  DWORD_PTR m_user = 0;
};

int64_t NowMs() { return FrameClock::Now().nanoseconds / TimeSpan::kNsPerMillisecond; }
// Finer than the frame clock's milliseconds, for the lateness alone.
int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))]);
}

// Frame k falls due at origin + k frames (microseconds); a tick serviced
// later than the next frame's time moves the origin, as the frame clock does.
struct FrameSchedule {
  int64_t origin;
  int64_t Lateness(int64_t frame, int64_t arrival) {
    const int64_t late = arrival - (origin + frame * kFrameUs);
    if (arrival > origin + (frame + 1) * kFrameUs) origin = arrival - (frame + 1) * kFrameUs;
    return late;
  }
  int64_t Due(int64_t frame) const { return origin + frame * kFrameUs; }
};

HWND MakeWindow() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// Lateness of ticks of views whose frames fall due every 10 ms from their start.
std::vector<int64_t> EngineLateness(int views, int& maxArmed) {
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = 8;
  info.width = info.height = 4;
  info.xDpi = info.yDpi = 75;
  info.layerCount = 1;
  info.frameCount = kRunMs / kFrameMs;
  info.version = 1;
  info.defaultFrameDelayNs = kFrameMs * TimeSpan::kNsPerMillisecond;
  doc->Create(info);
  HWND mainWindow = MakeWindow();
  std::vector<HWND> windows(static_cast<size_t>(views));
  std::vector<FrameSchedule> schedules(static_cast<size_t>(views));
  std::vector<ImageViewRef> refs;
  CountingTimer timer;
  std::vector<int64_t> lateness;
  {
    TimerEngine engine(mainWindow, timer);
    engine.Start();
    for (int v = 0; v < views; ++v) {
      windows[static_cast<size_t>(v)] = MakeWindow();
      refs.emplace_back(new BenchView(doc.Get()));
      schedules[static_cast<size_t>(v)].origin = NowUs();
      engine.AddClient(0, refs.back(), windows[static_cast<size_t>(v)], 0);
    }
    const int64_t end = NowMs() + kRunMs - 5 * kFrameMs;
    while (NowMs() < end) {
      MSG msg;
      if (GetMessageA(&msg, HWND(), 0, 0) <= 0) break;
      if (msg.message == MsgTimerDue) engine.OnTimerDue();
      if (msg.message != MsgTransportTick) continue;
      const int64_t arrival = NowUs();
      const size_t v = static_cast<size_t>(std::find(windows.begin(), windows.end(), msg.hwnd) - windows.begin());
      if (v == windows.size()) continue;
      lateness.push_back(schedules[v].Lateness(static_cast<int64_t>(msg.wParam), arrival));
    }
    for (const ImageViewRef& ref : refs) engine.RemoveClient(ref.Get());
    engine.Stop();
  }
  maxArmed = timer.maxArmed.load();
  for (HWND window : windows) DestroyWindow(window);
  DestroyWindow(mainWindow);
  return lateness;
}

void CALLBACK BareFired(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  PostMessageA(*reinterpret_cast<HWND*>(user), kBareDue, 0, 0);
}

// One bare one-shot timer re-armed for each 10 ms frame.
std::vector<int64_t> BareLateness() {
  HWND window = MakeWindow();
  std::vector<int64_t> lateness;
  FrameSchedule schedule{NowUs()};
  int64_t frame = 1;
  UINT armed = timeSetEvent(kFrameMs, 1, &BareFired, reinterpret_cast<DWORD_PTR>(&window), TIME_ONESHOT);
  const int64_t end = NowMs() + kRunMs - 5 * kFrameMs;
  while (NowMs() < end) {
    MSG msg;
    if (GetMessageA(&msg, HWND(), 0, 0) <= 0) break;
    if (msg.message != kBareDue) continue;
    const int64_t arrival = NowUs();
    lateness.push_back(schedule.Lateness(frame, arrival));
    ++frame;
    armed = timeSetEvent(static_cast<UINT>(std::max<int64_t>(1, (schedule.Due(frame) - NowUs() + 999) / 1000)), 1, &BareFired,
                 reinterpret_cast<DWORD_PTR>(&window), TIME_ONESHOT);
  }
  timeKillEvent(armed);
  DestroyWindow(window);
  return lateness;
}

void Playback(benchmark::State& state) {
  const int views = static_cast<int>(state.range(0));
  std::vector<int64_t> engine, bare;
  int maxArmed = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      int armed = 0;
      const std::vector<int64_t> engineRound = EngineLateness(views, armed);
      const std::vector<int64_t> bareRound = BareLateness();
      engine.insert(engine.end(), engineRound.begin(), engineRound.end());
      bare.insert(bare.end(), bareRound.begin(), bareRound.end());
      maxArmed = std::max(maxArmed, armed);
    }
  }
  const double engineP99 = Percentile(engine, 0.99) / 1000;
  const double bareP99 = Percentile(bare, 0.99) / 1000;
  state.counters["engine_p50_ms"] = Percentile(engine, 0.5) / 1000;
  state.counters["engine_p99_ms"] = engineP99;
  state.counters["bare_p50_ms"] = Percentile(bare, 0.5) / 1000;
  state.counters["bare_p99_ms"] = bareP99;
  state.counters["p99_over_bare_ms"] = engineP99 - bareP99;  // goal: at most 1
  state.counters["ticks"] = static_cast<double>(engine.size());
  state.counters["max_armed"] = maxArmed;  // goal: 1
}
BENCHMARK(Playback)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
