/*
 * Holds the records in one block that InsertAt enlarges and RemoveMarked compacts, both by raw
 * memory moves, which works because CmdRecord is plain data. References from operator[] are good
 * only until the next insertion or removal.
 */
#include "framework/core/commands/CmdRecordArray.h"

#include <cstring>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/Memory.h"

CmdRecordArray::CmdRecordArray(int32_t capacity, int32_t growBy) : m_growBy(growBy) {
  if (capacity > 0) {
    m_items = static_cast<CmdRecord*>(MemAlloc(sizeof(CmdRecord) * static_cast<size_t>(capacity)));
    // After a failed allocation the capacity is 0 and the first insertion tries again.
    m_capacity = m_items ? capacity : 0;
  }
}

CmdRecordArray::~CmdRecordArray() {
  MemFree(m_items);
}

int CmdRecordArray::Append(const CmdRecord& record) { return InsertAt(record, m_count); }

int CmdRecordArray::InsertAt(const CmdRecord& record, int32_t index) {
  if (index < 0 || index > m_count) {
    return kStatusBadArgument;
  }
  if (m_count == m_capacity) {
    const int32_t capacity = m_capacity + m_growBy;
    void* grown = MemRealloc(m_items, sizeof(CmdRecord) * static_cast<size_t>(capacity));
    if (!grown) {
      return kStatusOutOfMemory;
    }
    m_items = static_cast<CmdRecord*>(grown);
    m_capacity = capacity;
  }
  std::memmove(m_items + index + 1, m_items + index, sizeof(CmdRecord) * static_cast<size_t>(m_count - index));
  // record is read after the block may have moved, so it must not refer to an element of this
  // array.
  m_items[index] = record;
  ++m_count;
  return 0;
}

// remove needs one flag for each of the m_count records. With flags 0 1 0 0 1, records 2 and 3
// move down to 1 and 2 and the count becomes 3.
void CmdRecordArray::RemoveMarked(const uint8_t* remove) {
  // Each run of kept records moves down with one block move.
  int32_t kept = 0;
  int32_t index = 0;
  while (index < m_count) {
    if (remove[index]) {
      ++index;
      continue;
    }
    const int32_t runStart = index;
    while (index < m_count && !remove[index]) {
      ++index;
    }
    const int32_t run = index - runStart;
    if (kept != runStart) {
      std::memmove(&m_items[kept], &m_items[runStart], sizeof(CmdRecord) * static_cast<size_t>(run));
    }
    kept += run;
  }
  if (kept == m_count) {
    return;
  }
  m_count = kept;
  Shrink();
}

void CmdRecordArray::Shrink() {
  if (!m_shrink || m_count >= m_capacity / 2 || m_capacity <= m_growBy) {
    return;
  }
  // With steps of 100, capacity 300 and 140 records go to 200. The count is the floor: capacity
  // 150 with 60 records would drop to 50 and takes 60 instead.
  int32_t capacity = m_capacity - m_growBy;
  if (capacity < m_count) {
    capacity = m_count;
  }
  void* smaller = MemRealloc(m_items, sizeof(CmdRecord) * static_cast<size_t>(capacity));
  // A failed shrink keeps the larger block, which still holds every record.
  if (smaller) {
    m_items = static_cast<CmdRecord*>(smaller);
    m_capacity = capacity;
  }
}
