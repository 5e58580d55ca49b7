// One pane of a status bar as its owner describes it. Widths are rules, so
// panes keep fitting their samples when the font changes.
#pragma once

#include <cstdint>

enum StatBarPaneKind : uint32_t {
  kPaneFixed = 0,
  kPaneStretch = 1,
  kPaneDigits = 2,
  kPaneOwnText = 3,
  kPaneSample = 4,
};

struct StatBarPane {
  uint32_t kind = kPaneFixed;
  uint32_t id = 0;         // the tool id, and with 0x30000 the help id
  int32_t value = 0;       // pixels, right edge, digits or sample string id
  int32_t extraWidth = 0;  // added to every kind but the stretching one
  uint32_t iconId = 0;
  char text[260] = {};     // the own text
  uint32_t tooltipId = 0;
  int32_t width = 0;       // written back by SetPanes; -1 stretches
};

static_assert(sizeof(StatBarPane) == 288, "the pane table callers hand over");
