// Plug-in objects made through the real CorvMain module as the host makes
// them, after the test has put its settings into the temporary registry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

class ServerObjects {
 public:
  // A DWORD of the server's settings; takes effect when the module loads.
  void SetToolsSetting(const char* group, const char* name, DWORD value) {
    const std::string path = std::string("Software\\Harrowmere\\Corvane\\MainPlugins\\Tools\\") + group;
    HKEY key{};
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
  }

  // Loads the module on first use; null when the class or interface is missing.
  template <typename Interface>
  Interface* Make(REFCLSID clsid, REFIID iid) {
    if (!server_) server_ = std::make_unique<ServerLibrary>();
    IClassFactory* factory = nullptr;
    if (FAILED(server_->GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
    Interface* object = nullptr;
    factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&object));
    factory->Release();
    return object;
  }

 private:
  TemporaryRegistry registry_;
  std::unique_ptr<ServerLibrary> server_;
};
