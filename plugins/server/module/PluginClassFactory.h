// The class factory of one class-table row. Factories are not plug-in
// objects: an outstanding one does not keep the server loaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "platform/com.h"
#include "plugins/server/objects/PluginClassEntry.h"

class PluginClassFactory final : public IClassFactory {
 public:
  explicit PluginClassFactory(const PluginClassEntry& row) : row_(row) {}

  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT LockServer(BOOL lock) override;

 private:
  ~PluginClassFactory() = default;

  std::atomic<int32_t> references_{1};
  const PluginClassEntry& row_;
};
