// The window classes of the controls that windows and dialog templates create
// by name: "Pavix.Tools.Static", "Pavix.Tools.Grid" and "Pavix.PrintPreview".
// A program or plug-in module registers them once at start, for its own
// instance, and unregisters them at its end.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

// showsStaticImage 0 gives a static image control that paints no image and
// tells of no double click (the plug-in server's copy).
Status RegisterControlClasses(BOOL showsStaticImage);
void UnregisterControlClasses();
