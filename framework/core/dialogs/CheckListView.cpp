/*
 * Hosts a check-box list view in a window of its own and keeps a copy of the items in step with
 * it. CreateInPlace comes first, because filling needs the list that OnCreate makes. List row k
 * stands for item k, so the rows must stay in insertion order. A check set by code goes to the
 * control alone and comes back as LVN_ITEMCHANGED, where WindowProc updates the item and tells the
 * parent; m_refilling cuts that path during a refill.
 */
#include "framework/core/dialogs/CheckListView.h"

#include "platform/commctrl_views.h"
#include "platform/dialogs.h"
#include "platform/notify.h"

namespace {
constexpr UINT kUnchecked = 1;
constexpr UINT kChecked = 2;
constexpr UINT kHostNotice = static_cast<UINT>(-1);

// The mask limits the change to the state image, so selection and focus stay. The macro shifts the
// index to bits 12 to 15: checked gives 2 << 12, or 0x2000.
void SetCheckImage(HWND list, int index, bool checked) {
  LVITEMA item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? kChecked : kUnchecked);
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}
}  // namespace

Status CheckListView::CreateInPlace(HWND dialog, UINT controlId, DWORD listStyle, DWORD listExStyle) {
  // Stored before Create, because OnCreate reads both styles while the host is being made.
  m_listStyle = listStyle;
  m_listExStyle = listExStyle;
  HWND control = GetDlgItem(dialog, static_cast<int>(controlId));
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND{}, dialog, reinterpret_cast<POINT*>(&rect), 2);
  Status status = Create("Pavix.NoRedrawVH", "", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, WS_EX_CONTROLPARENT,
                         rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog, nullptr, 0);
  if (status != 0) return status;
  // The old control must still exist here: the host is inserted right after it in Z order, which
  // is also the dialog's tab order. Only then can it be destroyed and its id taken over.
  SetWindowPos(GetHandle(), control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_SHOWWINDOW);
  DestroyWindow(control);
  SetWindowLongPtrA(GetHandle(), GWLP_ID, static_cast<LONG_PTR>(controlId));
  return 0;
}

LRESULT CheckListView::OnCreate(HWND window, CREATESTRUCTA* create) {
  m_list = CreateWindowExA(m_listExStyle, "SysListView32", "", m_listStyle, 0, 0, create->cx, create->cy, window,
                           HMENU{kListId}, create->hInstance, nullptr);
  // Answering -1 to WM_CREATE makes the creation of the host fail.
  if (!m_list) return -1;
  SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  return 0;
}

// Without a list the copy is still kept, but the answer is kStatusFailed.
Status CheckListView::SetItems(const std::vector<CheckListItem>& items) {
  m_items = items;
  return Refill();
}

Status CheckListView::Refill() {
  if (!m_list) return kStatusFailed;
  m_refilling = 1;
  SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageA(m_list, LVM_SETITEMCOUNT, m_items.size(), 0);
  if (m_columns == 0) {
    RECT client{};
    GetClientRect(GetHandle(), &client);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPSTR>(m_columnTitle.c_str());
    // Leaves room for a vertical scroll bar, so that its appearance does not force a horizontal
    // one.
    column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
    if (SendMessageA(m_list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)) >= 0) m_columns = 1;
  }
  for (size_t k = 0; k < m_items.size(); ++k) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(k);
    item.pszText = m_items[k].text;
    item.lParam = static_cast<LPARAM>(k);
    SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Checks are set after the inserts, since the mask of an insert carries no state.
  for (size_t k = 0; k < m_items.size(); ++k) SetCheckImage(m_list, static_cast<int>(k), m_items[k].checked != 0);
  m_refilling = 0;
  return 0;
}

void CheckListView::SetAllChecked(bool checked) {
  for (size_t k = 0; k < m_items.size(); ++k) SetChecked(static_cast<int>(k), checked);
}

// Does not touch m_items; the item follows through the LVN_ITEMCHANGED that the control sends when
// the image changes.
void CheckListView::SetChecked(int index, bool checked) {
  if (m_list) SetCheckImage(m_list, index, checked);
}

int CheckListView::GetFocusedItem() const {
  if (!m_list) return -1;
  return static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void CheckListView::SelectItem(int index) {
  if (!m_list || index < 0 || index >= static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0))) return;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

LRESULT CheckListView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_list) MoveWindow(m_list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NOTIFY: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
      // LVIF_STATE also covers selection and focus, so the parent hears of those changes too.
      if (m_refilling != 0 || change->hdr.code != LVN_ITEMCHANGED || change->hdr.hwndFrom != m_list ||
          (change->uChanged & LVIF_STATE) == 0)
        break;
      if (change->iItem >= 0 && static_cast<size_t>(change->iItem) < m_items.size())
        m_items[static_cast<size_t>(change->iItem)].checked =
            (change->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(kChecked) ? 1 : 0;
      NMHDR notice{window, static_cast<UINT_PTR>(GetWindowLongPtrA(window, GWLP_ID)), kHostNotice};
      SendMessageA(GetParent(window), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
