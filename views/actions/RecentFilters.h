// The filters applied last, newest first, with their parameters and the
// tool set they ran with, for the Repeat items. Never longer than the
// limit ("MaxNumLastFilters") it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/tools/ToolSet.h"

struct RecentFilterEntry {
  String name;
  ParameterSet start;
  ParameterSet end;
  RefPtr<ToolSet> tools;
  uint32_t vary = 0;
};

class RecentFilters {
 public:
  // With `limit` entries or more the oldest goes first; with a limit of 0
  // nothing is deleted from an empty history. 0x20002 when the parameters
  // cannot be copied.
  Status Add(const String& name, const ParameterSet& start, const ParameterSet& end, ToolSet* tools,
             uint32_t vary, uint32_t limit);
  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
  // Null outside 0 .. Count() - 1; 0 is the newest.
  const RecentFilterEntry* Entry(int32_t n) const;

 private:
  std::vector<std::unique_ptr<RecentFilterEntry>> m_entries;
};
