// The base of the main frame's docking tool panels: a tool window of the
// docking system, always a page of a page holder, with its caption icon.
// Its size is never constrained.
#pragma once

#include "framework/controls/docking/DockToolWin.h"

class DockPanel : public DockToolWin {
 public:
  // The 16 x 16 caption icon's bitmap (magenta is transparent); -1 for none.
  explicit DockPanel(int32_t iconId) : DockToolWin(iconId) {}

  BOOL ConstrainSize(int32_t, SIZE*) override { return FALSE; }
};
