// The grid's context menus and the commands that reach it as WM_COMMAND.
#include "framework/controls/lists/GridCtl.h"

namespace {
// Only the sign bit is set, so a test against kEnabled alone would read this as disabled.
// PUISel::GetCommandState answers the same value.
constexpr int32_t kNotHandled = static_cast<int32_t>(0x80000000u);
constexpr int32_t kEnabled = 1;
constexpr int32_t kDisabled = 0;
}  // namespace

// Mode 2, which OnRelease sets for a right click on empty space, loads the menu without item
// commands. Mode 1 gets no menu, because ShowContextMenu turns that mode into a drop.
BOOL GridCtl::PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) {
  if (menuMode == 1) {
    return 0;
  }
  if (menu.Load(menuMode == 2 ? kMenuClientNoItems : kMenuClientItems) != 0) {
    return 0;
  }
  // The base records the point and hit code, then updates the entries through GetCommandState. Its
  // own answer of 0 is dropped; the 1 below is what makes ShowContextMenu open the menu.
  PUISel::PrepareMenu(window, x, y, hit, menuMode, menu);
  return 1;
}

int32_t GridCtl::GetCommandState(uint32_t command, HWND, int, int, int32_t, int32_t) {
  const bool anySelected = !Items().Selected().empty() || Items().Focus();
  switch (command) {
    case 28323:
    case kCmdProperties:
    case kCmdPasteAtPoint:
    case kCmdPaste:
      return kDisabled;
    case kCmdDelete:
      return Items().Count() > 1 ? kEnabled : kDisabled;
    case kCmdCut:
    case kCmdCopy:
      return anySelected ? kEnabled : kDisabled;
    case kCmdInsert:
    case kCmdInsertOrNew:
      return kEnabled;
    default:
      return kNotHandled;
  }
}

// Asks GetCommandState again before acting, so a disabled or unknown command answers 0 and changes
// nothing.
BOOL GridCtl::OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu&, UINT command) {
  const int32_t state = GetCommandState(command, window, x, y, hit, menuMode);
  if (state == kNotHandled || !(state & kEnabled)) {
    return 0;
  }
  if (RunSelectionCommand(window, command)) {
    return 1;
  }
  switch (command) {
    case kCmdInsert:
      // LocateDrop must come first, since the drop fields read next belong to this point. With
      // kDropNowhere the null item makes PUISel::InsertNew append.
      LocateDrop(x, y);
      InsertNew(window, m_dropKind != kDropNowhere ? m_dropAfter : nullptr);
      return 1;
    case kCmdPasteAtPoint:
      LocateDrop(x, y);
      PasteAtItem(window, m_dropItem);
      return 1;
    case kCmdPaste:
      LocateDrop(x, y);
      return 1;
    case kCmdInsertOrNew:
      LocateDrop(x, y);
      InsertNew(window, m_dropItem);
      return 1;
    default:
      return 0;
  }
}

// Shared by the context menu and the WM_COMMAND route. True means the command was recognised, not
// that anything was deleted or copied.
bool GridCtl::RunSelectionCommand(HWND window, UINT command) {
  switch (command) {
    case kCmdDelete:
      DeleteSelection(window);
      return true;
    case kCmdCut:
      Cut();
      return true;
    case kCmdCopy:
      Copy();
      return true;
    default:
      return false;
  }
}

// No point comes with WM_COMMAND, so insert and paste work at the focus item here.
BOOL GridCtl::OnItemCommand(UINT command) {
  const HWND window = GetHandle();
  if (RunSelectionCommand(window, command)) {
    return 1;
  }
  switch (command) {
    case kCmdProperties:
      ActivateFocus(window);
      return 1;
    case kCmdInsert:
      InsertNew(window, Items().Focus());
      return 1;
    case kCmdPaste:
      PasteAtItem(window, Items().Focus());
      return 1;
    default:
      return 0;
  }
}

int32_t GridCtl::GetItemCommandState(UINT command) {
  switch (command) {
    case kCmdProperties:
      return Items().Focus() ? kEnabled : kDisabled;
    case kCmdDelete:
    case kCmdCut:
    case kCmdCopy:
      return Items().Selected().empty() ? kDisabled : kEnabled;
    case kCmdInsert:
    case kCmdPaste:
      return kEnabled;
    default:
      return kNotHandled;
  }
}
