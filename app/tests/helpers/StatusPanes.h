// The information panes of the main status bar as the desktop picture shows
// them; the last two are always the memory and free-swap panes.
#pragma once

#include <vector>

#include "app/tests/helpers/UserSession.h"

namespace corvtest {

// Left to right: each runs from its dark left border to its light right one
// along a row above the texts. None when the bar is hidden.
inline std::vector<ScreenRect> StatusPanes(UserSession& user, const DesktopPicture& desktop) {
  std::vector<ScreenRect> panes;
  const auto holder = user.Panel("Status Bar");
  if (!holder) return panes;
  const auto bar = user.Inside(*holder, "msctls_statusbar32");
  if (!bar) return panes;
  constexpr Rgb kDark{128, 128, 128}, kLight{255, 255, 255};
  const int row = bar->top + 3;
  for (int x = bar->left, left = -1; x < bar->right; ++x) {
    if (desktop.At(x, row) == kDark) left = x;
    if (desktop.At(x, row) == kLight && left >= 0) {
      panes.push_back({left + 1, row, x, bar->bottom - 4});
      left = -1;
    }
  }
  return panes;
}

}  // namespace corvtest
