/*
 * Converts into a scratch buffer, so path stays unchanged when the conversion returns 0; an empty
 * result also counts as failure.
 */
#include "plugins/server/base/WidePath.h"

#include <vector>

#include "framework/core/base/String.h"

bool PathFromWide(const WCHAR* wide, size_t maxBytes, std::string& path) {
  if (wide == nullptr) return false;
  std::vector<char> buffer(maxBytes);
  if (WideToMultiByte(buffer.data(), wide, static_cast<int>(maxBytes)) == 0) return false;
  path = buffer.data();
  return !path.empty();
}
