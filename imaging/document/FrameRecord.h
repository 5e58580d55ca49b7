// One frame of a document: its delay and name.
#pragma once

#include <cstddef>

#include "framework/core/base/TimeSpan.h"

struct FrameRecord {
  static constexpr size_t kNameSize = 40;

  TimeSpan delay;
  char name[kNameSize] = {};
};
