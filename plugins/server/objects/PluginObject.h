// The root of every plug-in object: COM identity, a reference count that may
// be shared with an aggregating outer object, and the live-object count the
// server's unloading depends on. The primary interface is the
// non-delegating IUnknown; the family interfaces forward their IUnknown
// operations to the controlling object (the outer one, or the primary).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/com.h"

class PluginObject {
 public:
  explicit PluginObject(IUnknown* outer);
  virtual ~PluginObject();
  PluginObject(const PluginObject&) = delete;
  PluginObject& operator=(const PluginObject&) = delete;

  // Plug-in objects live in the framework's accounted memory.
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  virtual HRESULT FinalConstruct() { return S_OK; }

  IUnknown* Primary() { return &primary_; }
  IUnknown* Controlling() const { return controlling_; }

  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv);
  ULONG NonDelegatingAddRef();
  ULONG NonDelegatingRelease();

 protected:
  // The family interface for riid, or null; the root answers IID_IUnknown itself.
  virtual IUnknown* FindInterface(REFIID riid);

 private:
  class PrimaryUnknown final : public IUnknown {
   public:
    explicit PrimaryUnknown(PluginObject* owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return owner_->NonDelegatingQueryInterface(riid, ppv); }
    ULONG AddRef() override { return owner_->NonDelegatingAddRef(); }
    ULONG Release() override { return owner_->NonDelegatingRelease(); }

   private:
    PluginObject* owner_;
  };

  // References taken and dropped while the object is destroyed must not
  // destroy it a second time.
  void ResetRefCount() { references_ = 1; }

  PrimaryUnknown primary_;
  std::atomic<int32_t> references_{1};
  IUnknown* controlling_;
};

// The IUnknown part of a family interface: every call goes to the controlling object.
#define CORV_FORWARD_UNKNOWN_TO_CONTROLLING                                                              \
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Controlling()->QueryInterface(riid, ppv); } \
  ULONG AddRef() override { return Controlling()->AddRef(); }                                            \
  ULONG Release() override { return Controlling()->Release(); }
