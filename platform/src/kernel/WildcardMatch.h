// File-name patterns: * matches any run of characters, ? exactly one, and a
// pattern ending in ".*" also matches names without a dot ("*.*" is every
// name). Everything else matches itself, case and all.
#pragma once

#include <string_view>

namespace platform {

bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view pattern);

}  // namespace platform
