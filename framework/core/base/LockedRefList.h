// A list of counted references with a re-entrant lock of its own. Every entry
// holds one reference; a reader gets its own reference before the lock is
// left, so an entry removed meanwhile stays alive for it.
#pragma once

#include "framework/core/base/Array.h"
#include "framework/core/base/ObjectLock.h"
#include "framework/core/base/RefPtr.h"

class LockedRefList {
 public:
  LockedRefList(int32_t capacity, int32_t growBy) : m_entries(capacity, growBy) {}
  LockedRefList(const LockedRefList&) = delete;
  LockedRefList& operator=(const LockedRefList&) = delete;
  ~LockedRefList();

  // Held around a walk that must not see the list change.
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }

  int32_t GetCount();
  // Null for an index outside the list.
  RefPtr<RefObject> GetAt(int32_t index);
  template <typename T>
  RefPtr<T> GetAs(int32_t index) {
    return RefPtr<T>(static_cast<T*>(GetAt(index).Get()));
  }
  int32_t IndexOf(const RefObject* object);

  // The list takes its own reference; statuses as PtrArray::InsertAt.
  int32_t InsertAt(RefObject* object, int32_t index);
  int32_t Add(RefObject* object);
  // Drops the list's reference, after the lock is left.
  int32_t RemoveAt(int32_t index);

 private:
  ObjectLock m_lock;
  PtrArray m_entries;
};
