/*
 * Keeps the texts in one vector with the index of the selected item beside it, and moves that
 * index whenever an insertion or a removal shifts the items. Ordering and both searches ignore
 * case, and the searches share one loop that goes round the list once.
 */
#include "controls/ListItems.h"

#include <strings.h>

#include <algorithm>

namespace platform {

namespace {

bool SortsBefore(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

}  // namespace

int ListItems::Insert(int index, const std::string& text, bool sorted) {
  if (sorted) {
    // Equal texts keep their order of arrival: "b" put into "a", "B", "c" lands at index 2. The
    // search is binary, so the items must already be in this order.
    auto at = std::upper_bound(items_.begin(), items_.end(), text,
                               [](const std::string& t, const Item& item) { return SortsBefore(t, item.text); });
    index = static_cast<int>(at - items_.begin());
  } else if (index == kNone) {
    index = Count();
  } else if (index < 0 || index > Count()) {
    return kNone;
  }
  items_.insert(items_.begin() + index, Item{text, 0});
  // With nothing selected this stays kNone, since index is at least 0 here.
  if (selection_ >= index) ++selection_;
  return index;
}

bool ListItems::Remove(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = kNone;
  } else if (selection_ > index) {
    --selection_;
  }
  return true;
}

void ListItems::Clear() {
  items_.clear();
  selection_ = kNone;
}

template <typename Matches>
int ListItems::FindFrom(int after, Matches matches) const {
  int count = Count();
  if (count == 0) return kNone;
  int start = Valid(after) ? after + 1 : 0;
  for (int step = 0; step < count; ++step) {
    // With three items and after = 1 this visits 2, 0, 1, so the item searched from comes last.
    int index = (start + step) % count;
    if (matches(Text(index))) return index;
  }
  return kNone;
}

int ListItems::FindPrefix(int after, const std::string& text) const {
  return FindFrom(after, [&](const std::string& item) {
    return item.size() >= text.size() && strncasecmp(item.c_str(), text.c_str(), text.size()) == 0;
  });
}

int ListItems::FindExact(int after, const std::string& text) const {
  return FindFrom(after, [&](const std::string& item) { return strcasecmp(item.c_str(), text.c_str()) == 0; });
}

}  // namespace platform
