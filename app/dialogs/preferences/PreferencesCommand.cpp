#include "app/dialogs/preferences/PreferencesCommand.h"

#include "app/dialogs/preferences/PreferencesSheet.h"
#include "app/frame/AnimFrame.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"

void OnOptionsPreferences(AnimFrame& frame) { RunPreferencesSheet(frame, 0); }

void RunPreferencesSheet(AnimFrame& frame, uint32_t startBits) {
  AppServices* services = AppServices::Get();
  ModuleContext* module = ModuleContext::Get();
  DockingFactory* docking = DockingFactory::Get();
  if (services == nullptr || module == nullptr || docking == nullptr) return;
  PreferenceTargets targets{&frame.Settings(), &services->GetKernelSettings(), &module->GetDisplaySettings(),
                            &docking->Settings(), &frame.Catalog()};
  PreferencesSheet sheet(targets);
  sheet.Run(frame.GetHandle(), PreferencesSheet::kAllPages, startBits);
}
