// The list view's state and the pieces its window procedure, its layout and
// its painting share.
#pragma once

#include <string>
#include <vector>

#include "platform/commctrl_views.h"

namespace platform {

struct ListItem {
  std::string text;
  // Texts of the further columns; sub-item k is shown in column k.
  std::vector<std::string> subTexts;
  int image = -1;
  UINT state = 0;
  LPARAM param = 0;
};

struct ListColumn {
  std::string text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

struct ListViewState {
  ~ListViewState();
  std::vector<ListItem> items;
  std::vector<ListColumn> columns;
  HIMAGELIST normalImages{};
  HIMAGELIST smallImages{};
  HIMAGELIST stateImages{};
  // The unchecked and checked boxes made for LVS_EX_CHECKBOXES, freed with
  // the control even after a caller's state images replaced them.
  HIMAGELIST checkImages{};
  DWORD exStyle = 0;
  // The first report row shown.
  int topIndex = 0;
  bool hasFocus = false;
  HFONT font{};
  // Off between WM_SETREDRAW FALSE and TRUE: changes wait to be shown.
  bool redraw = true;
};

ListViewState* ListState(HWND window);
DWORD ListType(HWND window);

// Where an item's parts lie, in client coordinates.
struct ItemPlace {
  RECT bounds;
  RECT stateIcon;  // empty without state images
  RECT icon;
  RECT label;
};

struct ListMetrics {
  int textHeight;
  int headerHeight;  // report view only
  int rowHeight;     // report view only
};

ListMetrics MeasureList(HWND window, const ListViewState& state);
ItemPlace PlaceItem(HWND window, const ListViewState& state, const ListMetrics& metrics, int index);
// The item under a client point and the part hit, or -1.
int HitItem(HWND window, const ListViewState& state, POINT point, bool& onStateIcon);
// Report rows that fit below the header.
int VisibleRows(HWND window, const ListMetrics& metrics);
// How many items one row of the icon view holds.
int IconsPerRow(HWND window);

void PaintList(HWND window, const ListViewState& state);

// Changes an item's state bits under the mask (index -1: every item),
// keeping one focused item and with LVS_SINGLESEL one selected item, and
// sends LVN_ITEMCHANGED for each item that changed.
void ChangeItemState(HWND window, int index, UINT bits, UINT mask);
// Selects and focuses the item alone; -1 only clears the selection.
void SelectOnly(HWND window, int index);
void ToggleCheck(HWND window, int index);
// Answers the old extended style; LVS_EX_CHECKBOXES gives every item a box.
DWORD SetListExStyle(HWND window, ListViewState& state, DWORD mask, DWORD bits);
// The LVM_ messages of items, columns, images and styles.
LRESULT ListItemMessage(HWND window, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam);
// The report view's scroll bar follows the rows and the top row stays in range.
void UpdateListScrollBar(HWND window);

}  // namespace platform
