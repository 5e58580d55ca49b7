#include "framework/core/base/RefPtr.h"

RefPtrBase::RefPtrBase(RefObject* object) : m_object(object) {
  if (m_object) {
    m_object->AddRef();
  }
}

RefPtrBase::RefPtrBase(const RefPtrBase& other) : RefPtrBase(other.m_object) {}

RefPtrBase::~RefPtrBase() { Drop(); }

// The field is cleared before the release, so a destructor that reaches back
// through this pointer finds it empty.
void RefPtrBase::Drop() {
  if (RefObject* held = m_object) {
    m_object = nullptr;
    held->Release();
  }
}

RefObject* RefPtrBase::SetObject(RefObject* object) {
  if (object != m_object) {
    // Referenced first: the new object may be kept alive only by the old one.
    if (object) {
      object->AddRef();
    }
    Drop();
    m_object = object;
  }
  return m_object;
}

RefObject* RefPtrBase::AttachObject(RefObject* object) {
  Drop();
  m_object = object;
  return m_object;
}
