// The colour dialog's 16 custom colours: one table for the whole process,
// all black at start, which every colour dialog edits in place. Stored as
// "Custom Colors" under "Dialogs\ChooseColorDlg" of the program's tree.
#pragma once

#include <array>

#include "platform/types.h"

// 0x00BBGGRR each, red in the low byte.
using CustomColorTable = std::array<COLORREF, 16>;
static_assert(sizeof(CustomColorTable) == 64);

CustomColorTable& CustomColors();

// Anything but a 64-byte REG_BINARY value leaves all 16 entries black: 0.
int LoadCustomColors(const char* applicationKey);
// Nothing is written when the key cannot be opened: 0.
int SaveCustomColors(const char* applicationKey);
