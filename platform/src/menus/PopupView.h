// How one popup menu looks: its rows measured from the items, and the rows
// painted in the classic look, the hot one in the highlight colours.
#pragma once

#include <cstddef>
#include <vector>

#include "menus/Menu.h"
#include "platform/gdi.h"

namespace platform {

struct PopupRow {
  MenuItem item;
  RECT rect;  // client coordinates of the popup window
};

class PopupView {
 public:
  // The rows of the menu as it stands and the client size they need.
  static SIZE Layout(HMENU menu, std::vector<PopupRow>* rows);
  static void Paint(HDC dc, const std::vector<PopupRow>& rows, size_t hot);
  // An item the user can choose: not a separator, not grayed, opens no submenu.
  static bool Choosable(const MenuItem& item);
  // An item whose submenu can be opened.
  static bool Opens(const MenuItem& item);
};

}  // namespace platform
