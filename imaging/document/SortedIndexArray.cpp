/*
 * Keeps a list of indices ascending and free of duplicates, so that binary search finds both a
 * stored index and the place for a new one. A range is merged into a separate vector.
 */
#include "imaging/document/SortedIndexArray.h"

#include <algorithm>
#include <new>

Status SortedIndexArray::Add(uint32_t index) {
  const auto at = std::lower_bound(m_items.begin(), m_items.end(), index);
  if (at != m_items.end() && *at == index) {
    return kStatusOk;
  }
  try {
    m_items.insert(at, index);
  } catch (const std::bad_alloc&) {
    return kStatusOutOfMemory;
  }
  return kStatusOk;
}

Status SortedIndexArray::AddRange(uint32_t first, uint32_t last) {
  if (first > last) {
    return kStatusOk;
  }
  std::vector<uint32_t> merged;
  try {
    merged.reserve(m_items.size() + (last - first) + 1);
    size_t i = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap to 0 after a last of 0xFFFFFFFF
    // and never end the loop.
    for (uint64_t value = first; value <= last; ++value) {
      while (i < m_items.size() && m_items[i] < value) {
        merged.push_back(m_items[i++]);
      }
      // The range supplies this value itself: 3, 5, 9 with 4..6 gives 3, 4, 5, 6, 9.
      if (i < m_items.size() && m_items[i] == value) {
        ++i;
      }
      merged.push_back(static_cast<uint32_t>(value));
    }
    merged.insert(merged.end(), m_items.begin() + static_cast<std::ptrdiff_t>(i), m_items.end());
  } catch (const std::bad_alloc&) {
    return kStatusOutOfMemory;
  }
  // Swapped in only when complete, so running out of memory leaves the list unchanged.
  m_items.swap(merged);
  return kStatusOk;
}

Status SortedIndexArray::IndexOf(uint32_t index, int32_t* position) const {
  const auto at = std::lower_bound(m_items.begin(), m_items.end(), index);
  if (at == m_items.end() || *at != index) {
    return kStatusFailed;
  }
  *position = static_cast<int32_t>(at - m_items.begin());
  return kStatusOk;
}
