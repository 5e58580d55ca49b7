/*
 * Moves the application's settings between the members of KernelSettings and named sections under
 * the application key. Each SettingsKey covers one section, and Load and Save must use the same
 * section and value names for a saved setting to come back. Load reads more than Save writes: the
 * minimised-window, help-control, file-buffer and grid-drag values are only read.
 */
#include "framework/core/KernelSettings.h"

#include <algorithm>

#include "framework/core/SettingsKey.h"

int KernelSettings::Load(const char* applicationKey) {
  SettingsKey mru(applicationKey, "MRU");
  mru.Read("MaxFiles", maxRecentFiles);
  SettingsKey ini(applicationKey, "INI");
  ini.Read("UserINIFile", userKeyFile);
  ini.Read("UserINIFileDir", keyFileFolder);
  SettingsKey presets(applicationKey, "Presets");
  presets.Read("UserPresetFile", userPresetFile);
  presets.Read("UserPresetFileDir", presetFileFolder);
  SettingsKey app(applicationKey, "App");
  app.Read("SplashDelay", splashDelay);
  app.Read("ShowSplash", showSplash);
  app.Read("MDIShowState", mdiShowState);
  app.Read("MDIShowMinimized", mdiShowMinimized);
  app.Read("NoHHCtrlCheck", noHelpControlCheck);
  SettingsKey dialogs(applicationKey, "Dialogs");
  dialogs.Read("DlgFile.FileStringBufLen", fileNameBufferLength);
  // Applied after the read, so a stored length outside the limits is pulled to the nearer one
  // before anything uses it.
  fileNameBufferLength = std::clamp(fileNameBufferLength, kFileNameBufferMin, kFileNameBufferMax);
  SettingsKey controls(applicationKey, "Controls");
  controls.Read("GridCtlDragMaxSize", gridDragMaxSize);
  return 0;
}

int KernelSettings::Save(const char* applicationKey) {
  SettingsKey mru(applicationKey, "MRU");
  mru.Write("MaxFiles", maxRecentFiles);
  SettingsKey ini(applicationKey, "INI");
  ini.Write("UserINIFile", userKeyFile);
  ini.Write("UserINIFileDir", keyFileFolder);
  SettingsKey presets(applicationKey, "Presets");
  presets.Write("UserPresetFile", userPresetFile);
  presets.Write("UserPresetFileDir", presetFileFolder);
  SettingsKey app(applicationKey, "App");
  app.Write("SplashDelay", splashDelay);
  app.Write("MDIShowState", mdiShowState);
  app.Write("ShowSplash", showSplash);
  return 0;
}
