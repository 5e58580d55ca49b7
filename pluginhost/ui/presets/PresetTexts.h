// Texts the preset pane and the Save Preset As dialog share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

constexpr uint32_t kStringUntitled = 14027;
constexpr uint32_t kStringCurrent = 5039;
constexpr uint32_t kStringPresetsCaption = 5033;
// What marks a named preset edited since it was chosen.
constexpr char kEditedMark[] = " *";

std::string LoadText(uint32_t stringId);
// The text of a combo entry, or of the combo's edit field for index -1;
// texts longer than 65536 characters are cut.
std::string ComboText(HWND combo, int index);
