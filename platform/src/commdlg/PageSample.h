// The page-setup dialog's sample: the page, its margins and lines standing
// for text, each part offered first to the caller's paint hook.
#pragma once

#include "platform/common_dialogs.h"

namespace platform {

// Draws into the sample's client rectangle on `dc`. `current` holds the
// dialog's choices so far, which the paint hook is shown.
void PaintPageSample(HWND dialog, HDC dc, RECT client, PAGESETUPDLGA& current, bool landscape);

}  // namespace platform
