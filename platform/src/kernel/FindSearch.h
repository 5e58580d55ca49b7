// A FindFirstFileA search: every match of the pattern, read when the search
// starts, handed out one by one.
#pragma once

#include <string>
#include <vector>

#include "core/HandleTable.h"
#include "platform/kernel.h"

namespace platform {

class FindSearch : public PlatformObject {
 public:
  // False with the last error set when the folder cannot be read or
  // nothing matches.
  bool Start(const std::string& pattern);
  // False when every match has been handed out.
  bool Next(WIN32_FIND_DATAA* data);

 private:
  std::vector<WIN32_FIND_DATAA> matches_;
  size_t next_ = 0;
};

}  // namespace platform
