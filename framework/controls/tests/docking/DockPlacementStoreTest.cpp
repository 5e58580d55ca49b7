/*
 * Checks that dock window placements survive a round trip through the registry, and what loading
 * makes of damaged values. The tests set up a TemporaryRegistry before the first write, save good
 * records with DockPlacementStore::Save, and where needed overwrite single values with raw writes.
 * They then load through LoadTitle, which fills the output with marker values beforehand, so a
 * test can tell what Load wrote from what it left alone.
 */
#include "framework/controls/docking/DockPlacementStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/docking/DockStationRow.h"
#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr char kApp[] = "CorvTest";

// Index 0 addresses the current record and any other index the previous one. Type and size go to
// the registry unchecked, which lets a test store a value of the wrong type or length.
void Put(const char* title, int32_t index, const char* name, DWORD type, const void* data, DWORD size) {
  const std::string path = std::string("Software\\Harrowmere\\CorvTest\\") +
                           (index == 0 ? "DockWin.Hidden\\" : "DockWin.Previous\\") + title;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

void PutDword(const char* title, const char* name, uint32_t value) {
  Put(title, 0, name, REG_DWORD, &value, sizeof(value));
}

void PutRect(const char* title, const char* name, RECT rect) { Put(title, 0, name, REG_BINARY, &rect, sizeof(rect)); }

DockPlacement StationRecord() {
  DockPlacement record = DockPlacement::Make(PlacementKind::Station);
  record.dockFlags = 2;
  record.allowedSites = 7;
  record.winRect = {0, 30, 120, 60};
  record.floatRect = {0, 0, 120, 30};
  record.rowId = 5;
  record.row = 1;
  return record;
}

// The holder's rectangle is the window's shifted by 10 in each coordinate, so a mix-up of the two
// would fail the comparison.
DockPlacement PageRecord() {
  DockPlacement record = DockPlacement::Make(PlacementKind::Page);
  record.dockFlags = 0;
  record.allowedSites = 31;
  record.winRect = {300, 200, 500, 450};
  record.floatRect = {0, 0, 180, 220};
  record.pageHolderId = 9;
  record.page = 2;
  record.selected = 0;
  record.holderStyle = 1;
  record.holderWinRect = {310, 210, 510, 460};
  return record;
}

struct Loaded {
  Status status;
  DockWinState state;
  DockPlacement records[2];
  bool loaded[2];
  // Keeps this number unless Load writes a kind.
  uint32_t kind = 0xDEAD;
};

Loaded LoadTitle(const char* title, bool toolWindow) {
  Loaded out{};
  // A hidden state with a 77 by 55 rectangle and a second record with row 1234 match nothing that
  // the tests save. Finding them after the load proves that those parts were not touched.
  out.state = {0, {0, 0, 77, 55}};
  out.records[1].row = 1234;
  out.status = DockPlacementStore::Load(kApp, title, toolWindow, out.state, out.records, out.loaded, &out.kind);
  return out;
}

// A RECT is four 32-bit numbers without padding, so comparing the bytes compares the edges.
bool SameRect(const RECT& a, const RECT& b) { return std::memcmp(&a, &b, sizeof(RECT)) == 0; }

TEST(DockPlacementStore, StationAndFloatingRecordsComeBackAsWritten) {
  TemporaryRegistry registry;
  DockPlacement floating = DockPlacement::Make(PlacementKind::Float);
  floating.winRect = {40, 50, 200, 150};
  floating.allowedSites = 15;
  DockPlacementStore::Save(kApp, "Tools", 0, {1, {0, 0, 120, 30}}, StationRecord());
  DockPlacementStore::Save(kApp, "Tools", 1, {1, {0, 0, 120, 30}}, floating);
  const Loaded got = LoadTitle("Tools", false);
  ASSERT_EQ(got.status, 0u);
  // The kind is that of the current record, 2 for the station, and not that of the floating record
  // saved as the previous one.
  EXPECT_EQ(got.kind, 2u);
  EXPECT_TRUE(got.loaded[0] && got.loaded[1]);
  EXPECT_EQ(got.records[0].kind, PlacementKind::Station);
  EXPECT_EQ(got.records[0].rowId, 5u);
  EXPECT_EQ(got.records[0].row, 1u);
  EXPECT_EQ(got.records[0].allowedSites, 7u);
  EXPECT_TRUE(SameRect(got.records[0].winRect, StationRecord().winRect));
  EXPECT_TRUE(SameRect(got.state.floatRect, RECT{0, 0, 120, 30}));
  EXPECT_EQ(got.state.shown, 1);
  EXPECT_EQ(got.records[1].kind, PlacementKind::Float);
  EXPECT_TRUE(SameRect(got.records[1].winRect, floating.winRect));
}

TEST(DockPlacementStore, PageRecordsCarryTheHolderAndFallBackToTheClientRectangle) {
  TemporaryRegistry registry;
  DockPlacementStore::Save(kApp, "Layers", 0, {1, {0, 0, 180, 220}}, PageRecord());
  Loaded got = LoadTitle("Layers", true);
  ASSERT_EQ(got.status, 0u);
  // A page is reported as kind 16 even though the record was saved with dockFlags 0.
  EXPECT_EQ(got.kind, 16u);
  EXPECT_EQ(got.records[0].kind, PlacementKind::Page);
  EXPECT_EQ(got.records[0].pageHolderId, 9u);
  EXPECT_EQ(got.records[0].page, 2u);
  EXPECT_EQ(got.records[0].selected, 0u);
  EXPECT_EQ(got.records[0].holderStyle, 1u);
  EXPECT_TRUE(SameRect(got.records[0].holderWinRect, PageRecord().holderWinRect));
  // Only index 0 was saved, so the second record is reported as not loaded and keeps its marker.
  EXPECT_FALSE(got.loaded[1]);
  EXPECT_EQ(got.records[1].row, 1234u);

  // A DWORD in place of the rectangle cannot be used, and the saved 180 by 220 rectangle takes
  // over.
  PutDword("Layers", "HolderWinRect", 1);
  got = LoadTitle("Layers", true);
  EXPECT_TRUE(SameRect(got.records[0].holderWinRect, RECT{0, 0, 180, 220}));
}

// Each case damages one value of a good station record of "Tools".
TEST(DockPlacementStore, DamagedValuesAreRefusedWithoutTouchingTheWindowOrOtherRecords) {
  // With stored false the damage must cost the whole record. With stored true the record still
  // loads and check looks at the value that was put right. An empty check would throw if called,
  // so it may stand only where stored is false.
  struct Case {
    const char* name;
    std::function<void()> damage;
    bool stored;
    std::function<void(const Loaded&)> check;
  };
  // Three of the four numbers that a rectangle needs.
  const int32_t twelve[3] = {0, 0, 10};
  const std::vector<Case> cases = {
      {"WinRect of 12 bytes", [&] { Put("Tools", 0, "WinRect", REG_BINARY, twelve, sizeof(twelve)); }, false, {}},
      {"WinRect as a DWORD", [] { PutDword("Tools", "WinRect", 16); }, false, {}},
      {"WinRect upside down", [] { PutRect("Tools", "WinRect", {100, 0, 20, 30}); }, false, {}},
      {"WinRect beyond the limit", [] { PutRect("Tools", "WinRect", {0, 0, 40000, 30}); }, false, {}},
      {"WinRect far negative", [] { PutRect("Tools", "WinRect", {-2147483647 - 1, 0, 10, 30}); }, false, {}},
      {"DockFlags no site kind", [] { PutDword("Tools", "DockFlags", 3); }, false, {}},
      {"DockFlags of a page", [] { PutDword("Tools", "DockFlags", 16); }, false, {}},
      {"ADockFlags with stray bits", [] { PutDword("Tools", "ADockFlags", 0xFFFFFFFF); }, true,
       [](const Loaded& got) { EXPECT_EQ(got.records[0].allowedSites, 31u); }},
      {"FloatRect beyond the limit", [] { PutRect("Tools", "FloatRect", {0, 0, 10, 99999}); }, true,
       [](const Loaded& got) { EXPECT_TRUE(SameRect(got.state.floatRect, RECT{0, 0, 77, 55})); }},
      {"RowId at the id limit", [] { PutDword("Tools", "RowId", 0x7FFFFFFF); }, true,
       [](const Loaded& got) {
         // A row is built from the loaded id because the rule is about the id a row ends up with,
         // whatever number Load handed over.
         const DockStationRow row(got.records[0].rowId);
         EXPECT_LT(row.RowId(), DockStationRow::kFirstRefusedRowId);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that the damage of one case cannot reach the next.
    TemporaryRegistry registry;
    DockPlacementStore::Save(kApp, "Tools", 0, {1, {0, 0, 120, 30}}, StationRecord());
    // An undamaged neighbour, loaded at the end to show that refusing one title leaves the others
    // readable.
    DockPlacementStore::Save(kApp, "Other", 0, {0, {0, 0, 120, 30}}, StationRecord());
    c.damage();
    const Loaded got = LoadTitle("Tools", false);
    EXPECT_EQ(got.status, c.stored ? 0u : kStatusNothingStored);
    // The saved state was shown with a 120 by 30 rectangle. Seeing 0 and 77 by 55 instead means
    // that a refused record changed nothing in the caller's state.
    if (!c.stored) {
      EXPECT_FALSE(got.loaded[0]);
      EXPECT_EQ(got.state.shown, 0);
      EXPECT_TRUE(SameRect(got.state.floatRect, RECT{0, 0, 77, 55}));
    } else {
      c.check(got);
    }
    const Loaded other = LoadTitle("Other", false);
    EXPECT_EQ(other.status, 0u);
    EXPECT_EQ(other.records[0].rowId, 5u);
  }
}

TEST(DockPlacementStore, PageIdsAtTheLimitAskForANewHolder) {
  TemporaryRegistry registry;
  DockPlacementStore::Save(kApp, "Layers", 0, {1, {0, 0, 180, 220}}, PageRecord());
  // The last two are negative when read as signed numbers, so a signed comparison with the limit
  // would let them pass.
  for (uint32_t id : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
    SCOPED_TRACE(id);
    PutDword("Layers", "PageHolderId", id);
    // The style is damaged along with the id and must come back as 0 instead of 0xFE.
    PutDword("Layers", "HolderStyle", 0xFE);
    const Loaded got = LoadTitle("Layers", true);
    EXPECT_EQ(got.records[0].pageHolderId, kNewHolderId);
    EXPECT_EQ(got.records[0].holderStyle, 0u);
  }
}

TEST(DockPlacementStore, ABadPreviousRecordLeavesTheCurrentOneAndIsNotRead) {
  TemporaryRegistry registry;
  DockPlacementStore::Save(kApp, "Tools", 0, {1, {0, 0, 120, 30}}, StationRecord());
  DockPlacementStore::Save(kApp, "Tools", 1, {1, {0, 0, 120, 30}}, StationRecord());
  // Only the width of 50000 is out of range; the record's other values stay good, so the refusal
  // is due to this rectangle.
  const RECT huge{0, 0, 50000, 30};
  Put("Tools", 1, "WinRect", REG_BINARY, &huge, sizeof(huge));
  const Loaded got = LoadTitle("Tools", false);
  EXPECT_EQ(got.status, 0u);
  EXPECT_TRUE(got.loaded[0]);
  EXPECT_FALSE(got.loaded[1]);
  // The saved previous record has row 1, so 1234 shows that none of it was copied before it was
  // refused.
  EXPECT_EQ(got.records[1].row, 1234u);
}

}  // namespace
