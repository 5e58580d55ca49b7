#include "plugins/server/module/MainPluginsModule.h"

#include "framework/core/base/Memory.h"
#include "platform/kernel.h"
#include "plugins/server/base/ServerState.h"

namespace {

// A resource of the library does not load.
constexpr int kStatusResourceMissing = 0x60002;

}  // namespace

void* MainPluginsModule::operator new(size_t size, const std::nothrow_t&) noexcept {
  return MemAlloc(size);
}

void MainPluginsModule::operator delete(void* block) noexcept {
  MemFree(block);
}

int MainPluginsModule::InitInstance(HINSTANCE instance) {
  if (!name_.LoadStringFrom(instance, kNameStringId) || !title_.LoadStringFrom(instance, kTitleStringId)) {
    return kStatusResourceMissing;
  }
  registryKey_.Format("Corvane\\%s", name_);
  settings_.Load(registryKey_);
  return 0;
}

int MainPluginsModule::ExitInstance(HINSTANCE) {
  settings_.Save(registryKey_);
  return 0;
}

BOOL MainPluginsModule::DllMainHook(HINSTANCE instance, DWORD reason, void* reserved, int32_t attachCount) {
  if (reason == DLL_PROCESS_ATTACH) ServerState::SetInstance(instance);
  return DllModule::DllMainHook(instance, reason, reserved, attachCount);
}
