// The drop menus' commands on a grid: move or copy before, after or here, and
// replace; each lands as one splice of new items or one pass of new values.
#include <algorithm>
#include <functional>

#include "framework/controls/lists/GridCtl.h"

namespace {
// Decides which drop commands apply at a point and carries them out. The menu update and the
// command itself both ask GetDropCommandState, which runs LocateDrop and so refreshes the drop
// members that OnDropCommand reads next. From those OnDropCommand derives an index and hands over
// to InsertValues or ReplaceValues. Both change the list between BeginEdit and EndEdit and finish
// by selecting what landed.
constexpr int32_t kNotHandled = static_cast<int32_t>(0x80000000u);
constexpr int32_t kEnabled = 1;
constexpr int32_t kDisabled = 0;

// Submenus are handled by recursion. Entries whose state is kNotHandled keep the look they had,
// and any other state except kEnabled greys the entry.
void SetStatesOf(HMENU menu, const std::function<int32_t(UINT)>& stateOf) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU sub = GetSubMenu(menu, position)) {
      SetStatesOf(sub, stateOf);
      continue;
    }
    const UINT command = GetMenuItemID(menu, position);
    // GetMenuItemID gives 0 for a separator and -1 for an entry without a command of its own.
    if (command == static_cast<UINT>(-1) || command == 0) {
      continue;
    }
    const int32_t state = stateOf(command);
    if (state == kNotHandled) {
      continue;
    }
    const bool enabled = state == kEnabled;
    EnableMenuItem(menu, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}
}  // namespace

// With this answer no item counts as dragged from this list, so moves are never greyed for landing
// in place and DeleteSelected is not run after a drop.
BOOL GridCtl::IsDropFromSelf(DragSource*, int) { return 0; }

int32_t GridCtl::GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t, int mode,
                                     const DragPayloads&) {
  LocateDrop(x, y);
  if (m_dropKind != kDropNowhere && m_dropKind != kDropOnto && m_dropKind != kDropBetween) {
    return kStatusFailed;
  }
  ItemSelection& items = Items();
  const bool self = IsDropFromSelf(source, mode) != 0;
  const bool contiguous = items.IsSelectionContiguous();
  // A dragged item of this list that the drop would land next to or onto.
  auto ownDragged = [&](const PUISelItem* item) { return self && item && items.IsListed(item); };
  switch (command) {
    case kCmdDropCopyHere:
    case kCmdDropCopyBefore:
    case kCmdDropCopyAfter:
    case kCmdDropReplace:
      return kEnabled;
    case kCmdDropMoveHere:
      // A selection with holes is gathered into one block by the move, so the move changes
      // something wherever it lands.
      if (!contiguous) return kEnabled;
      if (m_dropKind == kDropBetween) {
        return ownDragged(m_dropBefore) || ownDragged(m_dropAfter) ? kDisabled : kEnabled;
      }
      // This drop appends, so a block that already ends the list would stay put: with items 3 and
      // 4 of five dragged, the command is greyed.
      return items.Count() > 0 && ownDragged(items.At(items.Count() - 1)) ? kDisabled : kEnabled;
    case kCmdDropMoveBefore:
      if (!m_dropItem) return kNotHandled;
      if (!contiguous) return kEnabled;
      // Moving a block before its own member, or before the item right behind it, changes nothing.
      // With 2 and 3 dragged, before 4 is where they already are.
      return ownDragged(m_dropItem) || ownDragged(NextItem(m_dropItem, VK_LEFT)) ? kDisabled : kEnabled;
    case kCmdDropMoveAfter: {
      PUISelItem* next = m_dropItem ? NextItem(m_dropItem, VK_RIGHT) : nullptr;
      if (!next) return kNotHandled;
      if (!contiguous) return kEnabled;
      return ownDragged(m_dropItem) || ownDragged(next) ? kDisabled : kEnabled;
    }
    default:
      return kNotHandled;
  }
}

void GridCtl::UpdateDropMenuStates(DragSource* source, int x, int y, uint32_t keys, int mode,
                                   const DragPayloads& payloads, HMENU menu) {
  SetStatesOf(menu, [&](UINT command) { return GetDropCommandState(command, source, x, y, keys, mode, payloads); });
}

Status GridCtl::OnDropCommand(DragSource* source, int x, int y, uint32_t keys, int mode,
                              const DragPayloads& payloads, UINT command) {
  // The state is checked again for the actual drop point, so a command that is not enabled there
  // does nothing and reports success.
  if (GetDropCommandState(command, source, x, y, keys, mode, payloads) != kEnabled) {
    return 0;
  }
  const int count = Items().Count();
  // An item that is null or no longer in the list maps to the end, so the values are appended.
  auto indexOr = [&](const PUISelItem* item) {
    const int index = item ? Items().IndexOf(item) : -1;
    return index < 0 ? count : index;
  };
  switch (command) {
    case kCmdDropCopyHere:
    case kCmdDropMoveHere: {
      int index = 0;
      if (m_dropKind == kDropNowhere) {
        index = count;
      } else if (m_dropKind == kDropBetween) {
        index = indexOr(m_dropAfter);
      } else {
        return kStatusFailed;
      }
      return InsertValues(source, x, y, keys, mode, payloads, command == kCmdDropMoveHere, index);
    }
    case kCmdDropCopyBefore:
    case kCmdDropMoveBefore:
    case kCmdDropCopyAfter:
    case kCmdDropMoveAfter: {
      if (m_dropKind != kDropOnto) {
        return kStatusFailed;
      }
      const bool after = command == kCmdDropCopyAfter || command == kCmdDropMoveAfter;
      // The cap matters when the target is missing: with five items indexOr gives 5, and adding
      // one would point past the end.
      const int index = after ? std::min(indexOr(m_dropItem) + 1, count) : indexOr(m_dropItem);
      const bool move = command == kCmdDropMoveBefore || command == kCmdDropMoveAfter;
      return InsertValues(source, x, y, keys, mode, payloads, move, index);
    }
    case kCmdDropReplace:
      if (m_dropKind != kDropOnto || !m_dropItem) {
        return kStatusFailed;
      }
      return ReplaceValues(source, x, y, keys, mode, payloads, Items().IndexOf(m_dropItem));
    default:
      return kStatusNotHandled;
  }
}

void GridCtl::SelectLanded(const std::vector<PUISelItem*>& landed) {
  ItemSelection& items = Items();
  // The old selection goes first, so that only the landed items end up selected. The first of them
  // takes the focus.
  items.ClearSelectedList();
  items.DropBand();
  for (PUISelItem* item : landed) {
    items.Select(item);
  }
  if (!landed.empty()) {
    SetFocusItem(landed.front(), false);
  }
  UpdateLayout();
  InvalidateArea(GetHandle(), false, nullptr);
}

Status GridCtl::InsertValues(DragSource* source, int, int, uint32_t, int mode, const DragPayloads& payloads,
                             BOOL move, int index) {
  BeginEdit();
  std::vector<PUISelItem*> landed;
  landed.reserve(payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    PUISelItem* item = CreateItemAt(index + static_cast<int>(i));
    if (!item) {
      continue;
    }
    SetItemValue(item, payloads[i]);
    landed.push_back(item);
  }
  // One splice, so the new items keep their order whatever was skipped.
  Items().InsertRange(index, landed);
  // Only the dragged items of this list go; a drop from elsewhere keeps this list's selection.
  if (move && IsDropFromSelf(source, mode)) {
    // Deleting comes after the insertion because the index was counted with the dragged items
    // still in place. With items 0 and 1 moved to index 4, deleting first would make the right
    // index 2.
    DeleteSelected();
  }
  EndEdit();
  SelectLanded(landed);
  return 0;
}

Status GridCtl::ReplaceValues(DragSource* source, int, int, uint32_t, int mode, const DragPayloads& payloads,
                              int index) {
  ItemSelection& items = Items();
  BeginEdit();
  std::vector<PUISelItem*> landed;
  std::vector<PUISelItem*> appended;
  landed.reserve(payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    const int position = index + static_cast<int>(i);
    // Values past the end get new items. With five items and three values dropped on index 3,
    // items 3 and 4 are overwritten and one item is created for position 5.
    PUISelItem* item = position < items.Count() ? items.At(position) : CreateItemAt(position);
    if (!item) {
      continue;
    }
    if (position >= items.Count()) {
      // New items wait in their own list until the loop is done and are then added at the end in
      // one step.
      appended.push_back(item);
    }
    SetItemValue(item, payloads[i]);
    landed.push_back(item);
  }
  // The overwritten items must leave the selection before DeleteSelected runs, or a drag inside
  // this list would delete the values just written.
  items.DeselectAll(landed);
  items.InsertRange(items.Count(), appended);
  EndEdit();
  // With a drag inside this list: the dragged items that were not overwritten.
  if (IsDropFromSelf(source, mode)) {
    DeleteSelected();
  }
  SelectLanded(landed);
  return 0;
}
