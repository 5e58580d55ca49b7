/*
 * Tests how the catalogue ties a dialog's combo box to a list of parameter sets. Each combo item
 * carries a catalogue index as its item data, and the set at the same position as the item belongs
 * to that entry. The tests find items, copy start values into the sets and back, exchange values
 * with the plug-in, and save and restore one item as a preset record. Failure cases fill their
 * outputs and sets with marker values first, so that an unwanted write, or a missing one, shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/base/Memory.h"
#include "platform/listcontrols.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"

namespace {

// SetUp checks the catalogue against this number, and ItemOf depends on it, so a change in the
// fixture's entries must be matched here.
constexpr int32_t kEntries = 5;

// A dialog's plug-in combo box on a hidden window. The main combo lists every
// entry in reverse catalogue order, so an item number is never its entry's index.
class PluginComboTest : public PluginCatalogTest {
 protected:
  void SetUp() override {
    // A fatal failure in a called function ends only that function; this wrapper ends SetUp too,
    // so it does not go on with a half-built catalogue.
    ASSERT_NO_FATAL_FAILURE(PluginCatalogTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog_));
    ASSERT_EQ(catalog_.count(), kEntries);
    ASSERT_EQ(catalog_.FindByClsid(&effect_, CLSID_TestEffect, 0x8000), kStatusOk);
    ASSERT_EQ(catalog_.FindByClsid(&tool_, CLSID_TestTool, 0x100), kStatusOk);
    // Created without the visible style, so no window appears during the test.
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(parent_);
    std::vector<int32_t> reversed;
    // Adds the indices 4, 3, 2, 1, 0, the order that ItemOf undoes.
    for (int32_t index = kEntries - 1; index >= 0; --index) reversed.push_back(index);
    combo_ = MakeCombo(reversed);
    ASSERT_TRUE(combo_);
  }
  void TearDown() override {
    // Destroying the parent destroys its child combos too, so the extra ones made by tests need no
    // cleanup. The test is for a SetUp that stopped before the window existed.
    if (parent_) DestroyWindow(parent_);
    catalog_.Shutdown();
    PluginCatalogTest::TearDown();
  }

  // Item i shows entry indices[i]'s name and carries that index.
  HWND MakeCombo(const std::vector<int32_t>& indices) {
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 200, 150, parent_,
                                       HMENU{}, HINSTANCE{}, nullptr);
    for (int32_t index : indices) {
      // An index without an entry still gets an item, which lets tests build a combo that points
      // outside the catalogue.
      const char* name = catalog_.entry(index) ? catalog_.entry(index)->name : "gone";
      const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      // The index is stored at the position the combo returned for the new item, so text and index
      // stay together.
      SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), index);
    }
    return combo;
  }
  // Valid for combo_ only: entry 0 is item 4 and entry 1 is item 3, while the middle entry 2 is
  // item 2.
  int32_t ItemOf(int32_t index) const { return kEntries - 1 - index; }

  // One set for each item of combo_, filled from the start values of the item's entry.
  std::vector<ParameterSet> InitSets() {
    std::vector<ParameterSet> sets;
    EXPECT_EQ(catalog_.InitComboSets(combo_, sets, kEntries), kStatusOk);
    return sets;
  }

  // The dialog preset record of the effect's item with the set {12, 13}.
  std::vector<uint8_t> EffectRecord() {
    std::vector<ParameterSet> sets = InitSets();
    SetInts(sets[ItemOf(effect_)], {12, 13});
    void* made = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(catalog_.SnapshotComboItem(&made, &size, combo_, effect_, sets), kStatusOk);
    // The bytes are copied out so that the catalogue's allocation can be freed at once with
    // MemFree.
    const std::vector<uint8_t> record(static_cast<uint8_t*>(made), static_cast<uint8_t*>(made) + size);
    MemFree(made);
    return record;
  }

  PluginCatalog catalog_;
  int32_t effect_ = -1;
  int32_t tool_ = -1;
  HWND parent_{};
  HWND combo_{};
};

// Reads each value as an integer, so it suits only sets made of integers.
std::vector<int32_t> Ints(const ParameterSet& set) {
  std::vector<int32_t> numbers;
  for (int32_t n = 0; n < set.count(); ++n) numbers.push_back(set.values()[n].i.value);
  return numbers;
}

TEST_F(PluginComboTest, ItemsAreFoundByTheirEntryIndex) {
  int32_t named = -1;
  // The name is given in lower case, so the lookup has to ignore case to find it.
  ASSERT_EQ(catalog_.FindByName(&named, "pavix.testtoolcf", 0x400), kStatusOk);
  const HWND empty = MakeCombo({});
  struct Case {
    const char* what;
    HWND combo;
    int32_t index;
    Status status;
    int32_t item;
  };
  const Case cases[] = {
      {"first entry, last item", combo_, 0, kStatusOk, kEntries - 1},
      {"effect", combo_, effect_, kStatusOk, ItemOf(effect_)},
      {"tool found by name", combo_, named, kStatusOk, ItemOf(named)},
      {"index past the catalogue", combo_, kEntries, kStatusFailed, -1},
      {"no entry", combo_, -1, kStatusFailed, -1},
      {"empty combo", empty, effect_, kStatusFailed, -1},
  };
  for (const Case& c : cases) {
    // 99 is no valid result; it shows that a failed search writes -1 instead of leaving the output
    // alone.
    int32_t item = 99;
    EXPECT_EQ(catalog_.FindComboItem(c.combo, c.index, &item), c.status) << c.what;
    EXPECT_EQ(item, c.item) << c.what;
  }
}

TEST_F(PluginComboTest, SetsCopyTheStartValuesOfEachItemsEntryAndStoreBack) {
  SetInts(catalog_.entry(effect_)->StartParams, {3, 4});
  SetInts(catalog_.entry(tool_)->StartParams, {7});
  std::vector<ParameterSet> sets = InitSets();
  ASSERT_EQ(sets.size(), size_t{kEntries});
  EXPECT_EQ(Ints(sets[ItemOf(effect_)]), (std::vector<int32_t>{3, 4}));
  // Equal numbers at a different address: the set is a copy, so editing it in a dialog leaves the
  // entry alone until the sets are stored.
  EXPECT_NE(sets[ItemOf(effect_)].values(), catalog_.entry(effect_)->StartParams.values());
  EXPECT_EQ(Ints(sets[ItemOf(tool_)]), (std::vector<int32_t>{7}));
  EXPECT_TRUE(sets[ItemOf(tool_ + 1)].empty());

  SetInts(sets[ItemOf(tool_ + 1)], {9});
  // An empty set is stored as well, and must remove the entry's earlier start values rather than
  // be skipped.
  sets[ItemOf(effect_)].Clear();
  ASSERT_EQ(catalog_.StoreComboSets(combo_, sets), kStatusOk);
  EXPECT_TRUE(catalog_.entry(effect_)->StartParams.empty());
  EXPECT_EQ(Ints(catalog_.entry(tool_)->StartParams), (std::vector<int32_t>{7}));
  EXPECT_EQ(Ints(catalog_.entry(tool_ + 1)->StartParams), (std::vector<int32_t>{9}));
  // Storing copies too, so the entry does not share memory with the dialog's set.
  EXPECT_NE(catalog_.entry(tool_ + 1)->StartParams.values(), sets[ItemOf(tool_ + 1)].values());
}

TEST_F(PluginComboTest, SetsForItemsThatNameNoEntryAreRefusedWholesale) {
  SetInts(catalog_.entry(effect_)->StartParams, {3, 4});
  // Item 0 names a real entry and item 1 the index 9, which is past the five entries.
  const HWND stale = MakeCombo({effect_, kEntries + 4});
  struct InitCase {
    const char* what;
    HWND combo;
    int32_t n;
  };
  const InitCase initCases[] = {
      {"negative count", combo_, -1},
      {"more sets than items", combo_, kEntries + 1},
      {"an item naming no entry", stale, 2},
  };
  for (const InitCase& c : initCases) {
    // One set with known numbers goes in; a refused call must neither resize the list nor change
    // the set.
    std::vector<ParameterSet> sets(1);
    SetInts(sets[0], {1, 1});
    EXPECT_EQ(catalog_.InitComboSets(c.combo, sets, c.n), kStatusFailed) << c.what;
    ASSERT_EQ(sets.size(), 1u) << c.what;
    EXPECT_EQ(Ints(sets[0]), (std::vector<int32_t>{1, 1})) << c.what;
  }
  struct StoreCase {
    const char* what;
    HWND combo;
    size_t sets;
  };
  const StoreCase storeCases[] = {
      {"an item naming no entry", stale, 2},
      {"fewer sets than items", combo_, kEntries - 1},
  };
  for (const StoreCase& c : storeCases) {
    std::vector<ParameterSet> sets(c.sets);
    for (ParameterSet& set : sets) SetInts(set, {1, 1});
    EXPECT_EQ(catalog_.StoreComboSets(c.combo, sets), kStatusFailed) << c.what;
    // The stale combo's first item is valid, so unchanged start values show that nothing is stored
    // until every item has been checked.
    EXPECT_EQ(Ints(catalog_.entry(effect_)->StartParams), (std::vector<int32_t>{3, 4})) << c.what;
  }
}

// Each case starts from a copy of the plug-in's own values and alters one thing. Type, value and
// count decide whether the set differs; limits and flags do not.
TEST_F(PluginComboTest, CaptureStoresThePluginsValuesOnlyWhenTheyDiffer) {
  using Edit = std::function<void(ParameterSet&)>;
  struct Case {
    const char* what;
    Edit edit;
    BOOL changed;
  };
  const Case cases[] = {
      {"same values", [](ParameterSet&) {}, FALSE},
      {"other limits and flags",
       [](ParameterSet& s) {
         s.values()[0].i.maximum = 7;
         s.values()[0].animatable = 0;
         s.values()[1].enabled = 0;
       },
       FALSE},
      {"another number", [](ParameterSet& s) { s.values()[0].i.value = 51; }, TRUE},
      {"a text of the same length", [](ParameterSet& s) { s.values()[1].SetWideString(u"abd", 8); }, TRUE},
      {"a shorter text", [](ParameterSet& s) { s.values()[1].SetWideString(u"ab", 6); }, TRUE},
      {"another type", [](ParameterSet& s) { s.values()[1].SetBytes("abc", 3); }, TRUE},
      {"fewer values", [](ParameterSet& s) { SetInts(s, {50}); }, TRUE},
      {"no values yet", [](ParameterSet& s) { s.Clear(); }, TRUE},
  };
  int32_t count = 0;
  const ParamValue* kept = KeptValues(catalog_, effect_, &count);
  for (const Case& c : cases) {
    std::vector<ParameterSet> sets = InitSets();
    ParameterSet& set = sets[ItemOf(effect_)];
    ASSERT_EQ(set.Assign(kept, count), kStatusOk);
    c.edit(set);
    const ParamValue* before = set.values();
    // 2 is neither TRUE nor FALSE, so the comparison also proves that the flag was written.
    BOOL changed = 2;
    ASSERT_EQ(catalog_.CaptureComboParams(combo_, effect_, sets, &changed), kStatusOk) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
    if (!c.changed) {
      // The same address means the set was left in place, not replaced by an equal copy. That also
      // keeps the edited limits and flags.
      EXPECT_EQ(set.values(), before) << c.what;
      continue;
    }
    ASSERT_EQ(set.count(), 2) << c.what;
    // The captured set has storage of its own and does not point into the plug-in's values.
    EXPECT_NE(set.values(), kept) << c.what;
    EXPECT_EQ(set.values()[0].i.value, kTestDefaultValue) << c.what;
    EXPECT_EQ(std::u16string(set.values()[1].str.text), u"abc") << c.what;
  }
}

// The direction depends on the set: an empty one is filled from the plug-in, any other is sent to
// it.
TEST_F(PluginComboTest, PushFillsAnEmptySetOrSendsTheSetToThePlugin) {
  std::vector<ParameterSet> sets = InitSets();
  ParameterSet& set = sets[ItemOf(effect_)];
  ASSERT_EQ(catalog_.PushComboParams(combo_, effect_, sets), kStatusOk);
  ASSERT_EQ(set.count(), 2);
  EXPECT_EQ(set.values()[0].i.value, kTestDefaultValue);

  int32_t count = 0;
  // Points at the values the plug-in holds, so the checks below see what a push changed there.
  ParamValue* kept = KeptValues(catalog_, effect_, &count);
  set.values()[0].i.value = 12;
  ASSERT_EQ(catalog_.PushComboParams(combo_, effect_, sets), kStatusOk);
  EXPECT_EQ(kept[0].i.value, 12);

  // The plug-in refuses a set of another count.
  SetInts(set, {1, 2, 3});
  EXPECT_EQ(catalog_.PushComboParams(combo_, effect_, sets), kStatusFailed);
  // The refused push leaves the 12 from the push before it.
  EXPECT_EQ(kept[0].i.value, 12);
}

TEST_F(PluginComboTest, ItemOperationsOutsideTheComboOrItsSetsTouchNothing) {
  // Its three items carry other indices than the effect's, so a valid entry can still be absent
  // from the combo.
  const HWND tools = MakeCombo({tool_, tool_ + 1, tool_ + 2});
  struct Case {
    const char* what;
    HWND combo;
    int32_t index;
    size_t sets;
  };
  const Case cases[] = {
      {"index past the catalogue", combo_, kEntries, kEntries},
      {"no entry", combo_, -1, kEntries},
      {"entry not in the combo", tools, effect_, 3},
      {"item beyond the sets", combo_, 0, kEntries - 1},
  };
  int32_t count = 0;
  const ParamValue* kept = KeptValues(catalog_, 0, &count);
  for (const Case& c : cases) {
    std::vector<ParameterSet> sets(c.sets);
    for (ParameterSet& set : sets) SetInts(set, {5});
    BOOL changed = 2;
    EXPECT_EQ(catalog_.CaptureComboParams(c.combo, c.index, sets, &changed), kStatusFailed) << c.what;
    EXPECT_EQ(changed, FALSE) << c.what;
    EXPECT_EQ(catalog_.PushComboParams(c.combo, c.index, sets), kStatusFailed) << c.what;
    // A non-null pointer and a size of 9 go in, so the checks prove that a failed snapshot clears
    // both.
    void* record = &changed;
    uint32_t size = 9;
    EXPECT_EQ(catalog_.SnapshotComboItem(&record, &size, c.combo, c.index, sets), kStatusFailed) << c.what;
    EXPECT_EQ(record, nullptr) << c.what;
    EXPECT_EQ(size, 0u) << c.what;
    // Capture, push and snapshot have all failed by now, and none may have touched a set.
    for (const ParameterSet& set : sets) EXPECT_EQ(Ints(set), std::vector<int32_t>{5}) << c.what;
  }
  EXPECT_EQ(kept[0].i.value, kTestDefaultValue);
}

TEST_F(PluginComboTest, DialogPresetRecordsRoundTripIntoTheNamedItem) {
  const std::vector<uint8_t> record = EffectRecord();
  // name field (2 * 18 + 2), blob size, blob of two integers
  ASSERT_EQ(record.size(), 4u + 38u + 4u + (4u + 2 * 20u));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4)), "PAVIX.TestEffectCF");
  // The name has 18 characters, so byte 22 is its terminator; the next check reads the last byte
  // of the field, 41.
  EXPECT_EQ(record[4 + 18], 0);
  EXPECT_EQ(record[4 + 37], 0);

  std::vector<ParameterSet> restored = InitSets();
  // Gives another item a value of its own, to show that restoring changes only the item named in
  // the record.
  SetInts(restored[ItemOf(tool_)], {4});
  int32_t item = -1;
  // The item is found through the name in the record, so the caller passes no index and gets the
  // item number back.
  ASSERT_EQ(catalog_.RestoreComboItem(record.data(), static_cast<uint32_t>(record.size()), combo_, 0x8000, restored,
                                      &item),
            kStatusOk);
  EXPECT_EQ(item, ItemOf(effect_));
  EXPECT_EQ(Ints(restored[ItemOf(effect_)]), (std::vector<int32_t>{12, 13}));
  EXPECT_EQ(Ints(restored[ItemOf(tool_)]), std::vector<int32_t>{4});
  EXPECT_TRUE(restored[ItemOf(effect_ + 1)].empty());
}

TEST_F(PluginComboTest, RestoringADamagedOrForeignRecordLeavesTheSetsAlone) {
  const std::vector<uint8_t> good = EffectRecord();
  ASSERT_FALSE(good.empty());
  // Offset 46, where the blob starts with its count. The byte before it is the high byte of the
  // blob's size.
  constexpr size_t kBlobAt = 4 + 38 + 4;

  const HWND tools = MakeCombo({tool_, tool_ + 1, tool_ + 2});
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* what;
    Damage damage;
    HWND combo;
    uint32_t mask;
  };
  const Case cases[] = {
      {"plug-in not installed", [](std::vector<uint8_t>& r) { std::memcpy(r.data() + 4, "PAVIX.GoneEffect", 16); },
       combo_, 0x8000},
      {"outside the mask", [](std::vector<uint8_t>&) {}, combo_, 0x100},
      {"plug-in not in the combo", [](std::vector<uint8_t>&) {}, tools, 0x8000},
      {"name without an end", [](std::vector<uint8_t>& r) { std::memset(r.data() + 4, 'A', 38); }, combo_, 0x8000},
      {"name field past the end", [](std::vector<uint8_t>& r) { r[3] = 0x7F; }, combo_, 0x8000},
      {"blob size past the end", [](std::vector<uint8_t>& r) { r[kBlobAt - 1] = 0x7F; }, combo_, 0x8000},
      {"blob count past its size", [](std::vector<uint8_t>& r) { r[kBlobAt] = 9; }, combo_, 0x8000},
      {"more values than the blob holds", [](std::vector<uint8_t>& r) { r[kBlobAt] = 3; }, combo_, 0x8000},
      {"cut in the blob", [](std::vector<uint8_t>& r) { r.resize(r.size() - 1); }, combo_, 0x8000},
      {"cut in the name", [](std::vector<uint8_t>& r) { r.resize(10); }, combo_, 0x8000},
      {"empty", [](std::vector<uint8_t>& r) { r.clear(); }, combo_, 0x8000},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so the damage does not add up from one to the next.
    std::vector<uint8_t> record = good;
    c.damage(record);
    std::vector<ParameterSet> target = InitSets();
    for (ParameterSet& set : target) SetInts(set, {6});
    int32_t item = 9;
    EXPECT_EQ(catalog_.RestoreComboItem(record.data(), static_cast<uint32_t>(record.size()), c.combo, c.mask, target,
                                        &item),
              kStatusFailed)
        << c.what;
    // The output starts at 9 and must become -1, so a caller cannot take an old number for the
    // restored item.
    EXPECT_EQ(item, -1) << c.what;
    // The sets must be unchanged even when the damage lies in the blob, after a name that was
    // found, so the record has to be checked in full before a set is written.
    for (const ParameterSet& set : target) EXPECT_EQ(Ints(set), std::vector<int32_t>{6}) << c.what;
  }
}

}  // namespace
