// A PtrArray of objects with virtual destructors that can own them: while it
// owns them, clearing and destroying the array delete every element.
#pragma once

#include <type_traits>

#include "framework/core/base/Array.h"

template <typename T>
class ObjPtrArray : public PtrArray {
  static_assert(std::has_virtual_destructor_v<T>);

 public:
  ObjPtrArray(int32_t capacity, int32_t growBy) : PtrArray(capacity, growBy) {}
  ~ObjPtrArray() override {
    if (m_owning) {
      DeleteAll();
    }
  }

  void Clear() override {
    if (m_owning) {
      DeleteAll();
    }
    PtrArray::Clear();
  }

  // Deletes every element in index order; the count becomes 0.
  void DeleteAll() {
    for (int32_t i = 0; i < GetCount(); ++i) {
      delete GetAt(i);
    }
    RemoveAt(0, GetCount());
  }

  int32_t InsertAt(T* item, int32_t index) { return PtrArray::InsertAt(item, index); }
  int32_t Add(T* item) { return PtrArray::Add(item); }
  T* GetAt(int32_t index) const { return static_cast<T*>(PtrArray::GetAt(index)); }

  // A user that does not own its elements clears this once, before first use.
  void SetOwning(bool owning) { m_owning = owning ? 1 : 0; }

 private:
  uint32_t m_owning = 1;
};
