// Paths made absolute by their text alone.
#pragma once

#include <string>

namespace platform {

// Made absolute against the current folder, "." and ".." and doubled
// slashes taken out by the text alone, as the system does; a trailing
// slash stays.
std::string FullPath(const std::string& name, const std::string& current);

}  // namespace platform
