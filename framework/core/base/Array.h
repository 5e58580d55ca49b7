// Growable array of pointer-sized items, kept in order. It grows by a fixed
// step when full and gives a step back when it falls below half full.
// PtrArray and U32Array are its typed faces.
#pragma once

#include <cstdint>

class Array {
 public:
  Array(int32_t capacity, int32_t growBy);
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  // Frees the buffer; the items themselves are not touched.
  virtual ~Array();
  virtual void Clear();

  // n = 0 changes nothing; a range outside the items answers 0x30002.
  int32_t RemoveAt(int32_t index, int32_t n);

  int32_t GetCount() const { return m_count; }
  int32_t GetCapacity() const { return m_capacity; }
  // Whether removals may give capacity back (on at construction).
  void SetShrink(bool shrink) { m_shrink = shrink ? 1 : 0; }

 protected:
  // index == count appends; above it answers 0x30002; 0x20002 when the buffer
  // cannot grow (the array is then unchanged).
  int32_t InsertItem(uintptr_t item, int32_t index);
  // 0 for an index outside the items.
  uintptr_t ItemAt(int32_t index) const;

 private:
  uintptr_t* m_items = nullptr;
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  int32_t m_growBy;
  uint32_t m_shrink = 1;
};

class PtrArray : public Array {
 public:
  PtrArray(int32_t capacity, int32_t growBy) : Array(capacity, growBy) {}

  int32_t InsertAt(void* item, int32_t index) { return InsertItem(reinterpret_cast<uintptr_t>(item), index); }
  int32_t Add(void* item) { return InsertAt(item, GetCount()); }
  void* GetAt(int32_t index) const { return reinterpret_cast<void*>(ItemAt(index)); }
  int32_t IndexOf(const void* item) const;
};

class U32Array : public Array {
 public:
  U32Array(int32_t capacity, int32_t growBy) : Array(capacity, growBy) {}

  int32_t InsertAt(uint32_t item, int32_t index) { return InsertItem(item, index); }
  int32_t Add(uint32_t item) { return InsertAt(item, GetCount()); }
  uint32_t GetAt(int32_t index) const { return static_cast<uint32_t>(ItemAt(index)); }
};
