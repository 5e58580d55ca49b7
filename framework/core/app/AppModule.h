// The module object: one per process, base of the application object. It
// holds what every window, dialog and settings object needs and makes the
// shared pieces at start (Init) and puts them away at the end (Term). The
// plug-in server derives its own, without Application.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/presets/PresetStore.h"
#include "framework/core/settings/KernelSettings.h"
#include "framework/core/windows/ModuleContext.h"

// Window classes an upper layer owns but the module's start-up registers
// (the static image control at module start, the grid and print preview at
// application start). A failing registrar fails the start.
struct ClassRegistrar {
  Status (*registerClasses)();
  void (*unregisterClasses)();
};
enum class RegistrarStage { kModule, kApplication };

class AppModule : public ModuleContext, public AppServices {
 public:
  static constexpr const char* kParentDestroyMessageName = "HM.Parent.Destroy";

  AppModule();
  ~AppModule() override;

  static AppModule* Get() { return static_cast<AppModule*>(ModuleContext::Get()); }

  virtual Status Init(HINSTANCE instance);
  // Always 0. The GDI cache stays until the module goes.
  virtual Status Term(HINSTANCE instance);

  PresetStore* GetPresetStore() const { return m_presetStore.Get(); }

  // What the preset store, user files, shortcuts, shell and help ask of the
  // module; Init registers the module for them.
  KernelSettings& GetKernelSettings() override { return m_kernelSettings; }
  const String& GetShortName() const override { return ModuleContext::GetShortName(); }
  const String& GetTitle() const override { return ModuleContext::GetTitle(); }
  HWND GetMainWnd() const override { return ModuleContext::GetMainWnd(); }
  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t flags,
                     uint32_t boxId) override;
  static void AddClassRegistrar(RegistrarStage stage, ClassRegistrar registrar);
  static void ClearClassRegistrars();

 protected:
  // Registers each registrar of the stage in order; the first failure is answered.
  static Status RegisterStage(RegistrarStage stage);
  static void UnregisterStage(RegistrarStage stage);

 private:
  RefPtr<PresetStore> m_presetStore;
  KernelSettings m_kernelSettings;
};
