// The part of a surface that drawing has changed since someone last asked:
// how a display shows only what changed. Any thread may add to it.
#pragma once

#include <mutex>
#include <vector>

#include "gdi/Region.h"

namespace platform {

class ChangedArea {
 public:
  void Add(const RECT& rect);
  // What changed since the last call, as disjoint rectangles; empty when
  // nothing did.
  std::vector<RECT> Take();

 private:
  std::mutex mutex_;
  Region changed_;
};

}  // namespace platform
