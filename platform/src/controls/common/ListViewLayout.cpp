// Where the list view puts its items: report rows under a header of column
// titles, or icons in cells of the icon spacing with their labels below.
#include <algorithm>

#include "controls/ControlCommon.h"
#include "controls/common/ListView.h"

namespace platform {

namespace {

constexpr int kIndent = 2;
constexpr int kLabelGap = 2;
constexpr int kHeaderPadding = 6;
constexpr int kRowPadding = 2;
constexpr int kIconLabelLines = 2;

// A missing list counts as 0 by 0, so its images take up no room and the layout needs no special
// case for them.
SIZE ImageSize(HIMAGELIST list) {
  SIZE size{0, 0};
  if (list != nullptr) ImageList_GetIconSize(list, &size.cx, &size.cy);
  return size;
}

SIZE LargeIconSize(const ListViewState& state) {
  if (state.normalImages != nullptr) return ImageSize(state.normalImages);
  return SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

int RowWidth(const ListViewState& state) {
  int width = 0;
  for (const ListColumn& column : state.columns) width += column.width;
  return width;
}

// Places a row relative to the top one. With a header of 19, rows of 15 and topIndex 5, item 7
// runs from 19 + 2 * 15 = 49 to 64. State image, icon and label follow each other from the left,
// each starting from the right edge of the one before.
ItemPlace PlaceReportItem(const ListViewState& state, const ListMetrics& metrics, int index) {
  int top = metrics.headerHeight + (index - state.topIndex) * metrics.rowHeight;
  int bottom = top + metrics.rowHeight;
  ItemPlace place{};
  place.bounds = RECT{0, top, RowWidth(state), bottom};
  SIZE stateSize = ImageSize(state.stateImages);
  int stateTop = top + (metrics.rowHeight - stateSize.cy) / 2;
  place.stateIcon = RECT{kIndent, stateTop, kIndent + stateSize.cx, stateTop + stateSize.cy};
  SIZE iconSize = ImageSize(state.smallImages);
  int iconTop = top + (metrics.rowHeight - iconSize.cy) / 2;
  place.icon = RECT{place.stateIcon.right, iconTop, place.stateIcon.right + iconSize.cx, iconTop + iconSize.cy};
  int firstColumnRight = state.columns.empty() ? 0 : state.columns[0].width;
  int labelLeft = place.icon.right + kLabelGap;
  // When the images are wider than the first column, the label becomes empty instead of having its
  // right edge left of its left edge.
  place.label = RECT{labelLeft, top, std::max(labelLeft, firstColumnRight), bottom};
  return place;
}

ItemPlace PlaceIconItem(HWND window, const ListViewState& state, const ListMetrics& metrics, int index) {
  int cellWidth = GetSystemMetrics(SM_CXICONSPACING);
  int cellHeight = GetSystemMetrics(SM_CYICONSPACING);
  int perRow = IconsPerRow(window);
  // Cells fill row by row: with 4 to a row, item 6 is in column 2 of row 1, both counted from 0.
  RECT cell{(index % perRow) * cellWidth, (index / perRow) * cellHeight, 0, 0};
  SIZE iconSize = LargeIconSize(state);
  int iconLeft = cell.left + (cellWidth - iconSize.cx) / 2;
  ItemPlace place{};
  place.icon = RECT{iconLeft, cell.top + kIndent, iconLeft + iconSize.cx, cell.top + kIndent + iconSize.cy};
  SIZE stateSize = ImageSize(state.stateImages);
  // The state image stands to the left of the icon with their lower edges level.
  place.stateIcon = RECT{place.icon.left - stateSize.cx, place.icon.bottom - stateSize.cy, place.icon.left,
                         place.icon.bottom};
  // The label wraps onto at most two lines of the cell's width.
  const std::string& text = state.items[static_cast<size_t>(index)].text;
  RECT measured{0, 0, cellWidth - 2 * kIndent, 0};
  {
    ControlDc dc(window, state.font);
    // DT_CALCRECT draws nothing and stores the needed size in measured, whose right and bottom are
    // then width and height because it starts at 0.
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  }
  // A single word too long to wrap can widen the measured rectangle beyond the cell, so the width
  // is cut back.
  int labelWidth = std::min<int>(measured.right, cellWidth - 2 * kIndent);
  // An empty text still gets the height of one line, and a text of three lines is cut to two.
  int labelHeight = std::clamp<int>(measured.bottom, metrics.textHeight, kIconLabelLines * metrics.textHeight);
  int labelLeft = cell.left + (cellWidth - labelWidth) / 2;
  int labelTop = place.icon.bottom + kLabelGap;
  place.label = RECT{labelLeft, labelTop, labelLeft + labelWidth, labelTop + labelHeight};
  UnionRect(&place.bounds, &place.icon, &place.label);
  if (stateSize.cx > 0) UnionRect(&place.bounds, &place.bounds, &place.stateIcon);
  return place;
}

}  // namespace

ListMetrics MeasureList(HWND window, const ListViewState& state) {
  ControlDc dc(window, state.font);
  int textHeight = dc.TextHeight();
  // The tallest of text and images decides: text of 13 needs 15, but small images of 16 make the
  // row 16. The padding also keeps the height above zero, which VisibleRows divides by.
  int rowHeight = std::max({textHeight + kRowPadding, static_cast<int>(ImageSize(state.smallImages).cy),
                            static_cast<int>(ImageSize(state.stateImages).cy)});
  return ListMetrics{textHeight, textHeight + kHeaderPadding, rowHeight};
}

ItemPlace PlaceItem(HWND window, const ListViewState& state, const ListMetrics& metrics, int index) {
  if (ListType(window) == LVS_REPORT) return PlaceReportItem(state, metrics, index);
  return PlaceIconItem(window, state, metrics, index);
}

// Counts whole rows only: a client height of 200 with a header of 19 and rows of 15 gives 181 / 15
// = 12. A window lower than its header gives 0, which callers that need a page raise to 1.
int VisibleRows(HWND window, const ListMetrics& metrics) {
  RECT client;
  GetClientRect(window, &client);
  return std::max(0, static_cast<int>(client.bottom - metrics.headerHeight) / metrics.rowHeight);
}

int IconsPerRow(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // At least 1 even in a window narrower than a cell, because PlaceIconItem divides by it.
  return std::max(1, static_cast<int>(client.right) / GetSystemMetrics(SM_CXICONSPACING));
}

int HitItem(HWND window, const ListViewState& state, POINT point, bool& onStateIcon) {
  onStateIcon = false;
  ListMetrics metrics = MeasureList(window, state);
  bool report = ListType(window) == LVS_REPORT;
  if (report && point.y < metrics.headerHeight) return -1;
  int count = static_cast<int>(state.items.size());
  // Rows before the top one are scrolled out of view and would lie under the header, so they
  // cannot be hit.
  int first = report ? state.topIndex : 0;
  for (int i = first; i < count; ++i) {
    ItemPlace place = PlaceItem(window, state, metrics, i);
    // Report rows only go downwards, so the first one that starts below the point ends the search.
    // Icons get no such shortcut.
    if (report && place.bounds.top > point.y) break;
    // Checked apart from the bounds, since a report row's bounds are only as wide as its columns
    // and may not cover the box. Whenever -1 is answered the flag is false.
    onStateIcon = state.stateImages != nullptr && PtInRect(&place.stateIcon, point);
    if (onStateIcon || PtInRect(&place.bounds, point)) return i;
  }
  return -1;
}

}  // namespace platform
