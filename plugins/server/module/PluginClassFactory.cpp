#include "plugins/server/module/PluginClassFactory.h"

#include "framework/core/base/Memory.h"
#include "plugins/server/base/ServerState.h"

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
  const int32_t left = --references_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Every failure leaves *ppv null, so a caller never releases what it holds there.
HRESULT PluginClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (outer != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  PluginObject* object = nullptr;
  const HRESULT created = row_.create(outer, &object);
  if (FAILED(created) || object == nullptr) return FAILED(created) ? created : E_OUTOFMEMORY;
  const HRESULT constructed = object->FinalConstruct();
  if (FAILED(constructed)) {
    object->NonDelegatingRelease();
    return constructed;
  }
  const HRESULT answered = object->NonDelegatingQueryInterface(riid, ppv);
  object->NonDelegatingRelease();
  return answered;
}

HRESULT PluginClassFactory::LockServer(BOOL lock) {
  ServerState::Lock(lock != 0);
  return S_OK;
}
