// "&Preferences...": the sheet over the main window, on the page shown when
// it last closed; after OK the notice of what waits for the next start and
// the redraw of what shows the transparency checkerboard.
#pragma once

#include <cstdint>

#include "app/dialogs/preferences/PreferencePage.h"
#include "framework/core/base/String.h"

class AnimFrame;

// The values that take effect only at the next start, and those the
// pictures and the colour panels are drawn with.
struct PreferenceSnapshot {
  uint32_t statBarOldStyle = 0;
  uint32_t userKeyFile = 0;
  uint32_t userPresetFile = 0;
  String temporaryFolder;
  uint32_t overrideTemporaryFolder = 0;
  COLORREF checkerLight = 0;
  COLORREF checkerDark = 0;
  uint32_t blockWidth = 0;
  uint32_t blockHeight = 0;
};
PreferenceSnapshot TakePreferenceSnapshot(const PreferenceTargets& targets);
bool NeedsRestart(const PreferenceSnapshot& before, const PreferenceSnapshot& after);
bool ChangesDisplay(const PreferenceSnapshot& before, const PreferenceSnapshot& after);

// Start bits 0 open the remembered page.
void RunPreferencesSheet(AnimFrame& frame, uint32_t pageMask, uint32_t startBits);
void OnOptionsPreferences(AnimFrame& frame);
