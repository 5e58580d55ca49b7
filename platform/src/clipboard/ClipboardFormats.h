// Names registered as clipboard formats, numbered from 0xC000 and matched
// without regard to case.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class ClipboardFormats {
 public:
  static ClipboardFormats& Instance();
  // 0 with the error set for a missing, empty or overlong name, or when the
  // numbers are used up.
  UINT Register(const char* name);

 private:
  ClipboardFormats() = default;

  std::mutex mutex_;
  std::vector<std::string> names_;  // lower case; index + 0xC000 is the number
};

}  // namespace platform
