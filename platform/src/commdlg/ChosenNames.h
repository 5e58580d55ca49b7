// How the file dialogs hand their choice back in OPENFILENAMEA.
#pragma once

#include <string>
#include <vector>

#include "platform/common_dialogs.h"

namespace platform {

// One name gives its whole path; several give the folder and then each
// name, every one ending in a zero and the list in one more. Answers 0, or
// FNERR_BUFFERTOOSMALL with the size needed in lpstrFile's first two bytes.
DWORD WriteChosenNames(OPENFILENAMEA* ofn, const std::string& folder, const std::vector<std::string>& names);

// The names typed into the name field: one name as it stands, or several
// each in double quotes ("a.bmp" "b.png").
std::vector<std::string> SplitTypedNames(const std::string& text);
std::string QuotedNames(const std::vector<std::string>& names);

// The default extension goes on a name that has none.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);

}  // namespace platform
