// The plug-in server's module object: its names, its registry key and the
// settings of the built-in plug-ins, read at load and written at unload.
#pragma once

#include <new>

#include "framework/core/base/String.h"
#include "plugins/server/base/MainPluginsSettings.h"
#include "plugins/server/module/DllModule.h"

class MainPluginsModule final : public DllModule {
 public:
  static constexpr UINT kNameStringId = 18;
  static constexpr UINT kTitleStringId = 129;

  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  int InitInstance(HINSTANCE instance) override;
  int ExitInstance(HINSTANCE instance) override;
  BOOL DllMainHook(HINSTANCE instance, DWORD reason, void* reserved, int32_t attachCount) override;

  const String& name() const { return name_; }
  const String& title() const { return title_; }
  const String& registryKey() const { return registryKey_; }
  MainPluginsSettings& settings() { return settings_; }

 private:
  String name_;
  String title_;
  String registryKey_;
  MainPluginsSettings settings_;
};
