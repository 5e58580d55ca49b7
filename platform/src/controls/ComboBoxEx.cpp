// The extended combo box ("ComboBoxEx32"): a combo box inside that it draws
// itself, each item an image from its image list beside the text.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/StandardClasses.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"

namespace platform {

namespace {

constexpr int kImageMargin = 2;
constexpr int kTextGap = 4;
constexpr int kItemPadding = 2;

// Image list indexes, with -1 for no image. A selected value of -1 falls back to image when drawn.
struct ItemImages {
  int image = -1;
  int selected = -1;
};

// The inner combo box holds texts, item data and selection, while this side adds the images.
// Position n in items must describe the inner item n, so each insertion, deletion or reset has to
// change both.
struct ComboExState {
  HWND combo{};
  HFONT font{};
  HIMAGELIST images{};
  // Parallel to the inner combo box's items; text and data live there.
  std::vector<ItemImages> items;
};

LRESULT ToCombo(const ComboExState& state, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(state.combo, message, wParam, lParam);
}

// Without an image list the size is 0 by 0, so the text alone sets the item height.
SIZE ImageSize(const ComboExState& state) {
  int cx = 0, cy = 0;
  if (state.images != nullptr) ImageList_GetIconSize(state.images, &cx, &cy);
  return SIZE{cx, cy};
}

// With a font 13 high and images 16 high an item is 16 + 2 = 18.
int ItemHeight(HWND window, const ComboExState& state) {
  return std::max<int>(FontHeight(window, state.font), ImageSize(state).cy) + kItemPadding;
}

// The items as tall as the text or the images; this window as tall as the
// inner control's selection field.
void Fit(HWND window, const ComboExState& state) {
  // The inner control resizes itself while handling this message, so the rectangle read next
  // already has the new field height.
  ToCombo(state, CB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(ItemHeight(window, state)), 0));
  RECT inner;
  GetWindowRect(state.combo, &inner);
  RECT own;
  GetWindowRect(window, &own);
  RECT client;
  GetClientRect(window, &client);
  // The inner control fills the client area, inside any border of ours.
  int height = inner.bottom - inner.top + (own.bottom - own.top - client.bottom);
  // With an inner height of 24 and borders taking 4, the window becomes 28. Resizing leads to
  // WM_SIZE, which does not call Fit, so the two cannot chase each other.
  if (own.bottom - own.top != height) {
    SetWindowPos(window, nullptr, 0, 0, own.right - own.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

std::string ItemText(const ComboExState& state, int index) {
  return ItemTextOf(state.combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

// Serves both the rows of the list and the selection field, since the inner control sends
// WM_DRAWITEM for each.
void DrawItem(HWND window, const ComboExState& state, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
  auto index = static_cast<int>(item.itemID);
  // An itemID of -1, meaning nothing is selected, becomes a negative index and leaves just the
  // cleared background. The upper bound covers an item whose images are not recorded yet.
  if (index < 0 || index >= static_cast<int>(state.items.size())) return;
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  const ItemImages& images = state.items[static_cast<size_t>(index)];
  int x = rect.left + kImageMargin;
  if (state.images != nullptr) {
    SIZE size = ImageSize(state);
    int image = selected && images.selected >= 0 ? images.selected : images.image;
    if (image >= 0) {
      // Centres the image in the row: an 18 pixel row and a 16 pixel image leave one pixel above
      // it.
      ImageList_Draw(state.images, image, dc, x, rect.top + (rect.bottom - rect.top - size.cy) / 2, ILD_TRANSPARENT);
    }
    // Room for an image even where there is none, so the texts line up.
    x += size.cx + kTextGap;
  }
  ControlDc fontDc(window, state.font, dc);
  std::string text = ItemText(state, index);
  SIZE extent = fontDc.Measure(text);
  // The highlight is as wide as the text plus a margin on each side, cut off at the row's right
  // edge, so the image stays outside it.
  RECT label{x, rect.top, std::min<int>(rect.right, x + extent.cx + 2 * kImageMargin), rect.bottom};
  if (selected) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) != 0 ? COLOR_GRAYTEXT
                               : selected                          ? COLOR_HIGHLIGHTTEXT
                                                                   : COLOR_WINDOWTEXT));
  RECT textRect = label;
  textRect.left += kImageMargin;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &label);
}

LRESULT InsertItem(ComboExState& state, const COMBOBOXEXITEMA* item) {
  if (item == nullptr) return -1;
  auto count = static_cast<INT_PTR>(state.items.size());
  // An iItem of -1 appends. Any other position must lie between 0 and the current count.
  INT_PTR index = item->iItem == -1 ? count : item->iItem;
  if (index < 0 || index > count) return -1;
  LPCSTR text = (item->mask & CBEIF_TEXT) != 0 && item->pszText != nullptr ? item->pszText : "";
  LRESULT at = ToCombo(state, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  // Catches CB_ERR and CB_ERRSPACE alike, before anything is added to items.
  if (at < 0) return -1;
  ToCombo(state, CB_SETITEMDATA, static_cast<WPARAM>(at), (item->mask & CBEIF_LPARAM) != 0 ? item->lParam : 0);
  ItemImages images;
  // A plain image also serves as the selected one unless the next line replaces it. An item given
  // image 3 alone shows 3 in both states.
  if ((item->mask & CBEIF_IMAGE) != 0) images.image = images.selected = item->iImage;
  if ((item->mask & CBEIF_SELECTEDIMAGE) != 0) images.selected = item->iSelectedImage;
  // Inserted where the inner control reports having put the text, which keeps the two sequences in
  // step.
  state.items.insert(state.items.begin() + at, images);
  return at;
}

}  // namespace

// Keeps a combo box as its single child and stands between it and the parent: owner-draw requests
// are answered here, notices are sent on as this window's own, and most CB_ messages pass straight
// through. Those that change the number of items are handled separately so that the images stay
// matched.
LRESULT CALLBACK ComboBoxExProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboExState* state = AttachedState<ComboExState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    // The scroll bars asked for are the inner list's.
    auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // Just the kind and the vertical scroll bar are taken from the caller. CBS_SORT is not among
    // them, as sorted insertion would ignore the positions given to InsertItem.
    DWORD style = WS_CHILD | WS_VISIBLE | (create->style & (CBS_DROPDOWNLIST | WS_VSCROLL)) | CBS_OWNERDRAWFIXED |
                  CBS_HASSTRINGS;
    RECT client;
    GetClientRect(window, &client);
    state->combo = CreateWindowExA(0, "ComboBox", "", style, 0, 0, client.right, client.bottom, window,
                                   create->hMenu, create->hInstance, nullptr);
    if (state->combo == nullptr) return -1;
    // A height request made during CreateWindowExA finds state->combo still null and gets default
    // handling. This call then sets the real item height.
    Fit(window, *state);
    return 0;
  }
  if (state->combo == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: {
      // The inner control keeps its dropped height and takes the new width.
      RECT dropped{};
      ToCombo(*state, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      // The inner control reads a height from outside as field and list together, so it gets back
      // its own dropped height. The client height would replace that and leave the list hardly any
      // room.
      SetWindowPos(state->combo, nullptr, 0, 0, LOWORD(lParam), dropped.bottom - dropped.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      state->font = HFONT{static_cast<uint32_t>(wParam)};
      ToCombo(*state, message, wParam, lParam);
      Fit(window, *state);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(state->font.value);
    case WM_SETFOCUS:
      SetFocus(state->combo);
      return 0;
    case WM_ENABLE:
      EnableWindow(state->combo, wParam != 0 ? TRUE : FALSE);
      return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return ToCombo(*state, message, wParam, lParam);
    case WM_COMMAND:
      // Sent on with this window as the sender, so the parent deals with the outer control alone.
      if (HWND{static_cast<uint32_t>(lParam)} == state->combo) NotifyParent(window, HIWORD(wParam));
      return 0;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(ItemHeight(window, *state));
      return TRUE;
    case WM_DRAWITEM:
      DrawItem(window, *state, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case CBEM_INSERTITEM:
      return InsertItem(*state, reinterpret_cast<const COMBOBOXEXITEMA*>(lParam));
    case CBEM_SETIMAGELIST: {
      // The previous list is handed back to the caller and not destroyed here.
      HIMAGELIST old = state->images;
      state->images = HIMAGELIST{static_cast<uint32_t>(lParam)};
      Fit(window, *state);
      InvalidateRect(state->combo, nullptr, TRUE);
      return static_cast<LRESULT>(old.value);
    }
    case CBEM_GETIMAGELIST:
      return static_cast<LRESULT>(state->images.value);
    case CBEM_GETCOMBOCONTROL:
      return static_cast<LRESULT>(state->combo.value);
    case CB_DELETESTRING: {
      LRESULT left = ToCombo(*state, message, wParam, lParam);
      // Erased just when the inner control accepted the index. CB_ERR means wParam was out of
      // range, and it would be no valid position in items either.
      if (left != CB_ERR) state->items.erase(state->items.begin() + static_cast<int>(wParam));
      return left;
    }
    case CB_RESETCONTENT:
      state->items.clear();
      return ToCombo(*state, message, wParam, lParam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
      // Items come with their images through CBEM_INSERTITEM only.
      return CB_ERR;
    default:
      // The remaining combo box messages leave the number of items alone, so they need no
      // bookkeeping here.
      if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT) return ToCombo(*state, message, wParam, lParam);
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
