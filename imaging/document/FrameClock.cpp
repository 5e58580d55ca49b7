/*
 * Turns frame delays into start times and schedules playback from them. StartTime keeps a running
 * sum of played delays and moves it forward or back from where it last stood; ranges, Start and
 * Advance all go through it. Start fixes an origin on the extended millisecond clock, and Advance
 * adds the next frame's start time to that origin, so Start has to come first. The millisecond
 * source and its latest reading are shared by all clocks in the process.
 */
#include "imaging/document/FrameClock.h"

#include <algorithm>
#include <atomic>

#include "platform/timers.h"

namespace {

uint32_t PlatformMilliseconds() { return timeGetTime(); }

// Frames without a delay (a GIF image without a graphic control block
// stores 0) would all pass at once: they play for 100 ms, as viewers show
// them.
constexpr int64_t kUndelayedFramePlayedNs = 100 * TimeSpan::kNsPerMillisecond;

TimeSpan PlayedDelay(const TimeSpan& delay) {
  return delay.nanoseconds <= 0 ? TimeSpan(kUndelayedFramePlayedNs) : delay;
}

std::atomic<FrameClock::MillisecondSource> g_source{PlatformMilliseconds};
// The latest extended reading, starting from the first one.
std::atomic<uint64_t>& LastMilliseconds() {
  // Being local to the function, the first reading is taken at first use and not during static
  // initialisation.
  static std::atomic<uint64_t> last{g_source.load()()};
  return last;
}

// Extends the 32-bit counter by adding the signed difference to the last reading. After 0xFFFFFFF0
// a reading of 0x10 is a step of 32 and gives 0x100000010. This holds while readings are less than
// 2^31 ms, about 24 days, apart.
uint64_t ExtendedMilliseconds() {
  std::atomic<uint64_t>& latest = LastMilliseconds();
  const uint32_t low = g_source.load()();
  uint64_t last = latest.load();
  for (;;) {
    // Readings of other threads may be a little older or newer: the one that
    // lies nearest to the last reading is the one meant.
    const int32_t step = static_cast<int32_t>(low - static_cast<uint32_t>(last));
    const uint64_t now = last + static_cast<uint64_t>(static_cast<int64_t>(step));
    // An older reading is returned but not stored, so the shared value never moves back here.
    if (step <= 0) return now;
    if (latest.compare_exchange_weak(last, now)) return now;
  }
}

}  // namespace

void FrameClock::SetMillisecondSource(MillisecondSource source) {
  g_source.store(source ? source : PlatformMilliseconds);
  // Restarts the count at the new source, whose first value would otherwise be taken as a step
  // from the old one.
  LastMilliseconds().store(g_source.load()());
}

TimeSpan FrameClock::Now() {
  return TimeSpan(static_cast<int64_t>(ExtendedMilliseconds()) * TimeSpan::kNsPerMillisecond);
}

// With delays of 50, 0 and 30 ms, frame 2 starts at 150 ms; asking for frame 1 next takes frame
// 1's 100 ms off again and gives 50.
Status FrameClock::StartTime(uint32_t frame, TimeSpan* time) {
  DocData& content = *m_content;
  content.Lock();
  if (frame > content.FrameCount()) {
    content.Unlock();
    return kStatusInvalidArgument;
  }
  if (!m_cacheValid) {
    m_cachedTime = TimeSpan();
    m_cachedFrame = 0;
    m_cacheValid = 1;
  }
  for (; m_cachedFrame < frame; ++m_cachedFrame) {
    m_cachedTime += PlayedDelay(content.Frame(m_cachedFrame).delay);
  }
  while (m_cachedFrame > frame) {
    m_cachedTime -= PlayedDelay(content.Frame(--m_cachedFrame).delay);
  }
  *time = m_cachedTime;
  content.Unlock();
  return kStatusOk;
}

// Both ends are included: the end of the last frame is the start of the one after it.
Status FrameClock::RangeDuration(uint32_t first, uint32_t last, TimeSpan* out) {
  TimeSpan end;
  TimeSpan start;
  Status status = StartTime(last + 1, &end);
  if (status == kStatusOk) {
    status = StartTime(first, &start);
  }
  if (status == kStatusOk) {
    *out = end - start;
  }
  return status;
}

Status FrameClock::GetFrameRangeDuration(DocData* content, uint32_t first, uint32_t last, TimeSpan* out) {
  FrameClock clock(content);
  return clock.RangeDuration(first, last, out);
}

// With delays of 50, 0 and 30 ms, a time of 120 gives frame 1 and leaves 70. Past the end the last
// frame is returned, and time keeps what lies beyond the end.
uint32_t FrameClock::FrameAtTime(DocData* content, TimeSpan* time) {
  content->Lock();
  const int64_t count = content->FrameCount();
  int64_t frame = 0;
  while (frame < count && *time >= PlayedDelay(content->Frame(frame).delay)) {
    *time -= PlayedDelay(content->Frame(frame).delay);
    ++frame;
  }
  content->Unlock();
  return static_cast<uint32_t>(count > 0 ? std::min(frame, count - 1) : 0);
}

void FrameClock::SetContent(DocData* content) {
  m_content.Set(content);
  m_cacheValid = 0;
}

void FrameClock::Start(uint32_t frame) {
  m_started = 1;
  m_frame = frame;
  TimeSpan start;
  StartTime(frame, &start);
  // Puts the origin where frame 0 would have started for this frame to start now.
  m_startOrigin = m_origin = Now() - start;
}

Status FrameClock::Advance(TimeSpan* next) {
  *next = TimeSpan(kNever);
  if (m_stopped) {
    return kStatusOk;
  }
  TimeSpan t;
  const Status status = StartTime(m_frame + 1, &t);
  if (status != kStatusOk) {
    return status;
  }
  // Moves on only after StartTime succeeded. The end of the last frame still counts as a change;
  // the call after it fails and leaves next at kNever.
  ++m_frame;
  const TimeSpan scheduled = m_origin + t;
  const TimeSpan now = Now();
  if (now <= scheduled) {
    *next = scheduled;
  } else {
    // A change due at 1000 ms but reached at 1030 moves the origin by 30 ms, so later frames keep
    // their full delays.
    m_origin = now - t;
    *next = now;
  }
  return kStatusOk;
}
