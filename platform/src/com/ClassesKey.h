// Reading the class registrations under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

namespace platform {

// The default value of HKEY_CLASSES_ROOT\<keyName> when it is a REG_SZ,
// without its terminating zero.
bool ReadClassesDefaultText(const std::string& keyName, std::string& text);

}  // namespace platform
