// The items of an item control in display order, owned here, with the
// multi-selection kept in the order items were selected, its focus item and
// anchor. Whether an item is in the selected list is a set lookup: the band
// marks items without listing them, so the mark cannot answer it.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "framework/controls/lists/PUISelItem.h"
#include "framework/core/base/FrameworkStatus.h"

class ItemSelection {
 public:
  ItemSelection() = default;
  ItemSelection(const ItemSelection&) = delete;
  ItemSelection& operator=(const ItemSelection&) = delete;
  // Destroys every item.
  ~ItemSelection();

  // Option 0x800 of the lists: at least one item stays selected.
  void SetKeepOneSelected(bool keep) { m_keepOne = keep; }
  bool KeepsOneSelected() const { return m_keepOne; }

  int Count() const { return static_cast<int>(m_items.size()); }
  PUISelItem* At(int index) const;
  // -1 when the item is not in the list; the last index found is tried first.
  int IndexOf(const PUISelItem* item) const;
  // Takes the item; an index outside the list appends.
  void Insert(int index, PUISelItem* item);
  // Takes the items in their order, in one splice.
  void InsertRange(int index, const std::vector<PUISelItem*>& items);

  const std::vector<PUISelItem*>& Selected() const { return m_selected; }
  bool IsListed(const PUISelItem* item) const { return m_listed.count(item) != 0; }
  // Appends with its mark unless listed already.
  void Select(PUISelItem* item);
  // Out of the list with its mark cleared.
  void Deselect(PUISelItem* item);
  // As Deselect for each, in one pass over the selected list.
  void DeselectAll(const std::vector<PUISelItem*>& items);
  // The unselected items from first to last, either way round; 0x40002 for -1.
  Status SelectIndexRange(int first, int last);
  Status SelectRange(const PUISelItem* from, const PUISelItem* to);
  // Empties the list and clears the marks of the items it held.
  void ClearSelectedList();
  // Every marked item, in item order.
  void RebuildSelectedList();
  void SelectAll();
  // Keeps the focus item selected when one must stay selected.
  void SelectNone();
  // Answers whether the focus moved.
  bool InvertSelection();
  // Mode 2 selects take items and skips skip items in turn over all items;
  // mode 1 does so over the selection. Take + skip <= 0 and other modes
  // change nothing. Answers whether the focus moved.
  bool SelectPattern(int mode, int take, int skip);
  bool IsSelectionContiguous() const;
  // Without a focus the first item gets it; the focus is selected and becomes
  // the anchor. Answers whether the focus moved.
  bool EnsureSelection();

  PUISelItem* Focus() const { return m_focus; }
  PUISelItem* Anchor() const { return m_anchor; }
  void SetAnchor(PUISelItem* item) { m_anchor = item; }
  // Answers whether the focus changed.
  bool SetFocusItem(PUISelItem* item, bool keepAnchor);

  // Items marked by a rubber band in progress.
  std::vector<PUISelItem*>& Band() { return m_band; }
  // Clears the marks of band items that are not listed, then empties the band.
  void DropBand();
  // Lists every band item not yet listed, then empties the band.
  void KeepBand();

  // Takes the selected items out in one pass, telling onRemoved of each in
  // the selected list's order (before destroying it when asked). Answers
  // whether the focus was among them.
  bool RemoveSelectedItems(bool destroy, const std::function<void(PUISelItem*)>& onRemoved = {});
  // Destroys every item, telling onRemoved of each first; no selection,
  // band, focus or anchor is left.
  void RemoveAll(const std::function<void(PUISelItem*)>& onRemoved = {});

 private:
  void Unlist(PUISelItem* item);
  // Empties the list and leaves every mark as it is.
  void ForgetSelectedList();
  void ClearMarks();
  PUISelItem* NearestSelected(int from, bool forwardFirst) const;

  std::vector<PUISelItem*> m_items;
  std::vector<PUISelItem*> m_selected;
  std::unordered_set<const PUISelItem*> m_listed;
  std::vector<PUISelItem*> m_band;
  PUISelItem* m_focus = nullptr;
  PUISelItem* m_anchor = nullptr;
  mutable int m_lastIndex = -1;
  bool m_keepOne = false;
};
