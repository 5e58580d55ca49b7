/*
 * Lines dock windows up along one row, each entry holding a committed rectangle and a trial one.
 * FitWindow changes trial rectangles only, sliding other entries aside until the window fits or
 * the attempt fails. Commit then adopts the trial layout, while RestoreRow returns to the
 * committed one. The pushes walk the entries in stored order and count on the ascending starts
 * that Commit's sort leaves. Row height comes from the committed rectangles, so a trial never
 * changes it.
 */
#include "framework/controls/docking/DockStationRow.h"

#include <algorithm>

#include "platform/window.h"

namespace {

// UI thread only, like every row.
uint32_t g_nextRowId = 0;

int32_t SpanWidth(const RECT& rect) { return rect.right - rect.left; }
int32_t SpanHeight(const RECT& rect) { return rect.bottom - rect.top; }

// Keeps width and height; top 0 as every pushed entry has.
void MoveToStart(DockRowEntry& entry, int32_t start) {
  const int32_t width = SpanWidth(entry.actual);
  const int32_t height = SpanHeight(entry.actual);
  entry.actual = {start, 0, start + width, height};
}

void MoveAlong(DockRowEntry& entry, int32_t delta) {
  entry.actual.left += delta;
  entry.actual.right += delta;
}

}  // namespace

DockStationRow::DockStationRow() : m_rowId(g_nextRowId++) {}

// Keeps an id below kFirstRefusedRowId and lifts the counter past it, so ids handed out later
// can't repeat it: id 7 with the counter at 3 moves the counter to 8.
DockStationRow::DockStationRow(uint32_t rowId) {
  if (rowId >= kFirstRefusedRowId) {
    m_rowId = g_nextRowId++;
    return;
  }
  m_rowId = rowId;
  if (rowId >= g_nextRowId) g_nextRowId = rowId + 1;
}

int32_t DockStationRow::FindEntry(const IRowWindow* window) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].window == window) return static_cast<int32_t>(i);
  }
  return -1;
}

void DockStationRow::RecomputeHeight() {
  m_height = 0;
  for (const DockRowEntry& entry : m_entries) m_height = std::max(m_height, SpanHeight(entry.committed));
}

// Returns whether the row height changed, so entry.committed must be filled in beforehand. The
// entry goes last whatever its start, until the next Commit sorts it in.
bool DockStationRow::AddEntry(const DockRowEntry& entry) {
  const int32_t before = m_height;
  m_entries.push_back(entry);
  RecomputeHeight();
  return m_height != before;
}

bool DockStationRow::RemoveEntry(const IRowWindow* window) {
  const int32_t index = FindEntry(window);
  if (index < 0) return false;
  const int32_t before = m_height;
  m_entries.erase(m_entries.begin() + index);
  RecomputeHeight();
  return m_height != before;
}

int32_t DockStationRow::MaxHeightExcept(const IRowWindow* window) const {
  int32_t height = 0;
  for (const DockRowEntry& entry : m_entries) {
    if (entry.window != window) height = std::max(height, SpanHeight(entry.committed));
  }
  return height;
}

// An equal start counts as before. The result points into m_entries and is good only until entries
// are added, removed or sorted.
DockRowEntry* DockStationRow::FindEntryBefore(const DockRowEntry& entry) {
  DockRowEntry* nearest = nullptr;
  for (DockRowEntry& other : m_entries) {
    if (!IsOther(other, entry) || other.actual.left > entry.actual.left) continue;
    if (nearest == nullptr || entry.actual.left - other.actual.left < entry.actual.left - nearest->actual.left) {
      nearest = &other;
    }
  }
  return nearest;
}

void DockStationRow::RestoreRow(const IRowWindow* except) {
  for (DockRowEntry& entry : m_entries) {
    if (entry.window != except) entry.actual = entry.committed;
  }
}

void DockStationRow::Commit() {
  for (DockRowEntry& entry : m_entries) entry.committed = entry.actual;
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const DockRowEntry& a, const DockRowEntry& b) { return a.actual.left < b.actual.left; });
}

// Tests the entry as if it started at x; edges that merely touch are no overlap. For an entry at
// 50..150, 20..80 covers its start, 120..200 its end, and 60..90 is contained near the start (10
// away against 60). Ties count as near the end.
uint32_t DockStationRow::Classify(const DockRowEntry& entry, int32_t x) const {
  const int32_t nl = x;
  const int32_t nr = x + SpanWidth(entry.actual);
  uint32_t flags = 0;
  for (const DockRowEntry& other : m_entries) {
    if (!IsOther(other, entry)) continue;
    const int32_t ol = other.actual.left;
    const int32_t orr = other.actual.right;
    if (ol < nl && nl < orr && orr < nr) {
      flags |= kOverlapCoversStart;
    } else if (nl < ol && ol < nr && nr < orr) {
      flags |= kOverlapCoversEnd;
    } else if (nl <= ol && orr <= nr) {
      if (flags & kOverlapContains) flags |= kOverlapContainsSecond;
      flags |= kOverlapContains | (ol - nl < nr - orr ? kOverlapContainsNearStart : kOverlapContainsNearEnd);
    } else if (ol <= nl && nr <= orr && (ol < nl || nr < orr)) {
      flags |= kOverlapInside | (nl - ol < orr - nr ? kOverlapInsideNearStart : kOverlapInsideNearEnd);
    }
  }
  return flags;
}

// Chains the entries in the way behind the span, then pulls the chain back by whatever passes the
// row's end; the caller must move its own entry by the returned amount. With span 100..150,
// entries 120..160 and 180..220 go to 150..190 and 190..230; a row ending at 210 pulls both back
// by 20.
int32_t DockStationRow::PushRight(const DockRowEntry& entry, int32_t spanStart, int32_t spanEnd,
                                  const RECT& rowRect) {
  int32_t cur = spanEnd;
  for (DockRowEntry& other : m_entries) {
    if (!IsOther(other, entry) || other.actual.left >= cur || other.actual.right <= spanStart) continue;
    MoveToStart(other, cur);
    cur = std::max(cur, other.actual.right);
  }
  if (cur <= rowRect.right) return 0;
  const int32_t excess = cur - rowRect.right;
  for (DockRowEntry& other : m_entries) {
    if (IsOther(other, entry) && other.actual.left < cur && other.actual.right > spanStart) MoveAlong(other, -excess);
  }
  return excess;
}

int32_t DockStationRow::PushLeft(const DockRowEntry& entry, int32_t spanStart, int32_t spanEnd, const RECT& rowRect) {
  int32_t cur = spanStart;
  // Backwards, so the nearest entry moves first and those further left stop against it.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    DockRowEntry& other = *it;
    if (!IsOther(other, entry) || other.actual.left >= spanEnd || other.actual.right <= cur) continue;
    MoveToStart(other, cur - SpanWidth(other.actual));
    cur = std::min(cur, other.actual.left);
  }
  if (cur >= rowRect.left) return 0;
  const int32_t deficit = rowRect.left - cur;
  for (DockRowEntry& other : m_entries) {
    if (IsOther(other, entry) && other.actual.left < spanEnd && other.actual.right > cur) MoveAlong(other, deficit);
  }
  return deficit;
}

int32_t DockStationRow::ShiftLeftNeighbour(const DockRowEntry& entry, const RECT& rowRect) {
  DockRowEntry* neighbour = FindEntryBefore(entry);
  if (neighbour == nullptr) return 0;
  MoveToStart(*neighbour, entry.actual.left - SpanWidth(neighbour->actual));
  // The entry starts exactly where this span ends, so the push leaves it alone and the caller
  // moves it by the deficit.
  const int32_t deficit = PushLeft(*neighbour, neighbour->actual.left, neighbour->actual.right, rowRect);
  MoveAlong(*neighbour, deficit);
  return deficit;
}

// On false the entries stay where the pushes left them, until RestoreRow puts them back.
bool DockStationRow::MakeRoom(DockRowEntry& entry, int32_t x, int32_t y, const RECT& rowRect, bool noPushRight) {
  const int32_t w = SpanWidth(entry.actual);
  const int32_t h = SpanHeight(entry.actual);
  const int32_t length = rowRect.right;
  x = std::max(x, 0);
  if (x + w > length) x = length - w;
  // The pushes below measure from where the entry stands.
  MoveAlong(entry, x - entry.actual.left);
  const uint32_t flags = Classify(entry, x);
  if (flags == 0) {
    entry.actual = {x, y, x + w, y + h};
    return true;
  }
  int32_t shift = 0;
  if (flags & kOverlapCoversStart) {
    shift = ShiftLeftNeighbour(entry, rowRect);
    x += shift;
    MoveAlong(entry, shift);
    if (x + w > length) return false;
  }
  // When only the start is still covered, pushing right would throw that left neighbour across to
  // the entry's far side.
  if (Classify(entry, x) != kOverlapCoversStart && !noPushRight) {
    const int32_t excess = PushRight(entry, x, x + w, rowRect);
    x -= excess;
    MoveAlong(entry, -excess);
    if (x < 0) return false;
  }
  // A nonzero shift means the left neighbours are already packed against the row's start and can't
  // give way further.
  if (shift == 0) {
    const int32_t deficit = PushLeft(entry, x, x + w, rowRect);
    x += deficit;
    MoveAlong(entry, deficit);
    if (x + w > length) return false;
  }
  entry.actual = {x, y, x + w, y + h};
  return Classify(entry, x) == 0;
}

bool DockStationRow::FitWindow(int32_t x, int32_t y, const IRowWindow* window, const RECT& rowRect, bool noPushRight,
                               bool keepX, bool vertical) {
  const int32_t index = FindEntry(window);
  if (index < 0) return false;
  DockRowEntry& entry = m_entries[static_cast<size_t>(index)];
  const int32_t w = SpanWidth(entry.committed);
  const int32_t rowLength = rowRect.right - rowRect.left;
  // A window as long as the row or longer gets its place below without moving the others, and the
  // result is still false.
  if (w < rowLength) return MakeRoom(entry, x, y, rowRect, noPushRight);
  const int32_t start = keepX ? x : 0;
  int32_t length = w;
  if ((entry.window->GetDockFlags() & kDockStretchAlongRow) && !IsRectEmpty(&rowRect)) {
    const int32_t across = SpanHeight(entry.committed);
    // Entry rectangles run along the row but the window takes real width and height, so a vertical
    // row 40 across and 300 long asks for 40 by 300 and reads cy back.
    SIZE size = vertical ? SIZE{across, rowLength - start} : SIZE{rowLength - start, across};
    entry.window->ConstrainSize(kNaturalSizeEdge, &size);
    length = vertical ? size.cy : size.cx;
  }
  entry.actual = {start, 0, start + length, entry.committed.bottom};
  return false;
}
