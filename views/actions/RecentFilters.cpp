/*
 * Keeps the history as owned entries with the newest at index 0, so adding shifts the others back
 * by one.
 */
#include "views/actions/RecentFilters.h"

Status RecentFilters::Add(const String& name, const ParameterSet& start, const ParameterSet& end, ToolSet* tools,
                          uint32_t vary, uint32_t limit) {
  auto entry = std::make_unique<RecentFilterEntry>();
  entry->name = name;
  // Both copies finish before the list is touched, so a failure leaves the history as it was.
  if (entry->start.CopyFrom(start) != kStatusOk || entry->end.CopyFrom(end) != kStatusOk) {
    return kStatusOutOfMemory;
  }
  entry->tools.Set(tools);
  entry->vary = vary;
  if (!m_entries.empty() && m_entries.size() >= limit) m_entries.pop_back();
  m_entries.insert(m_entries.begin(), std::move(entry));
  return kStatusOk;
}

const RecentFilterEntry* RecentFilters::Entry(int32_t n) const {
  if (n < 0 || n >= Count()) return nullptr;
  return m_entries[static_cast<size_t>(n)].get();
}
