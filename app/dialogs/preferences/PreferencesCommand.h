// "&Preferences...": the sheet with every page, over the main window, on the
// page shown when it last closed.
#pragma once

#include <cstdint>

class AnimFrame;

void OnOptionsPreferences(AnimFrame& frame);
// The same sheet opened on the page of the start bits (0: the remembered one).
void RunPreferencesSheet(AnimFrame& frame, uint32_t startBits);
