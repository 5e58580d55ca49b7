// The framework's own settings of the application: recent files, user
// folders of the key and preset files, the file dialog's buffer, splash and
// MDI start-up, and the grid control's drag size.
#pragma once

#include <cstdint>

#include "framework/core/settings/SettingsSection.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

class KernelSettings : public SettingsSection {
 public:
  static constexpr uint32_t kFileNameBufferMin = 260;
  static constexpr LONG kGridDragMaxSide = 4096;
  static constexpr uint32_t kFileNameBufferMax = 4194304;

  int Load(const char* applicationKey) override;
  // Writes the values the program changes; the others are only read.
  int Save(const char* applicationKey) override;

  uint32_t maxRecentFiles = 4;
  uint32_t userKeyFile = 0;
  uint32_t userPresetFile = 0;
  String keyFileFolder;
  String presetFileFolder;
  uint32_t splashDelay = 5000;
  uint32_t showSplash = 1;
  uint32_t fileNameBufferLength = 26000;
  uint32_t mdiShowState = 0;
  uint32_t mdiShowMinimized = 0;
  uint32_t noHelpControlCheck = 0;
  SIZE gridDragMaxSize{400, 400};

 private:
  void Exchange(const char* applicationKey, bool save);
};
