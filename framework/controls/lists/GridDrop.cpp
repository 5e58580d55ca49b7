// Where dragged items land in a grid: onto an item, or into the gap between
// two, found by division like every other grid hit.
#include <algorithm>

#include "framework/controls/lists/GridCtl.h"

// Turns a point into a drop position and keeps the result valid while items go away. LocateDrop
// first tries a strict hit for dropping onto an item and falls back to the gap found here. A point
// in a cell picks the gap before or after that item by the half it lies in, and a point outside
// the client area succeeds with both neighbours null.
Status GridCtl::GetDropNeighbours(HWND window, int x, int y, PUISelItem** before, PUISelItem** after) {
  ItemSelection& items = Items();
  const int count = items.Count();
  if (count == 0) {
    return kStatusFailed;
  }
  *before = *after = nullptr;
  RECT client{};
  GetClientRect(window, &client);
  const POINT point{x, y};
  if (!PtInRect(&client, point)) {
    return 0;
  }
  if (PUISelItem* item = HitItem(window, x, y, true)) {
    const int index = items.IndexOf(item);
    const RECT cell = ClientCell(index);
    const bool afterIt = (m_geometry.Flags() & kDropByVerticalHalf) ? y > cell.top + (cell.bottom - cell.top) / 2
                                                                     : x > cell.left + (cell.right - cell.left) / 2;
    if (afterIt) {
      *before = item;
      *after = items.At(std::min(index + 1, count - 1));
    } else {
      *before = items.At(index - 1);
      *after = item;
    }
    return 0;
  }
  const POINT content = ClientToContent(x, y, 1);
  const int columns = std::max(1, m_geometry.Columns());
  // With x set to 0 the hit yields the first index of the row. With 3 columns and 8 items, a point
  // right of the second row gives 3, so the gap lies between items 5 and 6.
  const int rowStart = m_geometry.HitIndex(POINT{0, content.y}, count, true);
  if (rowStart < 0) {
    *before = *after = items.At(count - 1);
    return 0;
  }
  *before = items.At(std::min(rowStart + columns - 1, count - 1));
  *after = items.At(std::min(rowStart + columns, count - 1));
  return 0;
}

Status GridCtl::LocateDrop(int x, int y) {
  const HWND window = GetHandle();
  m_dropItem = HitItem(window, x, y, false);
  if (m_dropItem) {
    m_dropKind = kDropOnto;
    m_dropBefore = m_dropAfter = m_dropItem;
    return 0;
  }
  PUISelItem* before = nullptr;
  PUISelItem* after = nullptr;
  // Equal neighbours, whether both null or both the last item, are no gap and count as nowhere,
  // which OnDropCommand treats as the end of the list.
  if (GetDropNeighbours(window, x, y, &before, &after) == 0 && before != after) {
    m_dropKind = kDropBetween;
    m_dropBefore = before;
    m_dropAfter = after;
  } else {
    m_dropKind = kDropNowhere;
    m_dropBefore = m_dropAfter = nullptr;
  }
  return 0;
}

void GridCtl::ForgetItem(const PUISelItem* item) {
  PUISel::ForgetItem(item);
  // One item can sit in several of these, as LocateDrop stores an onto target three times, so the
  // loop does not stop at the first match.
  for (PUISelItem** kept : {&m_dropMarkA, &m_dropMarkB, &m_dropItem, &m_dropBefore, &m_dropAfter}) {
    if (*kept == item) {
      *kept = nullptr;
    }
  }
}
