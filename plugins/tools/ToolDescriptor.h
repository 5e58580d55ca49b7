// The constants of one tool class: what it declares to the host, its names,
// page, bitmaps and cursors, and how the host starts its strokes. In memory
// only; never written.
#pragma once

#include <cstdint>

// Ten cursor ids chosen by the key state: none, Ctrl, Shift, Alt, Ctrl+Shift,
// Ctrl+Alt, Shift+Alt, all three; then add-to-selection, and
// subtract-from-selection (Selection group) or eraser (Tool group).
struct ToolCursorGroup {
  uint16_t ids[10];
};

struct ToolDescriptor {
  uint32_t categories;
  uint32_t docKinds;
  // Variant names for Tool, Selection and Path mode; 0 for none.
  uint32_t variantNameIds[3];
  uint32_t dialogId;
  // Bitmaps for Tool, Selection and Path mode; 0 for none.
  uint32_t bitmapIds[3];
  ToolCursorGroup toolCursors;
  ToolCursorGroup selectionCursors;
  // The alternative cursor set the host may choose.
  ToolCursorGroup altToolCursors;
  ToolCursorGroup altSelectionCursors;
  uint32_t startFlags;
  uint32_t requirementFlags;
  int32_t paramCount;
};

// A group whose key entries all show one cursor, with its two special entries.
constexpr ToolCursorGroup CursorGroup(uint16_t plain, uint16_t add, uint16_t last) {
  return {{plain, plain, plain, plain, plain, plain, plain, plain, add, last}};
}
