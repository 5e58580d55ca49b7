// Frame numbers to times and back over a content's frame delays as they
// play (a frame without a delay plays for 100 ms), and the schedule of
// frame changes during playback. Late frames are never skipped: a clock
// that falls behind moves its origin instead.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/TimeSpan.h"
#include "imaging/document/DocData.h"
#include "imaging/base/Status.h"

class FrameClock {
 public:
  static constexpr int64_t kNever = INT64_MAX;

  explicit FrameClock(DocData* content) : m_content(content) {}
  virtual ~FrameClock() = default;

  // Frame 0 to the frame count; the count itself is the end of the last frame.
  Status StartTime(uint32_t frame, TimeSpan* time);
  Status RangeDuration(uint32_t first, uint32_t last, TimeSpan* out);
  static Status GetFrameRangeDuration(DocData* content, uint32_t first, uint32_t last, TimeSpan* out);
  // The frame that time falls in; time becomes the offset into it.
  static uint32_t FrameAtTime(DocData* content, TimeSpan* time);

  DocData* Content() const { return m_content.Get(); }
  // Plays another content from the same frame and times.
  void SetContent(DocData* content);

  void Start(uint32_t frame);
  // The time of the next frame change, or kNever when stopped or at the end.
  Status Advance(TimeSpan* next);
  void SetStopped(bool stopped) { m_stopped = stopped ? 1 : 0; }
  uint32_t Frame() const { return m_frame; }

  // Now, in the multimedia timer's milliseconds, counted on past the 32-bit
  // wrap of the millisecond counter so that due times stay ordered.
  static TimeSpan Now();
  // Where the millisecond counter is read (timeGetTime); tests drive it.
  using MillisecondSource = uint32_t (*)();
  static void SetMillisecondSource(MillisecondSource source);

 private:
  uint32_t m_stopped = 0;
  uint32_t m_started = 0;
  uint32_t m_frame = 0;
  RefPtr<DocData> m_content;
  TimeSpan m_startOrigin;
  TimeSpan m_origin;
  TimeSpan m_cachedTime;
  uint32_t m_cachedFrame = 0;
  uint32_t m_cacheValid = 0;
};
