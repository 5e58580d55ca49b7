// The module object: one per process, base of the application object. It
// holds what every window, dialog and settings object needs and makes the
// shared pieces at start (Init) and puts them away at the end (Term). The
// plug-in server derives its own, without Application.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/windows/ModuleContext.h"

// Makes the process-wide preset store; the store's own layer registers it.
using PresetStoreFactory = RefObject* (*)();

// Window classes an upper layer owns but the module's start-up registers
// (the static image control at module start, the grid and print preview at
// application start). A failing registrar fails the start.
struct ClassRegistrar {
  Status (*registerClasses)();
  void (*unregisterClasses)();
};
enum class RegistrarStage { kModule, kApplication };

class AppModule : public ModuleContext {
 public:
  static constexpr const char* kParentDestroyMessageName = "HM.Parent.Destroy";

  AppModule();
  ~AppModule() override;

  static AppModule* Get() { return static_cast<AppModule*>(ModuleContext::Get()); }

  virtual Status Init(HINSTANCE instance);
  // Always 0. The GDI cache stays until the module goes.
  virtual Status Term(HINSTANCE instance);

  RefObject* GetPresetStore() const { return m_presetStore.Get(); }
  static void SetPresetStoreFactory(PresetStoreFactory factory);
  static void AddClassRegistrar(RegistrarStage stage, ClassRegistrar registrar);
  static void ClearClassRegistrars();

 protected:
  // Registers each registrar of the stage in order; the first failure is answered.
  static Status RegisterStage(RegistrarStage stage);
  static void UnregisterStage(RegistrarStage stage);

 private:
  RefPtr<RefObject> m_presetStore;
};
