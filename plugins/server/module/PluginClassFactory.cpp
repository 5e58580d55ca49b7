/*
 * Serves one class-table row as a COM class factory: it counts its own references atomically,
 * passes creation on to ClassTable::CreateObject and hands server locks to ServerState.
 */
#include "plugins/server/module/PluginClassFactory.h"

#include "framework/core/base/Memory.h"
#include "plugins/server/base/ServerState.h"
#include "plugins/server/module/ClassTable.h"

void* PluginClassFactory::operator new(size_t size, const std::nothrow_t&) noexcept {
  return MemAlloc(size);
}

void PluginClassFactory::operator delete(void* block) noexcept {
  MemFree(block);
}

HRESULT PluginClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IClassFactory) {
    AddRef();
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG PluginClassFactory::AddRef() {
  return static_cast<ULONG>(++references_);
}

ULONG PluginClassFactory::Release() {
  // Kept in a local because references_ is gone once the object deletes itself; the last release
  // can still return 0.
  const int32_t left = --references_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT PluginClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  return ClassTable::CreateObject(row_, outer, riid, ppv);
}

HRESULT PluginClassFactory::LockServer(BOOL lock) {
  ServerState::Lock(lock != 0);
  return S_OK;
}
