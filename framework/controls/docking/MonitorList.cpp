/*
 * Collects monitor handles through the desktop enumeration and gives access to them by index.
 */
#include "framework/controls/docking/MonitorList.h"

namespace {

BOOL CALLBACK AppendMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lParam) {
  reinterpret_cast<MonitorList*>(lParam)->Append(monitor);
  return TRUE;
}

}  // namespace

Status MonitorList::Fill() {
  m_monitors.clear();
  EnumDisplayMonitors(HDC(), nullptr, &AppendMonitor, reinterpret_cast<LPARAM>(this));
  return m_monitors.empty() ? kStatusFailed : 0;
}

HMONITOR MonitorList::Get(int32_t index) const {
  return index >= 0 && index < GetCount() ? m_monitors[static_cast<size_t>(index)] : HMONITOR();
}

Status MonitorList::Set(int32_t index, HMONITOR monitor) {
  // The limit is the capacity, not the count, so the resize below does not reallocate; skipped
  // entries become null.
  if (index < 0 || static_cast<size_t>(index) >= m_monitors.capacity()) return kStatusFailed;
  if (index >= GetCount()) m_monitors.resize(static_cast<size_t>(index) + 1);
  m_monitors[static_cast<size_t>(index)] = monitor;
  return 0;
}

void MonitorList::Free() {
  m_monitors.clear();
  // Clearing alone keeps the capacity, which Set uses as its limit.
  m_monitors.shrink_to_fit();
}
