#include "imaging/document/FrameClock.h"

#include <algorithm>

#include "platform/timers.h"

TimeSpan FrameClock::Now() {
  return TimeSpan(static_cast<int64_t>(timeGetTime()) * TimeSpan::kNsPerMillisecond);
}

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
    m_cachedTime += content.Frame(m_cachedFrame).delay;
  }
  while (m_cachedFrame > frame) {
    m_cachedTime -= content.Frame(--m_cachedFrame).delay;
  }
  *time = m_cachedTime;
  content.Unlock();
  return kStatusOk;
}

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

uint32_t FrameClock::FrameAtTime(DocData* content, TimeSpan* time) {
  content->Lock();
  const int64_t count = content->FrameCount();
  int64_t frame = 0;
  while (frame < count && *time >= content->Frame(frame).delay) {
    *time -= content->Frame(frame).delay;
    ++frame;
  }
  content->Unlock();
  return static_cast<uint32_t>(count > 0 ? std::min(frame, count - 1) : 0);
}

void FrameClock::Start(uint32_t frame) {
  m_started = 1;
  m_frame = frame;
  TimeSpan start;
  StartTime(frame, &start);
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
  ++m_frame;
  const TimeSpan scheduled = m_origin + t;
  const TimeSpan now = Now();
  if (now <= scheduled) {
    *next = scheduled;
  } else {
    m_origin = now - t;
    *next = now;
  }
  return kStatusOk;
}
