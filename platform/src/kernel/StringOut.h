// The answer convention of the calls that copy a string into a caller's
// buffer: the length without the terminator when it fits, else the size
// the buffer needs (terminator included) with the buffer left alone.
#pragma once

#include <cstring>
#include <string_view>

#include "platform/types.h"

namespace platform {

inline DWORD CopyStringOut(std::string_view text, LPSTR buffer, DWORD size) {
  DWORD needed = static_cast<DWORD>(text.size()) + 1;
  if (buffer == nullptr || size < needed) return needed;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return needed - 1;
}

}  // namespace platform
