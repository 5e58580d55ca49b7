/*
 * Checks ItemSelection without a window, on a list of 5,000 numbered items and on an empty one. An
 * item's selected state lives in its kSelected flag and in the ordered Selected() list, while the
 * items of a rubber band are flagged but held in Band(). The tests change one of these and look at
 * what becomes of the others, and of the focus and the anchor. The items count themselves, so a
 * deleted item can be told from one merely taken out.
 */
#include "framework/controls/lists/ItemSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NumberedItem : public PUISelItem {
 public:
  NumberedItem(int number, int* alive) : number(number), m_alive(alive) { ++*m_alive; }
  ~NumberedItem() override { --*m_alive; }
  int number;

 private:
  int* m_alive;
};

class ItemSelectionTest : public ::testing::Test {
 protected:
  static constexpr int kCount = 5000;
  void SetUp() override {
    // An index of -1 appends, so at the start each item's number equals its index.
    for (int i = 0; i < kCount; ++i) list.Insert(-1, new NumberedItem(i, &alive));
  }
  NumberedItem* Item(int index) { return static_cast<NumberedItem*>(list.At(index)); }
  // In the order in which the items were selected, which need not be the order of the list.
  std::vector<int> SelectedNumbers() {
    std::vector<int> numbers;
    for (PUISelItem* item : list.Selected()) numbers.push_back(static_cast<NumberedItem*>(item)->number);
    return numbers;
  }
  bool Marked(int index) { return (list.At(index)->flags & PUISelItem::kSelected) != 0; }

  // Declared before the list and so destroyed after it: items deleted along with the list still
  // have a counter to lower.
  int alive = 0;
  ItemSelection list;
};

TEST_F(ItemSelectionTest, ARangeSelectedAndDeletedLeavesTheRestInOrder) {
  // The ends may come in either order. From 10 to 2009, both included, there are 2,000 items.
  ASSERT_EQ(list.SelectIndexRange(2009, 10), 0u);
  EXPECT_EQ(list.Selected().size(), 2000u);
  list.SetFocusItem(list.At(500), false);
  list.SetAnchor(list.At(4000));
  std::vector<int> removed;
  // The callback sees each item while it can still be read; afterwards the counter shows that the
  // items were deleted.
  EXPECT_TRUE(list.RemoveSelectedItems(true, [&](PUISelItem* item) {
    removed.push_back(static_cast<NumberedItem*>(item)->number);
  }));
  EXPECT_EQ(list.Count(), 3000);
  EXPECT_EQ(alive, 3000);
  EXPECT_EQ(removed.front(), 10);
  EXPECT_EQ(removed.back(), 2009);
  for (int index = 0; index < list.Count(); ++index) {
    ASSERT_EQ(Item(index)->number, index < 10 ? index : index + 2000) << index;
  }
  EXPECT_EQ(list.Focus(), nullptr);
  // The anchor was item 4000, outside the range, and stays on that item, which has moved down by
  // 2,000. The focus on 500 was inside and is lost.
  EXPECT_EQ(list.Anchor(), list.At(2000));
  EXPECT_TRUE(list.Selected().empty());
  EXPECT_EQ(list.IndexOf(list.At(2999)), 2999);
}

TEST_F(ItemSelectionTest, RangesRefuseMissingEndsAndAddOnlyWhatIsNotListed) {
  EXPECT_EQ(list.SelectIndexRange(-1, 5), kStatusFailed);
  EXPECT_EQ(list.SelectIndexRange(5, -1), kStatusFailed);
  EXPECT_EQ(list.SelectRange(list.At(3), nullptr), kStatusFailed);
  list.Select(list.At(7));
  ASSERT_EQ(list.SelectRange(list.At(9), list.At(5)), 0u);
  // Item 7 was listed already and keeps its place at the front; the others follow in ascending
  // order although the range was given backwards.
  EXPECT_EQ(SelectedNumbers(), (std::vector<int>{7, 5, 6, 8, 9}));
  EXPECT_TRUE(list.IsSelectionContiguous());
  list.Deselect(list.At(6));
  EXPECT_FALSE(list.IsSelectionContiguous());
  EXPECT_FALSE(Marked(6));
}

TEST_F(ItemSelectionTest, BandMarksAreNotTheSelectedList) {
  list.Select(list.At(1));
  for (int index : {1, 2, 3}) {
    list.At(index)->flags |= PUISelItem::kSelected;
    list.Band().push_back(list.At(index));
  }
  EXPECT_FALSE(list.IsListed(list.At(2)));
  list.DropBand();
  // Item 1 is both selected and in the band, so it keeps its mark when the band is dropped; item 2
  // was marked by the band alone.
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));
  EXPECT_EQ(SelectedNumbers(), std::vector<int>{1});
  for (int index : {1, 4}) {
    list.At(index)->flags |= PUISelItem::kSelected;
    list.Band().push_back(list.At(index));
  }
  list.KeepBand();
  // Item 1 is not listed a second time.
  EXPECT_EQ(SelectedNumbers(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(list.Band().empty());
}

TEST_F(ItemSelectionTest, ClearingTheSelectedListUnmarksItsItemsButNotTheBand) {
  list.SelectIndexRange(3, 5);
  list.At(8)->flags |= PUISelItem::kSelected;
  list.Band().push_back(list.At(8));
  list.ClearSelectedList();
  EXPECT_TRUE(list.Selected().empty());
  for (int index : {3, 4, 5}) EXPECT_FALSE(Marked(index)) << index;
  EXPECT_TRUE(Marked(8));
  // Rebuilding still lists what is marked.
  list.At(9)->flags |= PUISelItem::kSelected;
  // The list is rebuilt from the flags, so the two items marked by hand become selected.
  list.RebuildSelectedList();
  EXPECT_EQ(SelectedNumbers(), (std::vector<int>{8, 9}));
}

TEST_F(ItemSelectionTest, KeepingOneSelectedHoldsTheFocusItem) {
  list.SetKeepOneSelected(true);
  EXPECT_TRUE(list.SetFocusItem(list.At(42), false));
  EXPECT_EQ(SelectedNumbers(), std::vector<int>{42});
  list.SelectIndexRange(100, 110);
  list.SelectNone();
  // Nothing may be left unselected in this mode, so the focus item is selected again although the
  // range did not include it.
  EXPECT_EQ(SelectedNumbers(), std::vector<int>{42});
  EXPECT_EQ(list.Anchor(), list.At(42));
  // Inverting selects everything else: the focus moves to the nearest
  // selected item, forwards first since the selection grew.
  EXPECT_TRUE(list.InvertSelection());
  EXPECT_EQ(list.Focus(), list.At(43));
  EXPECT_EQ(list.Selected().size(), static_cast<size_t>(kCount - 1));
  // Inverting back leaves only 42: the focus goes back to it.
  EXPECT_TRUE(list.InvertSelection());
  EXPECT_EQ(list.Focus(), list.At(42));
}

TEST_F(ItemSelectionTest, PatternsSelectInTurnAndAnEmptyCycleChangesNothing) {
  list.SelectIndexRange(0, 9);
  // The cycle lengths are 0, -1 and 0. A cycle that is not positive would never advance, so the
  // call refuses and keeps the selection.
  for (auto [take, skip] : {std::pair{0, 0}, std::pair{-3, 2}, std::pair{2, -2}}) {
    EXPECT_FALSE(list.SelectPattern(2, take, skip));
    EXPECT_EQ(list.Selected().size(), 10u);
  }
  EXPECT_FALSE(list.SelectPattern(3, 1, 1));
  EXPECT_EQ(list.Selected().size(), 10u);

  list.SelectPattern(2, 1, 2);
  // One of every three items starting at index 0, rounded up: 5002 / 3 = 1667.
  EXPECT_EQ(list.Selected().size(), static_cast<size_t>((kCount + 2) / 3));
  EXPECT_TRUE(Marked(3));
  EXPECT_FALSE(Marked(4));

  // Over the selection: keep one, drop one; the focus lost goes to the first kept.
  list.SelectIndexRange(0, 5);
  list.SetFocusItem(list.At(1), false);
  EXPECT_TRUE(list.SelectPattern(1, 1, 1));
  EXPECT_FALSE(Marked(1));
  EXPECT_EQ(list.Focus(), list.At(0));
  EXPECT_EQ(list.Focus()->flags & PUISelItem::kFocus, PUISelItem::kFocus);
}

// Even with one item to be kept selected there is none to keep, so the calls must cope with having
// no focus item. A range on the empty list still succeeds and selects nothing.
TEST(ItemSelectionEmptyTest, OperationsOnAnEmptyListDoNothing) {
  ItemSelection list;
  list.SetKeepOneSelected(true);
  list.SelectAll();
  list.SelectNone();
  EXPECT_FALSE(list.InvertSelection());
  EXPECT_FALSE(list.SelectPattern(1, 1, 1));
  EXPECT_FALSE(list.SelectPattern(2, 1, 1));
  EXPECT_FALSE(list.RemoveSelectedItems(true));
  EXPECT_EQ(list.SelectIndexRange(0, 3), 0u);
  EXPECT_TRUE(list.Selected().empty());
  EXPECT_EQ(list.IndexOf(nullptr), -1);
}

}  // namespace
