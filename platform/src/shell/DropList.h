// The memory block behind an HDROP: the DROPFILES record and the names after
// it, read within the block's bounds whatever it holds.
#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace platform {

class DropList {
 public:
  // A new block; null when the memory cannot be had.
  static HDROP Make(POINT clientPoint, bool nonClient, const std::vector<std::string>& paths);
  // False when the handle is no drop block.
  bool Read(HDROP drop);

  const DROPFILES& Record() const { return record_; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  DROPFILES record_{};
  std::vector<std::string> names_;
};

}  // namespace platform
