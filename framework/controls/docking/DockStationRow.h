// One row of a dock station: the windows sharing it, each with the layout of
// the last commit and the one shown now, so that a drag can try positions and
// fall back. Coordinates are row coordinates: x along the row, y across it.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/docking/DockRowWindow.h"
#include "platform/types.h"

struct DockRowEntry {
  IRowWindow* window = nullptr;  // not owned
  RECT committed{};              // its size is the window's natural frame size
  RECT actual{};                 // top is 0
};

// The answer of DockStationRow::Classify, combined over the other entries.
constexpr uint32_t kOverlapCoversStart = 0x1;
constexpr uint32_t kOverlapCoversEnd = 0x2;
constexpr uint32_t kOverlapContains = 0x4;
constexpr uint32_t kOverlapContainsNearStart = 0x8;
constexpr uint32_t kOverlapContainsNearEnd = 0x10;
constexpr uint32_t kOverlapInside = 0x20;
constexpr uint32_t kOverlapInsideNearStart = 0x40;
constexpr uint32_t kOverlapInsideNearEnd = 0x80;
constexpr uint32_t kOverlapContainsSecond = 0x100;

class DockStationRow {
 public:
  // Ids at or above this come from outside and are never taken.
  static constexpr uint32_t kFirstRefusedRowId = 0x7FFFFFFF;

  // A new row with the next id of the process-wide counter.
  DockStationRow();
  // A row keeping a stored id; the counter moves past it. An id at or above
  // kFirstRefusedRowId is refused and a new one taken.
  explicit DockStationRow(uint32_t rowId);

  uint32_t RowId() const { return m_rowId; }
  int32_t Height() const { return m_height; }
  const std::vector<DockRowEntry>& Entries() const { return m_entries; }
  DockRowEntry& EntryAt(int32_t index) { return m_entries[static_cast<size_t>(index)]; }
  int32_t EntryCount() const { return static_cast<int32_t>(m_entries.size()); }

  int32_t FindEntry(const IRowWindow* window) const;
  // Each answers whether the row height changed.
  bool AddEntry(const DockRowEntry& entry);
  bool RemoveEntry(const IRowWindow* window);
  int32_t MaxHeightExcept(const IRowWindow* window) const;
  // The nearest other entry starting at or before the entry's start.
  DockRowEntry* FindEntryBefore(const DockRowEntry& entry);
  // actual := committed for every entry but the excepted window's.
  void RestoreRow(const IRowWindow* except = nullptr);
  void Commit();

  // The overlap flags of the entry moved to x with its actual size.
  uint32_t Classify(const DockRowEntry& entry, int32_t x) const;
  // Both answer how far the pushed chain overran the row's end (start).
  int32_t PushRight(const DockRowEntry& entry, int32_t spanStart, int32_t spanEnd, const RECT& rowRect);
  int32_t PushLeft(const DockRowEntry& entry, int32_t spanStart, int32_t spanEnd, const RECT& rowRect);
  int32_t ShiftLeftNeighbour(const DockRowEntry& entry, const RECT& rowRect);
  // Puts an entry narrower than the row at x; false when it cannot go there
  // without overlap. A refusal leaves the neighbours where they were pushed.
  bool MakeRoom(DockRowEntry& entry, int32_t x, int32_t y, const RECT& rowRect, bool noPushRight);
  // Places the window's entry; one as long as the row is laid out anyway and
  // answers false. Vertical rows swap the size for ConstrainSize.
  bool FitWindow(int32_t x, int32_t y, const IRowWindow* window, const RECT& rowRect, bool noPushRight, bool keepX,
                 bool vertical);

 private:
  void RecomputeHeight();
  bool IsOther(const DockRowEntry& candidate, const DockRowEntry& entry) const { return &candidate != &entry; }

  std::vector<DockRowEntry> m_entries;
  int32_t m_height = 0;
  uint32_t m_rowId = 0;
};
