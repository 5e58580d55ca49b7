// A minimal in-process server: a class factory for CLSID_TestAdder that
// refuses aggregation, the two exports the COM runtime looks for, and a
// DllMain that keeps the server's own module handle.
#include "TestInprocServer.h"

#include "platform/kernel.h"
#include "platform/registry.h"

#include <atomic>

namespace {

// Hands out adder objects through one static factory and tells the host when the module may be
// unloaded. A caller gets the factory from DllGetClassObject, and its CreateInstance makes the
// adders. Each adder counts itself in liveObjects while it exists, LockServer adjusts serverLocks,
// and DllCanUnloadNow reads both. Registration writes the path of the module whose handle DllMain
// stored.
std::atomic<LONG> liveObjects{0};
std::atomic<LONG> serverLocks{0};
// Null until DllMain gets its attach call; until then ServerFileName returns 0 and
// DllRegisterServer fails.
HINSTANCE self;

class TestAdder final : public ITestAdder {
 public:
  TestAdder() { ++liveObjects; }
  ~TestAdder() { --liveObjects; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITestAdder) {
      *ppv = static_cast<ITestAdder*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is copied to a local because the member is gone once the object deletes itself.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  LONG Add(LONG a, LONG b) override { return a + b; }
  DWORD ServerFileName(LPSTR buffer, DWORD size) override { return self ? GetModuleFileNameA(self, buffer, size) : 0; }

 private:
  // Starts at one, the reference held by whoever created the object.
  std::atomic<ULONG> references_{1};
};

class TestAdderFactory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is static: its count does not keep the server loaded.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* adder = new TestAdder();
    HRESULT hr = adder->QueryInterface(riid, ppv);
    // Drops the creation reference. After a successful query the count goes from 2 to 1, which the
    // caller owns; after a failed one it goes from 1 to 0 and the adder is deleted, so nothing
    // leaks.
    adder->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }
};

TestAdderFactory factory;

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (clsid != CLSID_TestAdder) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

// Self-registration, for the setup tests: the class's InprocServer32 key
// names this file.
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  char path[MAX_PATH];
  DWORD length = self ? GetModuleFileNameA(self, path, sizeof path) : 0;
  // A truncated path returns the full buffer size, so that length is refused too; this also leaves
  // room for the zero counted below.
  if (length == 0 || length >= sizeof path) return E_FAIL;
  HKEY key;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, kTestAdderServerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return E_FAIL;
  }
  // The null name sets the key's default value, and the extra byte stores the terminating zero.
  LONG written = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), length + 1);
  RegCloseKey(key);
  return written == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  LONG removed = RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestAdderClassKey);
  RegFlushKey(HKEY_CLASSES_ROOT);
  // A key that is already absent counts as success, so unregistering twice is harmless.
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
