// The display monitors, in the order the desktop enumerates them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/window.h"

class MonitorList {
 public:
  // Every display monitor; 0x40002 when there is none.
  Status Fill();
  // Null beyond the list.
  HMONITOR Get(int32_t index) const;
  void Append(HMONITOR monitor) { m_monitors.push_back(monitor); }
  // 0x40002 beyond what the list holds room for.
  Status Set(int32_t index, HMONITOR monitor);
  void Free();
  int32_t GetCount() const { return static_cast<int32_t>(m_monitors.size()); }

 private:
  std::vector<HMONITOR> m_monitors;
};
