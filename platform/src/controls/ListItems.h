// The items of a list box (or of a combo box's list): texts with their data,
// the kept order, the search by text and the one selected item, apart from
// any window.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class ListItems {
 public:
  static constexpr int kNone = -1;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // Index must be valid.
  const std::string& Text(int index) const { return items_[static_cast<size_t>(index)].text; }
  ULONG_PTR Data(int index) const { return items_[static_cast<size_t>(index)].data; }
  void SetData(int index, ULONG_PTR data) { items_[static_cast<size_t>(index)].data = data; }

  // At index (-1 for the end); sorted, after the last item that does not
  // sort after the text. Answers where it went, kNone for a bad index.
  int Insert(int index, const std::string& text, bool sorted);
  bool Remove(int index);
  void Clear();

  // The first item after `after` (-1: from the start), going round, whose
  // text starts with (or equals) the text, case-insensitively; kNone if none.
  int FindPrefix(int after, const std::string& text) const;
  int FindExact(int after, const std::string& text) const;

  int Selection() const { return selection_; }
  // kNone, or an index past the end, leaves nothing selected.
  void Select(int index) { selection_ = Valid(index) ? index : kNone; }

 private:
  struct Item {
    std::string text;
    ULONG_PTR data = 0;
  };
  template <typename Matches>
  int FindFrom(int after, Matches matches) const;

  std::vector<Item> items_;
  int selection_ = kNone;
};

}  // namespace platform
