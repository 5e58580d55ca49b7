/*
 * Names the server's module, loads the plug-ins' settings as it starts and saves them as it ends,
 * both under the same registry key.
 */
#include "plugins/server/module/MainPluginsModule.h"

#include "framework/core/base/Memory.h"
#include "framework/core/base/String.h"
#include "plugins/server/base/PublishedSettings.h"

void* MainPluginsModule::operator new(size_t size, const std::nothrow_t&) noexcept {
  return MemAlloc(size);
}

void MainPluginsModule::operator delete(void* block) noexcept {
  MemFree(block);
}

Status MainPluginsModule::Init(HINSTANCE instance) {
  String name;
  String title;
  if (!name.LoadStringFrom(instance, kNameStringId) || !title.LoadStringFrom(instance, kTitleStringId)) {
    return kStatusResourceMissing;
  }
  SetShortName(name);
  SetTitle(title);
  String key;
  key.Format("Corvane\\%s", name.c_str());
  SetRegistryKey(key);
  // Needs the registry key set just above, which in turn is built from the loaded name.
  ReloadServerSettings(GetRegistryKey().c_str());
  return DllModule::Init(instance);
}

Status MainPluginsModule::Term(HINSTANCE instance) {
  // Taken before ResetServerSettings, so the values saved are those in use at unload.
  MainPluginsSettings written = CurrentServerSettings();
  written.Save(GetRegistryKey().c_str());
  ResetServerSettings();
  return DllModule::Term(instance);
}
