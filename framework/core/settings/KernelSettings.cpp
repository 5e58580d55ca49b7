/*
 * Moves the framework's settings between members and four registry groups, with one routine
 * serving both directions. Load and Save differ only in the flag they pass to Exchange, so the
 * names of the shared values cannot drift apart.
 */
#include "framework/core/settings/KernelSettings.h"

#include <algorithm>

#include "framework/core/settings/SettingsKey.h"

int KernelSettings::Load(const char* applicationKey) {
  Exchange(applicationKey, false);
  return 0;
}

int KernelSettings::Save(const char* applicationKey) {
  Exchange(applicationKey, true);
  return 0;
}

void KernelSettings::Exchange(const char* applicationKey, bool save) {
  SettingsKey mru(applicationKey, "MRU");
  mru.Exchange("MaxFiles", maxRecentFiles, save);
  SettingsKey ini(applicationKey, "INI");
  ini.Exchange("UserINIFile", userKeyFile, save);
  ini.Exchange("UserINIFileDir", keyFileFolder, save);
  SettingsKey presets(applicationKey, "Presets");
  presets.Exchange("UserPresetFile", userPresetFile, save);
  presets.Exchange("UserPresetFileDir", presetFileFolder, save);
  SettingsKey app(applicationKey, "App");
  app.Exchange("SplashDelay", splashDelay, save);
  app.Exchange("ShowSplash", showSplash, save);
  app.Exchange("MDIShowState", mdiShowState, save);
  // Everything below is only read, so a save neither writes these values nor adjusts the members.
  if (save) {
    return;
  }
  app.Read("MDIShowMinimized", mdiShowMinimized);
  app.Read("NoHHCtrlCheck", noHelpControlCheck);
  SettingsKey dialogs(applicationKey, "Dialogs");
  dialogs.Read("DlgFile.FileStringBufLen", fileNameBufferLength);
  // Clamped whether or not a value was stored: 100 becomes 260.
  fileNameBufferLength = std::clamp(fileNameBufferLength, kFileNameBufferMin, kFileNameBufferMax);
  SettingsKey controls(applicationKey, "Controls");
  controls.Read("GridCtlDragMaxSize", gridDragMaxSize);
  // The size becomes an image list's; a side outside the range drops both.
  const auto inRange = [](LONG side) { return side >= 1 && side <= kGridDragMaxSide; };
  // A stored 400 by 5000 falls back to 400 by 400, as does a zero or negative side.
  if (!inRange(gridDragMaxSize.cx) || !inRange(gridDragMaxSize.cy)) {
    gridDragMaxSize = SIZE{400, 400};
  }
}
