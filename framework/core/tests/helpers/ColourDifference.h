// How far two colours are apart, on their most different channel.
#pragma once

#include <algorithm>

#include "platform/types.h"

inline int ColourDifference(COLORREF a, COLORREF b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}
