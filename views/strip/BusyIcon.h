// The busy indicator of a document window's strip: four icons in turn, at
// most one change every 250 ms of the millisecond clock.
#pragma once

#include <cstdint>

class BusyIcon {
 public:
  static constexpr uint32_t kFirstIconId = 405;
  static constexpr uint32_t kIntervalMs = 250;

  // The icon to show now, or 0 when the last change is too recent. The
  // clock wraps every 49.7 days, so only the unsigned difference counts.
  uint32_t Advance(uint32_t nowMs);
  void Clear() { m_shown = false; }

 private:
  bool m_shown = false;
  uint32_t m_lastChangeMs = 0;
  uint32_t m_frame = 0;
};
