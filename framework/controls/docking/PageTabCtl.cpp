/*
 * Wraps a Win32 tab control whose items each carry, in their lParam, a heap record with the tab's
 * text and its page. The control is the only place that holds these records, so InsertPage
 * allocates them and RemovePage and FreeRecords free them while the items still exist. In menu
 * mode no tab is selected and m_remembered stands in for the selection; SetMode moves the index
 * between the two. A press on a tab starts a drag and then activates the page.
 */
#include "framework/controls/docking/PageTabCtl.h"

#include "framework/controls/docking/PDockWin.h"
#include "platform/commctrl_views.h"
#include "platform/messages.h"

namespace {

constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW;

}  // namespace

PageTabCtl::~PageTabCtl() { FreeRecords(); }

// The records can be reached only through the window's items, so they are freed before the handle
// is let go.
void PageTabCtl::OnDestroy() {
  FreeRecords();
  Detach();
}

Status PageTabCtl::Create(HWND parent, DWORD style) {
  return SubclassWindow::Create(WC_TABCONTROLA, "", style, 0, 0, 0, 0, 0, parent, nullptr, 0);
}

void PageTabCtl::SetImageList(HIMAGELIST images) {
  SendMessageA(GetHandle(), TCM_SETIMAGELIST, 0, static_cast<LPARAM>(images.value));
}

PageTabCtl::TabRecord* PageTabCtl::RecordAt(int index) const {
  if (!GetHandle() || index < 0 || index >= GetCount()) return nullptr;
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  if (!SendMessageA(GetHandle(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) {
    return nullptr;
  }
  return reinterpret_cast<TabRecord*>(item.lParam);
}

void PageTabCtl::FreeRecords() {
  for (int i = 0; i < GetCount(); ++i) {
    TabRecord* record = RecordAt(i);
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    // The item's pointer is cleared before the delete, so a later pass, such as the destructor's,
    // finds null.
    SendMessageA(GetHandle(), TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    delete record;
  }
}

void PageTabCtl::InsertPage(PDockWin* page, const String& text, int image, int position) {
  const int count = GetCount();
  if (position < 0 || position > count) position = count;
  auto* record = new TabRecord{text, page};
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM | (image != -1 ? TCIF_IMAGE : 0);
  item.pszText = const_cast<char*>(text.c_str());
  item.iImage = image;
  item.lParam = reinterpret_cast<LPARAM>(record);
  // The control returns -1 when it takes no item; the record then has no owner and is freed here.
  if (SendMessageA(GetHandle(), TCM_INSERTITEMA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item)) < 0) {
    delete record;
    return;
  }
  if (IsMenuMode()) {
    SendMessageA(GetHandle(), TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(GetHandle(), TCM_SETCURFOCUS, static_cast<WPARAM>(-1), 0);
  }
}

Status PageTabCtl::RemovePage(PDockWin* page, BOOL selectNeighbour) {
  const int index = FindPage(page);
  if (index < 0) return kStatusFailed;
  delete RecordAt(index);
  SendMessageA(GetHandle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  const int count = GetCount();
  // The tab that moves into the gap is selected, or the last one. Removing 0 of three tabs selects
  // 0; removing 2 leaves two tabs and selects 1.
  if (selectNeighbour && count > 0) Select(index < count - 1 ? index : count - 1);
  if (m_remembered >= count) m_remembered = count > 1 ? count - 1 : 0;
  return 0;
}

PDockWin* PageTabCtl::GetPage(int index) const {
  const TabRecord* record = RecordAt(index);
  return record ? record->page : nullptr;
}

int PageTabCtl::FindPage(const PDockWin* page) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetPage(i) == page) return i;
  }
  return -1;
}

int PageTabCtl::GetCount() const {
  return GetHandle() ? static_cast<int>(SendMessageA(GetHandle(), TCM_GETITEMCOUNT, 0, 0)) : 0;
}

int PageTabCtl::GetCurSel() const {
  if (IsMenuMode()) return m_remembered;
  return static_cast<int>(SendMessageA(GetHandle(), TCM_GETCURSEL, 0, 0));
}

int PageTabCtl::GetTabSpacing() const {
  // The gap is measured between the first two tabs, so fewer than two give 0. A first tab ending
  // at 80 and a second starting at 83 give 3.
  if (GetCount() < 2) return 0;
  RECT first{};
  RECT second{};
  SendMessageA(GetHandle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(GetHandle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  return second.left - first.right;
}

String PageTabCtl::GetText(int index) const {
  const TabRecord* record = RecordAt(index);
  return record ? record->text : String();
}

void PageTabCtl::SetText(int index, const String& text, BOOL keep) {
  TabRecord* record = RecordAt(index);
  if (!record) return;
  // Without keep only the shown label changes, and GetText goes on returning the record's text.
  if (keep) record->text = text;
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(GetHandle(), TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void PageTabCtl::Select(int index) {
  const HWND tabs = GetHandle();
  if (IsMenuMode()) {
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(-1), 0);
    return;
  }
  const int count = GetCount();
  if (count == 0) {
    SendMessageA(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(-1), 0);
    return;
  }
  // A single tab is selected whatever index was asked for, even -1.
  if (count == 1) index = 0;
  PDockWin* page = GetPage(index);
  if (!page) return;
  SetWindowPos(page->GetHandle(), HWND(), 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  // Unlike TCM_SETCURSEL, this message makes the control notify its parent of the change. It moves
  // the selection only without TCS_BUTTONS, so the button styles must be off by now.
  SendMessageA(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
  RedrawWindow(page->GetHandle(), nullptr, HRGN(), kRedrawNow);
  page->Activate();
}

void PageTabCtl::SelectNext(BOOL wrap) {
  const int count = GetCount();
  if (IsMenuMode() || count == 0) return;
  // With three tabs and 2 selected, next is 3: wrap goes to 0, otherwise the selection stays.
  const int next = GetCurSel() + 1;
  if (next < count) {
    Select(next);
  } else if (wrap) {
    Select(0);
  }
}

void PageTabCtl::SelectPrevious(BOOL wrap) {
  const int count = GetCount();
  if (IsMenuMode() || count == 0) return;
  const int previous = GetCurSel() - 1;
  if (previous >= 0) {
    Select(previous);
  } else if (wrap) {
    Select(count - 1);
  }
}

void PageTabCtl::SetMode(uint32_t flags) {
  const bool entering = (flags & kMenuMode) && !IsMenuMode();
  const bool leaving = !(flags & kMenuMode) && IsMenuMode();
  if (entering) {
    const int selected = static_cast<int>(SendMessageA(GetHandle(), TCM_GETCURSEL, 0, 0));
    m_remembered = selected >= 0 ? selected : 0;
  }
  // Select asks IsMenuMode, so the mode has to change first: on entry Select then clears the
  // selection, on leaving it shows the remembered page. The old selection was read above, before
  // it is cleared.
  m_mode = flags;
  if (entering) Select(-1);
  if (leaving) Select(m_remembered);
}

void PageTabCtl::DeleteAll() {
  // Must come before the items are deleted, or the records could no longer be found.
  FreeRecords();
  SendMessageA(GetHandle(), TCM_DELETEALLITEMS, 0, 0);
  SendMessageA(GetHandle(), TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
  m_remembered = 0;
}

LRESULT PageTabCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK && IsMenuMode()) return 0;
  if (message != WM_LBUTTONDOWN || IsMenuMode()) return SubclassProc(window, message, wParam, lParam);
  TCHITTESTINFO hit{};
  hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int index = static_cast<int>(SendMessageA(window, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A press beside the tabs hits index -1, which gives no page and goes to the control unchanged.
  PDockWin* page = GetPage(index);
  if (!page) return SubclassProc(window, message, wParam, lParam);
  // The only tab stands for the whole holder.
  PDockWin* dragged = GetCount() <= 1 ? PDockWin::FromWindow(GetParent(GetParent(window))) : page;
  if (dragged) {
    POINT point = hit.pt;
    // BeginDrag expects client coordinates of the window being dragged, while the hit is in those
    // of the tab control.
    MapWindowPoints(window, dragged->GetHandle(), &point, 1);
    dragged->BeginDrag(point, static_cast<uint32_t>(wParam), TRUE);
  }
  // The control sees the press only after the drag has been set up, and the page is activated
  // last, once the control has dealt with the click.
  const LRESULT result = SubclassProc(window, message, wParam, lParam);
  page->Activate();
  return result;
}
