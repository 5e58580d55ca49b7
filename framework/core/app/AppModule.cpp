/*
 * Starts and stops what the windows of one module share. Init builds the preset store, strings and
 * GDI cache before it registers window classes, then reads the display settings; Term saves those
 * settings, unregisters the classes and drops the store. A nonzero Status means failure and ends
 * Init at that point.
 */
#include "framework/core/app/AppModule.h"

#include <new>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/windows/Window.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

// Function-local lists are built on first use, so a registrar can be added even while other static
// objects are still being constructed.
std::vector<ClassRegistrar>& Registrars(RegistrarStage stage) {
  static std::vector<ClassRegistrar> module;
  static std::vector<ClassRegistrar> application;
  return stage == RegistrarStage::kModule ? module : application;
}

constexpr UINT kCursorArrow = 32512;

struct CommonClass {
  const char* name;
  UINT style;
};
constexpr CommonClass kCommonClasses[] = {
    {"Pavix.NoRedrawVH", CS_DBLCLKS},
    {"Pavix.RedrawH", CS_DBLCLKS | CS_HREDRAW},
    {"Pavix.RedrawV", CS_DBLCLKS | CS_VREDRAW},
    {"Pavix.RedrawHV", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
};

}  // namespace

AppModule::AppModule() = default;

// The global services pointer is cleared only while it still names this object, so a module
// registered later keeps its place.
AppModule::~AppModule() {
  if (AppServices::Get() == this) {
    AppServices::Set(nullptr);
  }
  delete m_gdiCache;
  m_gdiCache = nullptr;
}

int AppModule::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t flags,
                              uint32_t boxId) {
  return MsgBox::Show(owner, text, caption, type, flags, boxId);
}

void AppModule::AddClassRegistrar(RegistrarStage stage, ClassRegistrar registrar) {
  Registrars(stage).push_back(registrar);
}

void AppModule::ClearClassRegistrars() {
  Registrars(RegistrarStage::kModule).clear();
  Registrars(RegistrarStage::kApplication).clear();
}

// Registrars before the failing one stay registered. UnregisterStage walks the whole list
// regardless, so unregisterClasses must cope with classes that were not registered.
Status AppModule::RegisterStage(RegistrarStage stage) {
  for (const ClassRegistrar& registrar : Registrars(stage)) {
    if (const Status status = registrar.registerClasses()) {
      return status;
    }
  }
  return 0;
}

void AppModule::UnregisterStage(RegistrarStage stage) {
  for (const ClassRegistrar& registrar : Registrars(stage)) {
    registrar.unregisterClasses();
  }
}

Status AppModule::Init(HINSTANCE instance) {
  SetInstance(instance);
  // The system gives the same number for the same name in every process of the session, and 0 on
  // failure.
  m_parentDestroyMessage = RegisterWindowMessageA(kParentDestroyMessageName);
  if (!m_parentDestroyMessage) {
    return kStatusFailed;
  }
  // An existing store or GDI cache is kept, so a repeated Init does not replace it. Term drops the
  // store but leaves the cache.
  if (!m_presetStore.Get()) {
    PresetStore* store = new (std::nothrow) PresetStore;
    if (!store) {
      return kStatusOutOfMemory;
    }
    m_presetStore.Set(store);
  }
  AppServices::Set(this);
  CommonStrings::Module().Load(instance);
  if (!m_gdiCache) {
    m_gdiCache = new (std::nothrow) GdiCache;
    if (!m_gdiCache) {
      return kStatusFailed;
    }
  }
  m_gdiCache->Create();
  for (const CommonClass& windowClass : kCommonClasses) {
    if (const Status status = RegisterWindowClass(windowClass.name, windowClass.style, COLOR_BTNFACE, 0, kCursorArrow,
                                                  0, &Window::CommonWndProc)) {
      return status;
    }
  }
  if (const Status status = RegisterStage(RegistrarStage::kModule)) {
    return status;
  }
  GetDisplaySettings().Load(GetRegistryKey().c_str());
  return 0;
}

Status AppModule::Term(HINSTANCE) {
  GetDisplaySettings().Save(GetRegistryKey().c_str());
  UnregisterStage(RegistrarStage::kModule);
  for (const CommonClass& windowClass : kCommonClasses) {
    UnregisterWindowClass(windowClass.name);
  }
  m_presetStore.Set(nullptr);
  return 0;
}
