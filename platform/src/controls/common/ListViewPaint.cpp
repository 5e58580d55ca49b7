// Painting the list view: header buttons, rows or icons, state images,
// selection in the highlight colours while focused (in the face colour
// without focus when LVS_SHOWSELALWAYS asks), and the focus rectangle.
#include <algorithm>

#include "controls/ControlCommon.h"
#include "controls/common/ListView.h"

namespace platform {

namespace {

// Draws a list view's whole client area for one paint request. PaintList brackets the work, and
// PaintContents fills the background, measures the list and walks the items, taking each item's
// rectangles from PlaceItem. Report view adds a header and draws rows cell by cell; the other
// views draw an icon with a label. LookOf settles an item's colours once and PaintLabel applies
// them. The list's state is read here and not changed.
constexpr int kTextPadding = 4;

// A format with neither bit set falls through to left. Right is tested first, so it wins if both
// bits are set.
UINT AlignmentOf(int format) {
  if ((format & LVCFMT_RIGHT) != 0) return DT_RIGHT;
  if ((format & LVCFMT_CENTER) != 0) return DT_CENTER;
  return DT_LEFT;
}

void PaintHeader(HDC dc, const ListViewState& state, const ListMetrics& metrics, RECT client) {
  int x = 0;
  for (const ListColumn& column : state.columns) {
    RECT button{x, 0, x + column.width, metrics.headerHeight};
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT text = button;
    InflateRect(&text, -kTextPadding, 0);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, column.text.c_str(), static_cast<int>(column.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentOf(column.format));
    x += column.width;
  }
  // Carries the header on to the window's edge: columns of 100 and 80 in a client 300 wide leave a
  // blank button from 180 to 300. Without columns it spans the full width.
  if (x < client.right) {
    RECT rest{x, 0, client.right, metrics.headerHeight};
    DrawFrameControl(dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
}

struct Look {
  bool highlighted;
  bool shown;  // selected and to be seen as such
};

// Highlighted implies shown. A selected item without focus but with LVS_SHOWSELALWAYS gives
// {false, true}, which PaintLabel turns into the face colour with normal text.
Look LookOf(HWND window, const ListViewState& state, const ListItem& item) {
  bool selected = (item.state & LVIS_SELECTED) != 0;
  bool always = (GetWindowLongA(window, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
  return Look{selected && state.hasFocus, selected && (state.hasFocus || always)};
}

void PaintLabel(HDC dc, const std::string& text, RECT area, Look look, UINT format) {
  if (look.shown) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    RECT back = area;
    // A single-line label's background hugs its text: 30 pixels of text get 38, cut off at the
    // area's right. Wrapped text fills the whole area, because the measured extent is that of one
    // unbroken line.
    if ((format & DT_WORDBREAK) == 0) back.right = std::min<LONG>(area.right, area.left + size.cx + 2 * kTextPadding);
    FillRect(dc, &back, GetSysColorBrush(look.highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  }
  SetTextColor(dc, GetSysColor(look.highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inner = area;
  if ((format & DT_WORDBREAK) == 0) InflateRect(&inner, -kTextPadding, 0);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner, format | DT_NOPREFIX);
}

void PaintImages(HDC dc, const ListViewState& state, const ListItem& item, const ItemPlace& place, bool report) {
  if (state.stateImages != nullptr && (item.state & LVIS_STATEIMAGEMASK) != 0) {
    // The state image number counts from 1, with 0 for none, so 0x2000 draws image 1. The mask
    // test above keeps the index from becoming -1.
    int index = static_cast<int>(item.state >> 12) - 1;
    ImageList_Draw(state.stateImages, index, dc, place.stateIcon.left, place.stateIcon.top, ILD_TRANSPARENT);
  }
  HIMAGELIST images = report ? state.smallImages : state.normalImages;
  if (images != nullptr && item.image >= 0) {
    ImageList_Draw(images, item.image, dc, place.icon.left, place.icon.top, ILD_TRANSPARENT);
  }
}

void PaintReportRow(HDC dc, const ListViewState& state, const ListItem& item, const ItemPlace& place, Look look) {
  PaintImages(dc, state, item, place, true);
  UINT rowFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  PaintLabel(dc, item.text, place.label, look,
             rowFormat | (state.columns.empty() ? DT_LEFT : AlignmentOf(state.columns[0].format)));
  int x = state.columns.empty() ? 0 : state.columns[0].width;
  for (size_t column = 1; column < state.columns.size(); ++column) {
    RECT cell{x, place.bounds.top, x + state.columns[column].width, place.bounds.bottom};
    // Column 0 is the item's own text, so subTexts[0] belongs to column 1. An item may have fewer
    // sub-texts than there are columns; its remaining cells stay blank.
    if (column - 1 < item.subTexts.size()) {
      PaintLabel(dc, item.subTexts[column - 1], cell, Look{false, false},
                 rowFormat | AlignmentOf(state.columns[column].format));
    }
    // Advances for blank cells too, or later cells would slide left from under their headers.
    x = cell.right;
  }
}

// The control's font stays selected only in here, so it is out of the DC
// again before EndPaint gives the DC up.
void PaintContents(HWND window, const ListViewState& state, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  ControlDc fontDc(window, state.font, dc);
  SetBkMode(dc, TRANSPARENT);
  ListMetrics metrics = MeasureList(window, state);
  bool report = ListType(window) == LVS_REPORT;
  int first = 0;
  if (report) {
    PaintHeader(dc, state, metrics, client);
    // Keeps rows from painting over the header, which must therefore be drawn before the clip is
    // set.
    IntersectClipRect(dc, 0, metrics.headerHeight, client.right, client.bottom);
    first = state.topIndex;
  }
  for (int i = first; i < static_cast<int>(state.items.size()); ++i) {
    ItemPlace place = PlaceItem(window, state, metrics, i);
    if (place.bounds.top >= client.bottom) {
      // Report rows run downwards in index order, so the first one below the client ends the work.
      // In the other views a later item may still be in sight, so this one alone is skipped.
      if (report) break;
      continue;
    }
    const ListItem& item = state.items[static_cast<size_t>(i)];
    Look look = LookOf(window, state, item);
    if (report) {
      PaintReportRow(dc, state, item, place, look);
    } else {
      PaintImages(dc, state, item, place, false);
      PaintLabel(dc, item.text, place.label, look, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
    }
    // Comes after the label because DrawFocusRect inverts the pixels already there.
    if (state.hasFocus && (item.state & LVIS_FOCUSED) != 0) DrawFocusRect(dc, &place.label);
  }
}

}  // namespace

void PaintList(HWND window, const ListViewState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PaintContents(window, state, dc);
  EndPaint(window, &paint);
}

}  // namespace platform
