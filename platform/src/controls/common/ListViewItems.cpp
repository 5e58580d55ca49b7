// The list view's items, columns and states: what the LVM_ messages read
// and change, with LVN_ITEMCHANGED for every state that changes.
#include <algorithm>

#include "controls/ControlCommon.h"
#include "controls/common/ListView.h"

namespace platform {

namespace {

constexpr int kCheckImageSize = 16;
constexpr int kCheckBoxSize = 13;
// State images of the check boxes.
constexpr UINT kUnchecked = 1;
// The image number is kept one-based in bits 12 to 15 of an item's state, so unchecked is 0x1000
// and checked 0x2000. Zero in those bits means the item has no state image.
constexpr UINT kChecked = 2;
// Room kept ahead for LVM_SETITEMCOUNT is bounded, so a wild count cannot
// ask for memory that is never filled.
constexpr size_t kMostReservedItems = 65536;

bool ValidItem(const ListViewState& state, int index) {
  return index >= 0 && static_cast<size_t>(index) < state.items.size();
}

// Sets the bits of one item and tells the parent when they changed.
void ApplyState(HWND window, int index, UINT bits, UINT mask) {
  ListViewState* state = ListState(window);
  if (state == nullptr || !ValidItem(*state, index)) return;
  ListItem& item = state->items[static_cast<size_t>(index)];
  UINT old = item.state;
  // Bits outside the mask survive. A focused, selected, unchecked item is 0x1003; with bits 0 and
  // mask LVIS_SELECTED it becomes 0x1001.
  UINT now = (old & ~mask) | (bits & mask);
  if (now == old) return;
  item.state = now;
  InvalidateRect(window, nullptr, FALSE);
  // The new state is stored and all values are copied out before the parent is told. Its handler
  // may insert or delete items or destroy the window, so neither item nor state may be used after
  // NotifyParent.
  NMLISTVIEW change{};
  change.iItem = index;
  change.uNewState = now;
  change.uOldState = old;
  change.uChanged = LVIF_STATE;
  change.lParam = item.param;
  NotifyParent(window, LVN_ITEMCHANGED, change.hdr);
}

// Two 16 x 16 images: an empty and a checked box, on the window colour.
HIMAGELIST MakeCheckImages() {
  HIMAGELIST list = ImageList_Create(kCheckImageSize, kCheckImageSize, ILC_COLOR32, 2, 1);
  if (list == nullptr) return list;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, 2 * kCheckImageSize, kCheckImageSize);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, 2 * kCheckImageSize, kCheckImageSize};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  // The inset is (16 - 13) / 2 = 1, so the second box runs from x = 17 to 30 within the strip.
  int inset = (kCheckImageSize - kCheckBoxSize) / 2;
  for (int i = 0; i < 2; ++i) {
    RECT box{i * kCheckImageSize + inset, inset, i * kCheckImageSize + inset + kCheckBoxSize, inset + kCheckBoxSize};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (i == 1 ? DFCS_CHECKED : 0));
  }
  // The strip must be out of the device context before the image list reads it and before it can
  // be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The list cuts the 32 pixel strip into two images and keeps its own copy, so the bitmap can go.
  // The first image is the empty box, matching state image 1.
  ImageList_Add(list, strip, HBITMAP{});
  DeleteObject(strip);
  return list;
}

// Sub-item 0 is the item's own text and sub-item k lies at subTexts[k - 1]. The shared empty
// string gives the returned reference something lasting to point to when a text was never set.
// Callers rule out negative sub-items first.
const std::string& SubText(const ListItem& item, int subItem) {
  static const std::string empty;
  if (subItem == 0) return item.text;
  size_t at = static_cast<size_t>(subItem - 1);
  return at < item.subTexts.size() ? item.subTexts[at] : empty;
}

void SetSubText(ListItem& item, int subItem, LPCSTR text) {
  std::string value = text != nullptr ? text : "";
  if (subItem == 0) {
    item.text = value;
    return;
  }
  size_t at = static_cast<size_t>(subItem - 1);
  // Skipped columns are filled with empty texts: setting sub-item 3 on an item without any makes
  // three entries, the first two empty.
  if (item.subTexts.size() <= at) item.subTexts.resize(at + 1);
  item.subTexts[at] = value;
}

// Follows changes that can affect the number of rows or their height. While redraw is off it does
// nothing, and WM_SETREDRAW TRUE does the same work later.
void Changed(HWND window) {
  ListViewState* state = ListState(window);
  if (state != nullptr && !state->redraw) return;
  UpdateListScrollBar(window);
  InvalidateRect(window, nullptr, FALSE);
}

// Answers the index the item really got, or -1 when the request is refused. Sub-items cannot be
// inserted; their texts are set afterwards on an existing item.
LRESULT InsertItem(HWND window, ListViewState& state, const LVITEMA* source) {
  if (source == nullptr || source->iItem < 0 || source->iSubItem != 0) return -1;
  ListItem item;
  if ((source->mask & LVIF_TEXT) != 0) item.text = source->pszText != nullptr ? source->pszText : "";
  if ((source->mask & LVIF_IMAGE) != 0) item.image = source->iImage;
  if ((source->mask & LVIF_PARAM) != 0) item.param = source->lParam;
  UINT asked = (source->mask & LVIF_STATE) != 0 ? source->state & source->stateMask : 0;
  item.state = asked & LVIS_STATEIMAGEMASK;
  // With check boxes on, an item that names no state image starts unchecked, so that it has a box
  // like the rest.
  if ((state.exStyle & LVS_EX_CHECKBOXES) != 0 && item.state == 0) item.state = INDEXTOSTATEIMAGEMASK(kUnchecked);
  // An index past the end appends: asking for 99 in a list of 3 gives 3.
  int at = std::min(source->iItem, static_cast<int>(state.items.size()));
  state.items.insert(state.items.begin() + at, item);
  Changed(window);
  // Focus and selection go through the one path that keeps them unique.
  UINT marks = asked & (LVIS_FOCUSED | LVIS_SELECTED);
  // The item has to be in the list by now, as ChangeItemState works by index. The parent may
  // change the list while it is notified, so only the local index is used after this.
  if (marks != 0) ChangeItemState(window, at, marks, marks);
  return at;
}

BOOL GetItem(const ListViewState& state, LVITEMA* item) {
  if (item == nullptr || !ValidItem(state, item->iItem) || item->iSubItem < 0) return FALSE;
  const ListItem& source = state.items[static_cast<size_t>(item->iItem)];
  if ((item->mask & LVIF_TEXT) != 0) CopyTextOut(SubText(source, item->iSubItem), item->pszText, item->cchTextMax);
  // Image, param and state belong to the whole item, so a request for a sub-item gets its text at
  // most and still succeeds.
  if (item->iSubItem != 0) return TRUE;
  if ((item->mask & LVIF_IMAGE) != 0) item->iImage = source.image;
  if ((item->mask & LVIF_PARAM) != 0) item->lParam = source.param;
  if ((item->mask & LVIF_STATE) != 0) item->state = source.state & item->stateMask;
  return TRUE;
}

BOOL SetItem(HWND window, ListViewState& state, const LVITEMA* item) {
  if (item == nullptr || !ValidItem(state, item->iItem) || item->iSubItem < 0) return FALSE;
  ListItem& target = state.items[static_cast<size_t>(item->iItem)];
  if ((item->mask & LVIF_TEXT) != 0) SetSubText(target, item->iSubItem, item->pszText);
  if (item->iSubItem == 0) {
    if ((item->mask & LVIF_IMAGE) != 0) target.image = item->iImage;
    if ((item->mask & LVIF_PARAM) != 0) target.param = item->lParam;
  }
  InvalidateRect(window, nullptr, FALSE);
  if (item->iSubItem == 0 && (item->mask & LVIF_STATE) != 0) {
    // State comes last because it notifies the parent, whose handler may delete the item that
    // target refers to.
    ChangeItemState(window, item->iItem, item->state, item->stateMask);
  }
  return TRUE;
}

BOOL DeleteItem(HWND window, ListViewState& state, WPARAM index) {
  if (!ValidItem(state, static_cast<int>(index))) return FALSE;
  state.items.erase(state.items.begin() + static_cast<ptrdiff_t>(index));
  // If the list became too short for its top row, the scroll bar update moves the top back.
  Changed(window);
  return TRUE;
}

// The search begins after start, so -1 covers the whole list. An item must have all the flags, and
// flags of 0 match the next item whatever its state. LVNI_FOCUSED and LVNI_SELECTED have the same
// values as the LVIS_ bits, which is why they can be compared directly.
LRESULT NextItem(const ListViewState& state, int start, UINT flags) {
  for (int i = std::max(start + 1, 0); i < static_cast<int>(state.items.size()); ++i) {
    if ((state.items[static_cast<size_t>(i)].state & flags) == flags) return i;
  }
  return -1;
}

BOOL ItemRect(HWND window, const ListViewState& state, int index, RECT* rect) {
  if (rect == nullptr || !ValidItem(state, index)) return FALSE;
  ItemPlace place = PlaceItem(window, state, MeasureList(window, state), index);
  // The caller passes the wanted part in rect->left, which the answer then overwrites. An unknown
  // part leaves the rectangle untouched.
  switch (rect->left) {
    case LVIR_BOUNDS:
      *rect = place.bounds;
      return TRUE;
    case LVIR_ICON:
      *rect = place.icon;
      return TRUE;
    case LVIR_LABEL:
      *rect = place.label;
      return TRUE;
    default:
      return FALSE;
  }
}

// An index past the end appends, and a negative width becomes 0. The items' texts are not moved:
// sub-item k still belongs to column k, so inserting a column in the middle puts other texts under
// the later titles.
LRESULT InsertColumn(HWND window, ListViewState& state, WPARAM index, const LVCOLUMNA* source) {
  if (source == nullptr) return -1;
  ListColumn column;
  if ((source->mask & LVCF_TEXT) != 0) column.text = source->pszText != nullptr ? source->pszText : "";
  if ((source->mask & LVCF_WIDTH) != 0) column.width = std::max(0, source->cx);
  if ((source->mask & LVCF_FMT) != 0) column.format = source->fmt;
  size_t at = std::min<size_t>(index, state.columns.size());
  state.columns.insert(state.columns.begin() + static_cast<ptrdiff_t>(at), column);
  InvalidateRect(window, nullptr, FALSE);
  return static_cast<LRESULT>(at);
}

// Answers the place of the handle rather than the handle, so LVM_SETIMAGELIST can read the old one
// and store the new one through it.
HIMAGELIST* ImageListSlot(ListViewState& state, WPARAM kind) {
  switch (kind) {
    case LVSIL_NORMAL:
      return &state.normalImages;
    case LVSIL_SMALL:
      return &state.smallImages;
    case LVSIL_STATE:
      return &state.stateImages;
    default:
      return nullptr;
  }
}

}  // namespace

// Only the check boxes made here are destroyed. Lists set with LVM_SETIMAGELIST are left to
// whoever set them.
ListViewState::~ListViewState() {
  if (checkImages != nullptr) ImageList_Destroy(checkImages);
}

void ChangeItemState(HWND window, int index, UINT bits, UINT mask) {
  ListViewState* state = ListState(window);
  if (state == nullptr) return;
  bool singleSelection = (GetWindowLongA(window, GWL_STYLE) & LVS_SINGLESEL) != 0;
  if (index < 0) {
    // Every item at once cannot all hold the focus, nor all the one selection.
    UINT sharedMask = mask;
    if ((bits & LVIS_FOCUSED) != 0) sharedMask &= ~LVIS_FOCUSED;
    // Only setting is restricted. Clearing the focus or the selection of every item passes through
    // with the mask whole.
    if (singleSelection && (bits & LVIS_SELECTED) != 0) sharedMask &= ~LVIS_SELECTED;
    // The parent hears of each item and may delete some or destroy the window in between, so both
    // the bound and the state pointer are checked anew on every pass.
    for (int i = 0; ValidItem(*state, i); ++i) {
      ApplyState(window, i, bits, sharedMask);
      state = ListState(window);
      if (state == nullptr) return;
    }
    return;
  }
  // Holds the bits the other items must give up: those both in the mask and being set. Clearing a
  // bit on one item therefore leaves the others alone.
  UINT others = 0;
  if ((mask & bits & LVIS_FOCUSED) != 0) others |= LVIS_FOCUSED;
  if (singleSelection && (mask & bits & LVIS_SELECTED) != 0) others |= LVIS_SELECTED;
  if (others != 0) {
    for (int i = 0; ValidItem(*state, i); ++i) {
      if (i != index) ApplyState(window, i, 0, others);
      state = ListState(window);
      if (state == nullptr) return;
    }
  }
  // The item gains its bits only after the others have lost theirs, so the notifications never
  // pass through a moment with two focused items. ApplyState checks the index again, as the list
  // may have shrunk meanwhile.
  ApplyState(window, index, bits, mask);
}

// Clears the selection elsewhere first, then selects and focuses the item. An item that was
// already selected and focused is skipped by the loop and sends no notification of its own. With
// -1 the focus stays where it was.
void SelectOnly(HWND window, int index) {
  ListViewState* state = ListState(window);
  for (int i = 0; state != nullptr && ValidItem(*state, i); ++i) {
    if (i != index) ApplyState(window, i, 0, LVIS_SELECTED);
    state = ListState(window);
  }
  if (index >= 0) ChangeItemState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ToggleCheck(HWND window, int index) {
  ListViewState* state = ListState(window);
  if (state == nullptr || !ValidItem(*state, index)) return;
  UINT image = state->items[static_cast<size_t>(index)].state & LVIS_STATEIMAGEMASK;
  // Only image 2 counts as checked, so an item with any other state image, or none, becomes
  // checked. The mask covers the image bits alone and keeps selection and focus.
  bool checked = image == INDEXTOSTATEIMAGEMASK(kChecked);
  ChangeItemState(window, index, INDEXTOSTATEIMAGEMASK(checked ? kUnchecked : kChecked), LVIS_STATEIMAGEMASK);
}

DWORD SetListExStyle(HWND window, ListViewState& state, DWORD mask, DWORD bits) {
  DWORD old = state.exStyle;
  // A mask of 0 means that all styles are replaced by bits; otherwise styles outside the mask
  // stay.
  if (mask == 0) mask = 0xFFFFFFFFu;
  state.exStyle = (old & ~mask) | (bits & mask);
  bool had = (old & LVS_EX_CHECKBOXES) != 0;
  bool has = (state.exStyle & LVS_EX_CHECKBOXES) != 0;
  if (has && !had) {
    // The boxes are made once and reused when the style is turned off and on again. State images a
    // caller has already set take precedence over them.
    if (state.checkImages == nullptr) state.checkImages = MakeCheckImages();
    if (state.stateImages == nullptr) state.stateImages = state.checkImages;
    for (ListItem& item : state.items) {
      // Written straight into the items, without telling the parent. Items that already carry a
      // state image keep it.
      if ((item.state & LVIS_STATEIMAGEMASK) == 0) item.state |= INDEXTOSTATEIMAGEMASK(kUnchecked);
    }
  } else if (had && !has) {
    // Only the control's own boxes are taken out of use; a caller's state images stay set.
    if (state.stateImages == state.checkImages) state.stateImages = HIMAGELIST{};
    for (ListItem& item : state.items) item.state &= ~LVIS_STATEIMAGEMASK;
  }
  Changed(window);
  return old;
}

LRESULT ListItemMessage(HWND window, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_SETIMAGELIST: {
      HIMAGELIST* slot = ImageListSlot(state, wParam);
      if (slot == nullptr) return 0;
      HIMAGELIST old = *slot;
      *slot = HIMAGELIST{static_cast<uint32_t>(lParam)};
      Changed(window);
      // The caller gets the previous handle back and can free it, since the control does not.
      return static_cast<LRESULT>(old.value);
    }
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LVM_GETITEMA:
      return GetItem(state, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
      return SetItem(window, state, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMA:
      return InsertItem(window, state, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(window, state, wParam);
    case LVM_DELETEALLITEMS:
      state.items.clear();
      Changed(window);
      return TRUE;
    case LVM_GETNEXTITEM:
      return NextItem(state, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETITEMRECT:
      return ItemRect(window, state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_INSERTCOLUMNA:
      return InsertColumn(window, state, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      int index = static_cast<int>(wParam);
      // Index -1 stands for every item; any other index must exist.
      if (item == nullptr || (index != -1 && !ValidItem(state, index))) return FALSE;
      ChangeItemState(window, index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      int index = static_cast<int>(wParam);
      if (!ValidItem(state, index)) return 0;
      return state.items[static_cast<size_t>(index)].state & static_cast<UINT>(lParam);
    }
    case LVM_GETITEMTEXTA: {
      auto* item = reinterpret_cast<LVITEMA*>(lParam);
      // The item index comes in wParam; iItem in the structure is not read here.
      int index = static_cast<int>(wParam);
      if (item == nullptr || !ValidItem(state, index) || item->iSubItem < 0) return 0;
      return CopyTextOut(SubText(state.items[static_cast<size_t>(index)], item->iSubItem), item->pszText,
                         item->cchTextMax);
    }
    case LVM_SETITEMTEXTA: {
      auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      int index = static_cast<int>(wParam);
      if (item == nullptr || !ValidItem(state, index) || item->iSubItem < 0) return FALSE;
      SetSubText(state.items[static_cast<size_t>(index)], item->iSubItem, item->pszText);
      InvalidateRect(window, nullptr, FALSE);
      return TRUE;
    }
    case LVM_SETITEMCOUNT:
      // This only sets memory aside and adds no items, so LVM_GETITEMCOUNT is unchanged. A count
      // of 1000000 reserves room for 65536.
      state.items.reserve(std::min<size_t>(wParam, kMostReservedItems));
      return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      // The mask travels in wParam and the new bits in lParam.
      return SetListExStyle(window, state, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state.exStyle;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
