/*
 * Implements COM lifetime and aggregation for plug-in objects. Without an outer object the
 * controlling unknown is the object's own primary one; otherwise family interfaces count on the
 * outer.
 */
#include "plugins/server/objects/PluginObject.h"

#include "framework/core/base/Memory.h"
#include "plugins/server/base/ServerState.h"

PluginObject::PluginObject(IUnknown* outer) : primary_(this), controlling_(outer ? outer : &primary_) {
  ServerState::ObjectCreated();
}

PluginObject::~PluginObject() {
  ServerState::ObjectDestroyed();
}

void* PluginObject::operator new(size_t size, const std::nothrow_t&) noexcept {
  return MemAlloc(size);
}

void PluginObject::operator delete(void* block) noexcept {
  MemFree(block);
}

IUnknown* PluginObject::FindInterface(REFIID) {
  return nullptr;
}

HRESULT PluginObject::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // IID_IUnknown must yield the primary unknown, not a family interface, so that an aggregating
  // outer can reach and release the inner object.
  IUnknown* found = riid == IID_IUnknown ? &primary_ : FindInterface(riid);
  if (found == nullptr) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = found;
  // Counted through the returned pointer, so under aggregation a family interface adds its
  // reference to the outer object.
  found->AddRef();
  return S_OK;
}

ULONG PluginObject::NonDelegatingAddRef() {
  return static_cast<ULONG>(++references_);
}

ULONG PluginObject::NonDelegatingRelease() {
  const int32_t left = --references_;
  if (left != 0) return static_cast<ULONG>(left);
  // With the count back at 1, a paired AddRef and Release during destruction goes to 2 and back to
  // 1, never reaching 0.
  ResetRefCount();
  delete this;
  return 0;
}
