/*
 * Reads and writes the two placement records of a dock window, each under its own settings
 * section. Load takes record 0 first and gives up without it; record 1 is optional. LoadRecord
 * checks the site kind, reads the values common to all kinds and then those of the station or
 * page, working on copies until everything is accepted. Save writes the same names back, so the
 * two sides must change together.
 */
#include "framework/controls/docking/DockPlacementStore.h"

#include "framework/controls/docking/DockStationRow.h"
#include "framework/core/settings/SettingsKey.h"
#include "platform/window.h"

static_assert(sizeof(RECT) == 16, "placement rectangles are stored as 4 x int32");

namespace DockPlacementStore {
namespace {

const char* SectionOf(int32_t index) { return index == 0 ? "DockWin.Hidden" : "DockWin.Previous"; }

// A site kind is 0 or a single bit up to 16; a combination such as 3 is refused.
bool IsSiteKind(uint32_t value) {
  return value == 0 || value == 1 || value == 2 || value == 4 || value == 8 || value == 16;
}

bool InRange(int32_t value) { return value >= -kRectLimit && value <= kRectLimit; }

// An unusable rectangle reads as empty, as a missing one does; every caller
// takes only non-empty ones, so an upside-down one is refused there.
RECT ReadRect(SettingsKey& key, const char* name) {
  RECT rect{};
  key.Read(name, rect);
  // One edge out of range discards the whole rectangle instead of clamping it: a right edge of
  // 40000 gives an empty one.
  const bool usable = InRange(rect.left) && InRange(rect.top) && InRange(rect.right) && InRange(rect.bottom);
  return usable ? rect : RECT{};
}

uint32_t ReadValue(SettingsKey& key, const char* name, uint32_t fallback) {
  uint32_t value = fallback;
  return key.Read(name, value) ? value : fallback;
}

// Ids at or above this never feed the id counters.
uint32_t ReadId(SettingsKey& key, const char* name, uint32_t refused) {
  // A missing id reads as 0. One that is too high becomes the caller's substitute: a request for a
  // new holder for page holders, the first refused id for rows.
  const uint32_t id = ReadValue(key, name, 0);
  return id >= DockStationRow::kFirstRefusedRowId ? refused : id;
}

Status LoadCommon(SettingsKey& key, DockWinState& state, DockPlacement& record) {
  const RECT winRect = ReadRect(key, "WinRect");
  uint32_t dockFlags = 0;
  // Only these two values are required; every other one has a fallback.
  if (IsRectEmpty(&winRect) || !key.Read("DockFlags", dockFlags) || !IsSiteKind(dockFlags)) return kStatusFailed;
  record.dockFlags = dockFlags;
  // Unknown bits are dropped: a stored 47 becomes 15.
  record.allowedSites = ReadValue(key, "ADockFlags", kDefaultAllowedSites) & kAllowedSitesMask;
  record.winRect = winRect;
  state.shown = ReadValue(key, "Shown", 1) != 0;
  const RECT floatRect = ReadRect(key, "FloatRect");
  // Without a usable stored rectangle the window keeps the one it has, and the record takes that
  // over.
  if (!IsRectEmpty(&floatRect)) state.floatRect = floatRect;
  record.floatRect = state.floatRect;
  return 0;
}

void LoadPage(SettingsKey& key, DockWinState& state, DockPlacement& record) {
  record.pageHolderId = ReadId(key, "PageHolderId", kNewHolderId);
  record.page = ReadValue(key, "Page", 0);
  record.selected = ReadValue(key, "Selected", 1);
  record.row = ReadValue(key, "Row", 0);
  record.rowId = ReadId(key, "RowId", DockStationRow::kFirstRefusedRowId);
  const RECT client = ReadRect(key, "Client");
  // For a page, the client rectangle replaces the float rectangle in the state, while the record
  // keeps the one LoadCommon gave it.
  if (!IsRectEmpty(&client)) state.floatRect = client;
  record.holderStyle = ReadValue(key, "HolderStyle", 0) & 1;
  const RECT holder = ReadRect(key, "HolderWinRect");
  record.holderWinRect = IsRectEmpty(&holder) ? client : holder;
}

// A record is read into copies first, so that a refused one changes nothing.
bool LoadRecord(const char* applicationKey, const char* title, int32_t index, bool toolWindow, DockWinState& state,
                DockPlacement& record) {
  const int32_t kind = ReadDockFlags(applicationKey, title, index);
  // Kind 16 is the page kind, which only tool windows may have. For a tool window each valid site
  // kind is accepted and read as a page record.
  if (kind < 0 || (!toolWindow && kind == 16)) return false;
  const PlacementKind recordKind =
      toolWindow ? PlacementKind::Page : (kind == 0 ? PlacementKind::Float : PlacementKind::Station);
  SettingsKey key(applicationKey, title, SectionOf(index));
  DockWinState newState = state;
  DockPlacement newRecord = DockPlacement::Make(recordKind);
  if (LoadCommon(key, newState, newRecord) != 0) return false;
  if (recordKind == PlacementKind::Station) {
    newRecord.rowId = ReadId(key, "RowId", DockStationRow::kFirstRefusedRowId);
    newRecord.row = ReadValue(key, "Row", 0);
  } else if (recordKind == PlacementKind::Page) {
    LoadPage(key, newState, newRecord);
  }
  state = newState;
  record = newRecord;
  return true;
}

}  // namespace

int32_t ReadDockFlags(const char* applicationKey, const char* title, int32_t index) {
  SettingsKey key(applicationKey, title, SectionOf(index));
  uint32_t flags = 0;
  return key.Read("DockFlags", flags) && IsSiteKind(flags) ? static_cast<int32_t>(flags) : -1;
}

Status Load(const char* applicationKey, const char* title, bool toolWindow, DockWinState& state,
            DockPlacement (&records)[2], bool (&loaded)[2], uint32_t* kind) {
  loaded[0] = loaded[1] = false;
  if (!LoadRecord(applicationKey, title, 0, toolWindow, state, records[0])) return kStatusNothingStored;
  loaded[0] = true;
  // Works on the state record 0 has already updated, so a usable record 1 has the last word on the
  // shown flag and, if it stores one, the float rectangle.
  loaded[1] = LoadRecord(applicationKey, title, 1, toolWindow, state, records[1]);
  *kind = toolWindow ? 16 : records[0].dockFlags;
  return 0;
}

void Save(const char* applicationKey, const char* title, int32_t index, const DockWinState& state,
          const DockPlacement& record) {
  SettingsKey key(applicationKey, title, SectionOf(index));
  // An empty rectangle can be written, but the next Load then treats the record as not stored.
  key.Write("WinRect", record.winRect);
  key.Write("DockFlags", record.dockFlags);
  key.Write("ADockFlags", record.allowedSites);
  key.Write("Shown", static_cast<uint32_t>(state.shown != 0));
  key.Write("FloatRect", record.floatRect);
  if (record.kind == PlacementKind::Station) {
    key.Write("RowId", record.rowId);
    key.Write("Row", record.row);
  } else if (record.kind == PlacementKind::Page) {
    key.Write("PageHolderId", record.pageHolderId);
    key.Write("Page", record.page);
    key.Write("Selected", record.selected);
    key.Write("Row", record.row);
    key.Write("RowId", record.rowId);
    // Comes from the state, unlike "FloatRect" above, and LoadPage puts it back there.
    key.Write("Client", state.floatRect);
    key.Write("HolderStyle", record.holderStyle);
    key.Write("HolderWinRect", record.holderWinRect);
  }
}

}  // namespace DockPlacementStore
