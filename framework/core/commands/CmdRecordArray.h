// The command history's storage: CmdRecords by value in one block, in the
// order they were added, growing and shrinking by a fixed step.
#pragma once

#include <cstdint>

#include "framework/core/commands/CmdRecord.h"

class CmdRecordArray {
 public:
  CmdRecordArray(int32_t capacity, int32_t growBy);
  ~CmdRecordArray();
  CmdRecordArray(const CmdRecordArray&) = delete;
  CmdRecordArray& operator=(const CmdRecordArray&) = delete;

  int32_t GetCount() const { return m_count; }
  int32_t GetCapacity() const { return m_capacity; }
  CmdRecord& operator[](int32_t index) { return m_items[index]; }
  const CmdRecord& operator[](int32_t index) const { return m_items[index]; }

  // 0, or 0x20002 when the block cannot grow (the array is then unchanged).
  int Append(const CmdRecord& record);
  // Copies the record to index, moving the later ones up; 0x30002 for an
  // index above the count, 0x20002 when the block cannot grow.
  int InsertAt(const CmdRecord& record, int32_t index);
  // Removes every record whose flag in remove is set, keeping the order, then
  // gives back one grow-by step when the array has become less than half full.
  void RemoveMarked(const uint8_t* remove);

 private:
  void Shrink();

  CmdRecord* m_items = nullptr;
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  int32_t m_growBy;
  uint32_t m_shrink = 1;
};
