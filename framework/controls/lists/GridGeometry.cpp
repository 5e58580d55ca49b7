/*
 * Does the arithmetic of a grid of equal cells: from index to rectangle, from point to index, and
 * from scroll position to the range of items in view. Wrap or SetColumnsAndRows has to set the
 * columns and rows first, since the other calculations read them; with no columns there are no
 * cells to hit or step to. Indexes run row by row, so an index is row times columns plus column.
 * Several products are formed in 64 bits, so large grids do not overflow before the limits are
 * applied.
 */
#include "framework/controls/lists/GridGeometry.h"

#include <algorithm>

#include "platform/window.h"

namespace {
// Counts cells that are at least partly visible. With an extent of 100, a scroll of 30 and cells
// of 40, the pixels 30 to 129 touch cells 0 to 3, which gives 4.
int VisibleSpan(int extent, int scroll, int cell, int cells) {
  if (cell <= 0 || extent <= 0 || cells <= 0) {
    return 0;
  }
  const int first = std::max(0, scroll) / cell;
  const int last = std::min(cells - 1, (std::max(0, scroll) + extent - 1) / cell);
  return std::max(0, last - first + 1);
}
}  // namespace

GridGeometry::GridGeometry(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t flags,
                           int itemWidth, int itemHeight)
    : m_left(leftMargin),
      m_top(topMargin),
      m_right(rightMargin),
      m_bottom(bottomMargin),
      m_flags(flags),
      m_itemWidth(itemWidth),
      m_itemHeight(itemHeight) {}

void GridGeometry::SetColumnsAndRows(int columns, int rows) {
  m_columns = std::max(0, columns);
  m_rows = std::max(0, rows);
}

void GridGeometry::Wrap(int itemCount, int clientWidth) {
  if (itemCount <= 0) {
    m_columns = m_rows = 0;
    return;
  }
  // Ten items in 350 pixels with cells of 100 give 3 columns and, rounded up, 4 rows. A client
  // area narrower than one cell still gets a single column.
  const int fit = CellWidth() > 0 ? clientWidth / CellWidth() : itemCount;
  m_columns = std::min(itemCount, fit);
  if (m_columns >= 1) {
    m_rows = (itemCount + m_columns - 1) / m_columns;
  } else {
    m_columns = 1;
    m_rows = itemCount;
  }
}

RECT GridGeometry::CellRect(int index) const {
  if (m_columns <= 0 || index < 0) {
    return RECT{};
  }
  // With 3 columns and cells of 100 by 50, index 7 is column 1 in row 2, so its cell starts at
  // 100,100.
  const int left = (index % m_columns) * CellWidth();
  const int top = (index / m_columns) * CellHeight();
  return RECT{left, top, left + CellWidth(), top + CellHeight()};
}

RECT GridGeometry::ItemRect(int index) const {
  const RECT cell = CellRect(index);
  return RECT{cell.left + m_left, cell.top + m_top, cell.right - m_right, cell.bottom - m_bottom};
}

int GridGeometry::HitIndex(POINT point, int itemCount, bool nearest) const {
  const int64_t width = static_cast<int64_t>(m_columns) * CellWidth();
  const int64_t height = static_cast<int64_t>(m_rows) * CellHeight();
  if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height || CellWidth() <= 0 || CellHeight() <= 0) {
    return -1;
  }
  const int column = point.x / CellWidth();
  const int row = point.y / CellHeight();
  const int64_t index = static_cast<int64_t>(row) * m_columns + column;
  // The last row may be partly empty. With 3 columns and 8 items its third cell would be index 8,
  // which counts as a miss.
  if (index >= itemCount) {
    return -1;
  }
  // With nearest set, the whole cell counts as a hit, margins included; otherwise the point must
  // lie on the item itself.
  if (!nearest) {
    const int x = point.x % CellWidth();
    const int y = point.y % CellHeight();
    if (x < m_left || x >= m_left + m_itemWidth || y < m_top || y >= m_top + m_itemHeight) {
      return -1;
    }
  }
  return static_cast<int>(index);
}

int GridGeometry::InsertIndex(POINT point, int itemCount) const {
  if (CellWidth() <= 0 || CellHeight() <= 0) {
    return 0;
  }
  // The column may equal m_columns, so a point right of a row yields the index that starts the
  // next one: row 1 of 3 columns gives 6.
  const int column = std::min(std::max<LONG>(0, point.x) / CellWidth(), m_columns);
  const int row = std::max<LONG>(0, point.y) / CellHeight();
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_columns) * row + column, itemCount));
}

void GridGeometry::VisibleRange(const RECT& clientArea, POINT scroll, int itemCount, int* first, int* count) const {
  int64_t start = 0, shown = 0;
  if ((m_flags & kScrollHorizontal) && CellWidth() > 0) {
    start = static_cast<int64_t>(std::max<int64_t>(0, scroll.x + clientArea.left) / CellWidth()) * m_rows;
    shown = (static_cast<int64_t>(clientArea.right - clientArea.left) / CellWidth() + 2) * m_rows;
  } else if ((m_flags & kScrollVertical) && CellHeight() > 0) {
    start = static_cast<int64_t>(std::max<int64_t>(0, scroll.y + clientArea.top) / CellHeight()) * m_columns;
    // The extra two rows cover partly visible ones at both ends. A height of 120 over rows of 50
    // divides to 2, yet scrolled by 49 it touches 4 rows.
    shown = (static_cast<int64_t>(clientArea.bottom - clientArea.top) / CellHeight() + 2) * m_columns;
  } else {
    *first = *count = 0;
    return;
  }
  if (start >= itemCount) {
    *first = itemCount;
    *count = 0;
    return;
  }
  *first = static_cast<int>(start);
  *count = static_cast<int>(std::min<int64_t>(shown, itemCount - start));
}

int GridGeometry::VisibleColumns(int clientWidth, int scrollX) const {
  return VisibleSpan(clientWidth, scrollX, CellWidth(), m_columns);
}

int GridGeometry::VisibleRows(int clientHeight, int scrollY) const {
  return VisibleSpan(clientHeight, scrollY, CellHeight(), m_rows);
}

int GridGeometry::NextIndex(int index, UINT key, int itemCount, int visibleRows) const {
  const int64_t columns = m_columns;
  if (columns <= 0 || itemCount <= 0) {
    return -1;
  }
  int64_t target = -1;
  // A page is one row less than what is visible, so one row stays in view as the reader pages.
  const int64_t page = static_cast<int64_t>(std::max(visibleRows - 1, 0)) * columns;
  switch (key) {
    case VK_PRIOR:
      target = index - page;
      if (target < 0) {
        // Paging up past the start stops in the top row of the same column.
        target = index % columns;
      }
      break;
    case VK_NEXT:
      target = index + page;
      if (target >= itemCount) {
        // Paging down past the end keeps the column too. With 3 columns and 8 items, going from 2
        // by two rows tries index 8 in the last row, finds it empty and steps back to 5.
        target = (itemCount - 1) / columns * columns + index % columns;
        if (target >= itemCount) {
          target -= columns;
        }
      }
      break;
    case VK_END:
      target = itemCount - 1;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_LEFT:
      target = index - 1;
      break;
    case VK_UP:
      target = index - columns;
      break;
    case VK_RIGHT:
      target = index + 1;
      break;
    case VK_DOWN:
      target = index + columns;
      break;
    default:
      break;
  }
  // A step off either end gives -1 instead of wrapping around, so callers must check for it.
  return target >= 0 && target < itemCount ? static_cast<int>(target) : -1;
}

void GridGeometry::ForEachInBand(RECT band, int itemCount, const std::function<void(int)>& visit) const {
  if (m_columns <= 0 || m_rows <= 0 || CellWidth() <= 0 || CellHeight() <= 0) {
    return;
  }
  // A band pulled up or to the left arrives with its edges reversed.
  if (band.left > band.right) std::swap(band.left, band.right);
  if (band.top > band.bottom) std::swap(band.top, band.bottom);
  const int halfWidth = CellWidth() / 2, halfHeight = CellHeight() / 2;
  // Clamping limits the loop to existing cells. A band wholly outside still yields an edge cell,
  // which the test in the loop then decides on.
  const int firstColumn = std::clamp<LONG>(band.left / CellWidth(), 0, m_columns - 1);
  const int lastColumn = std::clamp<LONG>(band.right / CellWidth(), 0, m_columns - 1);
  const int firstRow = std::clamp<LONG>(band.top / CellHeight(), 0, m_rows - 1);
  const int lastRow = std::clamp<LONG>(band.bottom / CellHeight(), 0, m_rows - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int64_t index = static_cast<int64_t>(row) * m_columns + column;
      if (index >= itemCount) {
        break;
      }
      const RECT cell = CellRect(static_cast<int>(index));
      // A cell counts when less than half of it sticks out on each side. For a cell from 0 to 100,
      // a band starting at 49 still takes it and one starting at 50 does not.
      if (cell.left > band.left - halfWidth && cell.top > band.top - halfHeight && cell.right < band.right + halfWidth &&
          cell.bottom < band.bottom + halfHeight) {
        visit(static_cast<int>(index));
      }
    }
  }
}
