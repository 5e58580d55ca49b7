/*
 * Keeps the rows of a station stacked without gaps: a row's position is not stored but summed from
 * the heights of the rows before it. Inserting or removing a row, and adding or removing an entry,
 * end in RecomputeExtent, which keeps m_extent.bottom equal to the sum of all heights. Positions
 * tried during a drag stay in the entries until CommitLayout keeps them or RestoreOthers takes
 * them back.
 */
#include "framework/controls/docking/DockStationRows.h"

#include <utility>

int32_t DockStationRows::FindRow(const IRowWindow* window) const {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].FindEntry(window) >= 0) return static_cast<int32_t>(i);
  }
  return -1;
}

// Bands are half-open: with heights 20 and 30, y 19 is in row 0 and y 20 in row 1, while y 50 or a
// negative y gives -1.
int32_t DockStationRows::RowIndexAt(int32_t y) const {
  int32_t start = 0;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int32_t end = start + m_rows[i].Height();
    if (y >= start && y < end) return static_cast<int32_t>(i);
    start = end;
  }
  return -1;
}

int32_t DockStationRows::RowStart(int32_t index) const {
  int32_t start = 0;
  for (int32_t i = 0; i < index && i < RowCount(); ++i) start += m_rows[static_cast<size_t>(i)].Height();
  return start;
}

bool DockStationRows::HoldsOuterWindow(const DockStationRow& row) {
  for (const DockRowEntry& entry : row.Entries()) {
    if (entry.window->GetDockFlags() & kDockOuterRow) return true;
  }
  return false;
}

int32_t DockStationRows::FirstOuterRow() const {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (HoldsOuterWindow(m_rows[i])) return static_cast<int32_t>(i);
  }
  return RowCount();
}

bool DockStationRows::InsertRow(DockStationRow row, int32_t index) {
  const bool outer = row.EntryCount() > 0 && (row.Entries()[0].window->GetDockFlags() & kDockOuterRow);
  // An ordinary row never lands among the outer rows, whatever the index.
  const int32_t firstOuter = FirstOuterRow();
  // An index out of range, such as -1, puts the row just before the first outer row. An outer row
  // lands there too, ahead of the outer rows already present.
  const int32_t at = (!outer && index >= 0 && index < firstOuter) ? index : firstOuter;
  m_rows.insert(m_rows.begin() + at, std::move(row));
  return RecomputeExtent();
}

bool DockStationRows::RemoveRow(int32_t index) {
  if (index < 0 || index >= RowCount()) return false;
  m_rows.erase(m_rows.begin() + index);
  return RecomputeExtent();
}

bool DockStationRows::RemoveWindow(const IRowWindow* window) {
  const int32_t index = FindRow(window);
  if (index < 0) return false;
  DockStationRow& row = RowAt(index);
  // The last window takes its row with it, so no empty row stays behind.
  if (row.EntryCount() <= 1) return RemoveRow(index);
  const bool heightChanged = row.RemoveEntry(window);
  RecomputeExtent();
  return heightChanged;
}

bool DockStationRows::AddEntryToRow(const DockRowEntry& entry, int32_t rowIndex) {
  const bool heightChanged = RowAt(rowIndex).AddEntry(entry);
  RecomputeExtent();
  return heightChanged;
}

void DockStationRows::RestoreOthers(const IRowWindow* window) {
  for (DockStationRow& row : m_rows) row.RestoreRow(window);
}

void DockStationRows::CommitLayout() {
  for (DockStationRow& row : m_rows) row.Commit();
}

bool DockStationRows::RecomputeExtent() {
  int32_t depth = 0;
  for (const DockStationRow& row : m_rows) depth += row.Height();
  const bool changed = m_extent.bottom != depth;
  m_extent = {0, 0, 0, depth};
  return changed;
}
