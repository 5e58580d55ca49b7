// Polls a condition the way owners of background threads do, for at most 5 s.
#pragma once

#include <functional>

#include "platform/kernel.h"

inline bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000; ++i) {
    if (condition()) {
      return true;
    }
    Sleep(1);
  }
  return condition();
}
