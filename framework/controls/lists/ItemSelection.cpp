/*
 * Keeps three records of the selection in step: the kSelected mark on the item, the ordered
 * m_selected, and m_listed for quick membership tests. Select and Unlist change the vector and the
 * set together, while bulk operations set marks first and let RebuildSelectedList derive both.
 * Band items are the exception: they may be marked without being listed until KeepBand lists them
 * or DropBand clears them. With m_keepOne set, operations that could leave nothing selected fall
 * back on the focus item. Only m_items owns the items; the other containers and pointers borrow
 * them, so removal must clear those first.
 */
#include "framework/controls/lists/ItemSelection.h"

#include <algorithm>
#include <utility>

ItemSelection::~ItemSelection() {
  for (PUISelItem* item : m_items) {
    delete item;
  }
}

// The members are emptied before the first callback, so code called from onRemoved sees an empty
// list. The item passed to it is still alive until the callback returns.
void ItemSelection::RemoveAll(const std::function<void(PUISelItem*)>& onRemoved) {
  m_selected.clear();
  m_listed.clear();
  m_band.clear();
  m_focus = m_anchor = nullptr;
  m_lastIndex = -1;
  std::vector<PUISelItem*> items;
  items.swap(m_items);
  for (PUISelItem* item : items) {
    if (onRemoved) onRemoved(item);
    delete item;
  }
}

PUISelItem* ItemSelection::At(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)] : nullptr;
}

// The remembered index is only a hint, checked against the item itself, so a stale one costs time
// but gives no wrong answer. With 5 remembered, the order is 5, 6, 4, 7, 3, then a full search.
int ItemSelection::IndexOf(const PUISelItem* item) const {
  if (!item) {
    return -1;
  }
  if (At(m_lastIndex) == item) {
    return m_lastIndex;
  }
  // Near the last find first: the focus moves a step at a time.
  for (int step = 1; step <= 2; ++step) {
    for (int candidate : {m_lastIndex + step, m_lastIndex - step}) {
      if (At(candidate) == item) {
        return m_lastIndex = candidate;
      }
    }
  }
  const auto found = std::find(m_items.begin(), m_items.end(), item);
  if (found == m_items.end()) {
    return -1;
  }
  return m_lastIndex = static_cast<int>(found - m_items.begin());
}

void ItemSelection::Insert(int index, PUISelItem* item) {
  if (index < 0 || index > Count()) {
    index = Count();
  }
  m_items.insert(m_items.begin() + index, item);
  m_lastIndex = index;
}

void ItemSelection::InsertRange(int index, const std::vector<PUISelItem*>& items) {
  if (items.empty()) {
    return;
  }
  if (index < 0 || index > Count()) {
    index = Count();
  }
  m_items.insert(m_items.begin() + index, items.begin(), items.end());
  m_lastIndex = index;
}

// The mark is set even when the item is listed already; the set's insert result keeps duplicates
// out of m_selected.
void ItemSelection::Select(PUISelItem* item) {
  item->flags |= PUISelItem::kSelected;
  if (m_listed.insert(item).second) {
    m_selected.push_back(item);
  }
}

void ItemSelection::Unlist(PUISelItem* item) {
  if (m_listed.erase(item) != 0) {
    // The find cannot miss, because the set and the vector hold the same items. If they drifted
    // apart, this would erase the end iterator.
    m_selected.erase(std::find(m_selected.begin(), m_selected.end(), item));
  }
}

void ItemSelection::Deselect(PUISelItem* item) {
  item->flags &= ~PUISelItem::kSelected;
  Unlist(item);
}

void ItemSelection::DeselectAll(const std::vector<PUISelItem*>& items) {
  bool anyListed = false;
  for (PUISelItem* item : items) {
    item->flags &= ~PUISelItem::kSelected;
    anyListed = m_listed.erase(item) != 0 || anyListed;
  }
  if (anyListed) {
    // Whatever has left the set leaves the vector in one pass, and the survivors keep their
    // selection order.
    std::erase_if(m_selected, [this](const PUISelItem* item) { return m_listed.count(item) == 0; });
  }
}

// Either bound at -1 fails, while other bounds are clamped: 7 and 3 select 3 to 7, and 2 to 99 in
// a list of five selects 2 to 4.
Status ItemSelection::SelectIndexRange(int first, int last) {
  if (first == -1 || last == -1) {
    return kStatusFailed;
  }
  if (first > last) {
    std::swap(first, last);
  }
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  for (int index = first; index <= last; ++index) {
    Select(m_items[static_cast<size_t>(index)]);
  }
  return 0;
}

Status ItemSelection::SelectRange(const PUISelItem* from, const PUISelItem* to) {
  return SelectIndexRange(IndexOf(from), IndexOf(to));
}

void ItemSelection::ClearSelectedList() {
  // Items leaving the list are drawn unselected; band marks stay the band's.
  for (PUISelItem* item : m_selected) {
    item->flags &= ~PUISelItem::kSelected;
  }
  ForgetSelectedList();
}

void ItemSelection::ForgetSelectedList() {
  m_selected.clear();
  m_listed.clear();
}

void ItemSelection::ClearMarks() {
  for (PUISelItem* item : m_items) {
    item->flags &= ~PUISelItem::kSelected;
  }
}

// Replaces the order of selection with display order, and also lists items that only a band had
// marked.
void ItemSelection::RebuildSelectedList() {
  ForgetSelectedList();
  for (PUISelItem* item : m_items) {
    if (item->flags & PUISelItem::kSelected) {
      Select(item);
    }
  }
}

void ItemSelection::SelectAll() {
  for (PUISelItem* item : m_items) {
    item->flags |= PUISelItem::kSelected;
  }
  RebuildSelectedList();
}

void ItemSelection::SelectNone() {
  // Only listed and band items carry the mark, so this never walks all items.
  for (PUISelItem* item : m_band) {
    item->flags &= ~PUISelItem::kSelected;
  }
  ClearSelectedList();
  if (m_keepOne) {
    EnsureSelection();
  }
}

// Searches one direction to its end before trying the other, so with forwardFirst a match ten
// places ahead wins over one just behind.
PUISelItem* ItemSelection::NearestSelected(int from, bool forwardFirst) const {
  const auto search = [&](int step) -> PUISelItem* {
    for (int index = from; index >= 0 && index < Count(); index += step) {
      if (m_items[static_cast<size_t>(index)]->flags & PUISelItem::kSelected) {
        return m_items[static_cast<size_t>(index)];
      }
    }
    return nullptr;
  };
  PUISelItem* found = search(forwardFirst ? 1 : -1);
  return found ? found : search(forwardFirst ? -1 : 1);
}

bool ItemSelection::InvertSelection() {
  const size_t before = m_selected.size();
  for (PUISelItem* item : m_items) {
    item->flags ^= PUISelItem::kSelected;
  }
  RebuildSelectedList();
  if (!m_keepOne) {
    return false;
  }
  if (m_selected.empty()) {
    return EnsureSelection();
  }
  if (m_focus && !(m_focus->flags & PUISelItem::kSelected)) {
    // A selection that grew is searched forwards from the focus first, one that shrank or kept its
    // size backwards.
    PUISelItem* nearest = NearestSelected(IndexOf(m_focus), m_selected.size() > before);
    return SetFocusItem(nearest, false);
  }
  return false;
}

bool ItemSelection::SelectPattern(int mode, int take, int skip) {
  // The sum is taken in 64 bits so that two large counts cannot overflow. Take 2 and skip 1 give a
  // cycle of 3, which in mode 2 selects indexes 0, 1, 3, 4, 6, 7.
  const int64_t cycle = static_cast<int64_t>(take) + skip;
  if (cycle <= 0 || (mode != 1 && mode != 2)) {
    return false;
  }
  PUISelItem* const focusBefore = m_focus;
  if (mode == 2) {
    ClearMarks();
    ClearSelectedList();
    DropBand();
    for (int index = 0; index < Count(); ++index) {
      if (index % cycle < take) {
        Select(m_items[static_cast<size_t>(index)]);
      }
    }
    if (m_keepOne && Count() > 0 && (!m_focus || !IsListed(m_focus))) {
      SetFocusItem(m_items.front(), false);
    }
  } else {
    // Positions are counted in display order after this. With items 1, 4, 5 and 8 selected, take 1
    // and skip 1 keep 1 and 5.
    RebuildSelectedList();
    // One pass: the kept items form the new list.
    std::vector<PUISelItem*> kept;
    for (size_t position = 0; position < m_selected.size(); ++position) {
      PUISelItem* item = m_selected[position];
      if (static_cast<int64_t>(position % static_cast<size_t>(cycle)) < take) {
        kept.push_back(item);
        continue;
      }
      item->flags &= ~PUISelItem::kSelected;
      m_listed.erase(item);
      if (item == m_focus) {
        m_focus->flags &= ~PUISelItem::kFocus;
        m_focus = nullptr;
      }
    }
    m_selected.swap(kept);
    // The focus is empty here when its item was skipped or when there was none before. It goes to
    // the first kept item, or to the first item of the list when none was kept.
    if (!m_focus && Count() > 0) {
      SetFocusItem(m_selected.empty() ? m_items.front() : m_selected.front(), false);
    }
  }
  return m_focus != focusBefore;
}

bool ItemSelection::IsSelectionContiguous() const {
  if (m_selected.empty()) {
    return true;
  }
  int first = Count(), last = -1;
  for (const PUISelItem* item : m_selected) {
    const int index = IndexOf(item);
    first = std::min(first, index);
    last = std::max(last, index);
  }
  // The list holds no duplicates, so span and size agree only without gaps: indexes 2, 3 and 5
  // span four places but are three items.
  return last - first + 1 == static_cast<int>(m_selected.size());
}

bool ItemSelection::EnsureSelection() {
  bool moved = false;
  if (!m_focus && Count() > 0) {
    moved = SetFocusItem(m_items.front(), false);
  }
  if (m_focus) {
    Select(m_focus);
    m_anchor = m_focus;
  }
  return moved;
}

bool ItemSelection::SetFocusItem(PUISelItem* item, bool keepAnchor) {
  if (!item) {
    if (!keepAnchor) {
      m_anchor = nullptr;
    }
    return std::exchange(m_focus, nullptr) != nullptr;
  }
  // This comes before the test for an unchanged focus, so setting the same focus again still
  // restores the one required selection.
  if (m_keepOne && m_selected.empty()) {
    Select(item);
  }
  if (item == m_focus) {
    return false;
  }
  if (m_focus) {
    m_focus->flags &= ~PUISelItem::kFocus;
  }
  m_focus = item;
  m_focus->flags |= PUISelItem::kFocus;
  if (!keepAnchor) {
    m_anchor = item;
  }
  return true;
}

void ItemSelection::DropBand() {
  for (PUISelItem* item : m_band) {
    if (!IsListed(item)) {
      item->flags &= ~PUISelItem::kSelected;
    }
  }
  m_band.clear();
}

void ItemSelection::KeepBand() {
  for (PUISelItem* item : m_band) {
    Select(item);
  }
  m_band.clear();
}

// Membership in m_listed decides what goes, so the focus and anchor tests and both erasures must
// run before it is cleared. With destroy false nothing here deletes the items any more, and the
// caller must have kept the pointers or take them in onRemoved.
bool ItemSelection::RemoveSelectedItems(bool destroy, const std::function<void(PUISelItem*)>& onRemoved) {
  if (m_selected.empty()) {
    return false;
  }
  const bool focusRemoved = m_focus && IsListed(m_focus);
  const bool anchorRemoved = m_anchor && IsListed(m_anchor);
  std::erase_if(m_items, [&](PUISelItem* item) { return IsListed(item); });
  std::erase_if(m_band, [&](PUISelItem* item) { return IsListed(item); });
  m_lastIndex = -1;
  if (focusRemoved) {
    m_focus = nullptr;
  }
  if (anchorRemoved) {
    m_anchor = nullptr;
  }
  std::vector<PUISelItem*> removed;
  removed.swap(m_selected);
  m_listed.clear();
  for (PUISelItem* item : removed) {
    if (onRemoved) {
      onRemoved(item);
    }
    if (destroy) {
      delete item;
    }
  }
  if (focusRemoved) {
    SetFocusItem(nullptr, !anchorRemoved);
  }
  return focusRemoved;
}
