// Placing a client's children: cascade, tiles, the row of icons along the
// bottom, and where a new child goes.
#pragma once

#include "mdi/MdiClient.h"

namespace platform {

class MdiArrange {
 public:
  static void Cascade(HWND client, MdiClientState& state, WPARAM flags);
  static void Tile(HWND client, MdiClientState& state, WPARAM flags);
  static void ArrangeIcons(HWND client, MdiClientState& state);
  // Where a new child goes when it asks for the default place or size.
  static RECT DefaultPlace(HWND client, const MdiClientState& state, const MDICREATESTRUCTA& create);
};

}  // namespace platform
