/*
 * Cycles through icon ids 405 to 408; after Clear the next call changes at once, continuing the
 * cycle.
 */
#include "views/strip/BusyIcon.h"

uint32_t BusyIcon::Advance(uint32_t nowMs) {
  if (m_shown && nowMs - m_lastChangeMs < kIntervalMs) return 0;
  m_shown = true;
  m_lastChangeMs = nowMs;
  uint32_t icon = kFirstIconId + m_frame;
  m_frame = (m_frame + 1) & 3;
  return icon;
}
