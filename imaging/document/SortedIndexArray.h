// A list of u32 indices kept ascending without duplicates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/base/Status.h"

class SortedIndexArray {
 public:
  // An index already present is not inserted again (0).
  Status Add(uint32_t index);
  // Every missing index of first..last in one merge pass; first > last adds nothing.
  Status AddRange(uint32_t first, uint32_t last);
  // The position of the index, or 0x40002 when it is not in the list.
  Status IndexOf(uint32_t index, int32_t* position) const;
  void Clear() { m_items.clear(); }
  void Truncate(size_t n) { m_items.resize(n); }
  int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
  uint32_t At(int32_t position) const { return m_items[static_cast<size_t>(position)]; }
  const std::vector<uint32_t>& Items() const { return m_items; }

 private:
  std::vector<uint32_t> m_items;
};
