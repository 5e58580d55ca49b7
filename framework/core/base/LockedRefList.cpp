/*
 * Keeps an array of counted objects in step with their reference counts under one lock. An
 * insertion adds a reference only once the array has accepted the entry, and a removal gives it
 * back.
 */
#include "framework/core/base/LockedRefList.h"

#include "framework/core/base/FrameworkStatus.h"

LockedRefList::~LockedRefList() {
  // Going through RemoveAt releases each entry's reference.
  while (m_entries.GetCount() > 0) {
    RemoveAt(0);
  }
}

int32_t LockedRefList::GetCount() {
  m_lock.Lock();
  int32_t count = m_entries.GetCount();
  m_lock.Unlock();
  return count;
}

RefPtr<RefObject> LockedRefList::GetAt(int32_t index) {
  m_lock.Lock();
  // The reference is taken while the lock still keeps the entry in the list.
  RefPtr<RefObject> entry(static_cast<RefObject*>(m_entries.GetAt(index)));
  m_lock.Unlock();
  return entry;
}

int32_t LockedRefList::IndexOf(const RefObject* object) {
  m_lock.Lock();
  int32_t index = m_entries.IndexOf(object);
  m_lock.Unlock();
  return index;
}

int32_t LockedRefList::InsertAt(RefObject* object, int32_t index) {
  if (!object) {
    return kStatusBadArgument;
  }
  m_lock.Lock();
  int32_t status = m_entries.InsertAt(object, index);
  if (status == 0) {
    object->AddRef();
  }
  m_lock.Unlock();
  return status;
}

int32_t LockedRefList::Add(RefObject* object) {
  m_lock.Lock();
  // Holding the re-entrant lock across both calls keeps the count valid as the end index. InsertAt
  // rejects null.
  int32_t status = InsertAt(object, m_entries.GetCount());
  m_lock.Unlock();
  return status;
}

int32_t LockedRefList::RemoveAt(int32_t index) {
  m_lock.Lock();
  auto* object = static_cast<RefObject*>(m_entries.GetAt(index));
  int32_t status = m_entries.RemoveAt(index, 1);
  m_lock.Unlock();
  if (status == 0 && object) {
    // Release may run the object's destructor, which then does not run under this list's lock.
    object->Release();
  }
  return status;
}
