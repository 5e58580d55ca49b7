// The rows of one dock station, row 0 at the station's top or left edge.
// Rows of outer windows (the status bar) always stay after the others.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/docking/DockStationRow.h"

class DockStationRows {
 public:
  int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
  DockStationRow& RowAt(int32_t index) { return m_rows[static_cast<size_t>(index)]; }
  const RECT& Extent() const { return m_extent; }

  int32_t FindRow(const IRowWindow* window) const;
  // The row whose band holds the cross position, -1.
  int32_t RowIndexAt(int32_t y) const;
  // The cross position where the row's band starts.
  int32_t RowStart(int32_t index) const;

  // Each answers whether the station's depth or a row height changed.
  bool InsertRow(DockStationRow row, int32_t index);
  bool RemoveRow(int32_t index);
  bool RemoveWindow(const IRowWindow* window);
  bool AddEntryToRow(const DockRowEntry& entry, int32_t rowIndex);

  void RestoreOthers(const IRowWindow* window);
  void CommitLayout();
  bool RecomputeExtent();

 private:
  static bool HoldsOuterWindow(const DockStationRow& row);
  int32_t FirstOuterRow() const;

  std::vector<DockStationRow> m_rows;
  RECT m_extent{};
};
