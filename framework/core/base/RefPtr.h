// Smart pointer holding one counted reference to a RefObject. The typed
// RefPtr<T> only casts; the reference handling is shared by all of them.
#pragma once

#include "framework/core/base/RefObject.h"

class RefPtrBase {
 public:
  virtual ~RefPtrBase();

 protected:
  RefPtrBase() = default;
  explicit RefPtrBase(RefObject* object);
  RefPtrBase(const RefPtrBase& other);
  RefObject* SetObject(RefObject* object);
  // Takes over a reference the caller already holds.
  RefObject* AttachObject(RefObject* object);
  void Drop();

  RefObject* m_object = nullptr;
};

template <typename T>
class RefPtr : public RefPtrBase {
 public:
  RefPtr() = default;
  RefPtr(T* object) : RefPtrBase(object) {}
  RefPtr(const RefPtr& other) : RefPtrBase(other) {}
  RefPtr& operator=(const RefPtr& other) {
    Set(other.Get());
    return *this;
  }

  // Storing the held pointer again changes nothing.
  T* Set(T* object) { return static_cast<T*>(SetObject(object)); }
  // Releases the old object and keeps this one without adding a reference.
  T* Attach(T* object) { return static_cast<T*>(AttachObject(object)); }
  T* Get() const { return static_cast<T*>(m_object); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return m_object != nullptr; }
};

// Assigns an interface pointer to its slot. The new pointer is referenced
// before the old one is released, so assigning a slot its own value is safe.
template <typename Interface>
Interface* ComPtrAssign(Interface** slot, Interface* object) {
  if (object) {
    object->AddRef();
  }
  if (*slot) {
    (*slot)->Release();
  }
  *slot = object;
  return object;
}
