// "&Preferences...": the sheet with every page, over the main window, on the
// page shown when it last closed.
#pragma once

class AnimFrame;

void OnOptionsPreferences(AnimFrame& frame);
