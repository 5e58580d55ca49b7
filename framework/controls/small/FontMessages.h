// The font messages of a control that keeps its own font.
#pragma once

#include "platform/window.h"

// WM_SETFONT stores the font, repainting when lParam asks; WM_GETFONT answers
// it. False for every other message.
bool OnFontMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT* result);
