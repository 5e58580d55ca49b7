/*
 * Keeps pointer-sized items in one contiguous buffer, with the first m_count of m_capacity slots
 * in use. InsertItem and RemoveAt shift the tail to keep the order, and they may move the buffer,
 * so addresses into it do not outlast a change.
 */
#include "framework/core/base/Array.h"

#include <cstring>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/Memory.h"

// A step below 1 becomes 1, since a full array could not grow otherwise. A failed allocation
// leaves capacity 0, and the first insert tries again.
Array::Array(int32_t capacity, int32_t growBy) : m_growBy(growBy > 0 ? growBy : 1) {
  if (capacity > 0) {
    m_items = static_cast<uintptr_t*>(MemAlloc(static_cast<size_t>(capacity) * sizeof(uintptr_t)));
    m_capacity = m_items ? capacity : 0;
  }
}

Array::~Array() { MemFree(m_items); }

void Array::Clear() {
  MemFree(m_items);
  m_items = nullptr;
  m_capacity = 0;
  m_count = 0;
}

int32_t Array::InsertItem(uintptr_t item, int32_t index) {
  if (index < 0 || index > m_count) {
    return kStatusBadArgument;
  }
  if (m_count == m_capacity) {
    int32_t capacity = m_capacity + m_growBy;
    auto* grown = static_cast<uintptr_t*>(MemRealloc(m_items, static_cast<size_t>(capacity) * sizeof(uintptr_t)));
    if (!grown) {
      return kStatusOutOfMemory;
    }
    m_items = grown;
    m_capacity = capacity;
  }
  std::memmove(m_items + index + 1, m_items + index, static_cast<size_t>(m_count - index) * sizeof(uintptr_t));
  m_items[index] = item;
  ++m_count;
  return 0;
}

int32_t Array::RemoveAt(int32_t index, int32_t n) {
  if (n == 0) {
    return 0;
  }
  // Comparing n with the items left avoids index + n, which could overflow.
  if (n < 0 || index < 0 || index >= m_count || n > m_count - index) {
    return kStatusBadArgument;
  }
  std::memmove(m_items + index, m_items + index + n, static_cast<size_t>(m_count - index - n) * sizeof(uintptr_t));
  m_count -= n;
  if (m_shrink && m_count < m_capacity / 2 && m_capacity > m_growBy) {
    // With capacity 20, step 4 and 9 items left, the buffer shrinks to 16. With capacity 10, step
    // 8 and 4 items it shrinks to 4, not 2, so no item is cut off.
    int32_t capacity = m_capacity - m_growBy < m_count ? m_count : m_capacity - m_growBy;
    // A failed shrink keeps the larger buffer, which is still consistent.
    if (auto* shrunk = static_cast<uintptr_t*>(MemRealloc(m_items, static_cast<size_t>(capacity) * sizeof(uintptr_t)))) {
      m_items = shrunk;
      m_capacity = capacity;
    }
  }
  return 0;
}

uintptr_t Array::ItemAt(int32_t index) const { return index >= 0 && index < m_count ? m_items[index] : 0; }

int32_t PtrArray::IndexOf(const void* item) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (GetAt(i) == item) {
      return i;
    }
  }
  return -1;
}
