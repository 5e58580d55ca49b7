// The classic help popup: a text on the tooltip colours, gone at a click,
// a key or a loss of focus.
#pragma once

#include <string>

#include "platform/htmlhelp_records.h"
#include "platform/window.h"

// Registers and removes the popup's class with the module.
void RegisterHelpPopup(HINSTANCE module);
void UnregisterHelpPopup();

// Centred under the record's point, kept on the desktop.
HWND ShowHelpPopup(const HH_POPUP& popup, const std::string& text);
void CloseHelpPopups();
