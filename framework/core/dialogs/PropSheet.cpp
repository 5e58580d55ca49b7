/*
 * Runs a tabbed dialog in which each page is a modeless dialog of its own and the tab control
 * picks the one that shows. Pages must be added before the sheet opens, because WM_INITDIALOG is
 * where their windows and tabs are made and the start page is selected. Tab clicks and MsgNextPage
 * both end in SelectPage, which places all the pages and shows one. OK applies the pages before
 * the modal loop ends; Cancel ends it without applying.
 */
#include "framework/core/dialogs/PropSheet.h"

#include "platform/commctrl_views.h"
#include "platform/notify.h"

namespace {

constexpr int kTitleLength = 260;

}  // namespace

INT_PTR PropPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnInitPage();
    return 1;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

Status PropPage::CreateInSheet(PropSheet* sheet) {
  m_sheet = sheet;
  const Status status = CreateModelessFor(m_pageTemplateId, sheet, 0);
  if (status) {
    return status;
  }
  char title[kTitleLength + 1] = {};
  GetWindowTextA(GetHandle(), title, kTitleLength);
  m_title = title;
  const HWND window = GetHandle();
  SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) & ~LONG_PTR(WS_CAPTION | DS_MODALFRAME));
  SetWindowLongPtrA(window, GWL_EXSTYLE,
                    GetWindowLongPtrA(window, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
  // Above the tab control it lies on, or the tabs would take its clicks.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

PropSheet::PropSheet(bool ownsPages) { m_pages.SetOwning(ownsPages); }

INT_PTR PropSheet::DoModalAt(UINT templateId, HWND owner, int startPage) {
  // Stored first, because WM_INITDIALOG arrives while DoModal is still running and selects this
  // page.
  m_startPage = startPage;
  return DoModal(templateId, owner);
}

Status PropSheet::AddPage(PropPage* page, int index) {
  if (index == -1) {
    index = m_pages.GetCount();
  }
  return m_pages.InsertAt(page, index);
}

Status PropSheet::SelectPage(int index, bool updateTab) {
  if (index < 0 || index >= m_pages.GetCount()) {
    return kStatusBadArgument;
  }
  const HWND sheet = GetHandle();
  // After a click the control has already moved its own selection, so only the other callers need
  // to set it. TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not call back into SelectPage.
  if (updateTab) {
    SendMessageA(m_tabControl, TCM_SETCURSEL, index, 0);
  }
  RECT area{};
  GetClientRect(m_tabControl, &area);
  MapWindowPoints(m_tabControl, sheet, reinterpret_cast<POINT*>(&area), 2);
  // With FALSE the message shrinks the tab control's window rectangle to the area below the tabs.
  // The rectangle is in sheet coordinates by now, which is what the pages are placed in.
  SendMessageA(m_tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const HWND beforeTab = GetWindow(m_tabControl, GW_HWNDPREV);
  // A null insert-after handle would mean HWND_TOP, so with no window above the tab control the
  // z-order is left as it is.
  const UINT zOrder = beforeTab ? 0 : SWP_NOZORDER;
  HDWP batch = BeginDeferWindowPos(m_pages.GetCount());
  HWND after = beforeTab;
  for (int i = 0; i < m_pages.GetCount(); ++i) {
    const HWND page = m_pages.GetAt(i)->GetHandle();
    const UINT show = i == index ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    batch = DeferWindowPos(batch, page, after, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           show | zOrder | SWP_NOACTIVATE);
    after = page;
  }
  EndDeferWindowPos(batch);
  m_currentPage = index;
  SetFocus(m_pages.GetAt(index)->GetHandle());
  return 0;
}

void PropSheet::ApplyAll() {
  // The loss of focus reaches the edited control before the first OnApply runs, so a page that
  // stores its value at that moment is up to date.
  SetFocus(GetDlgItem(GetHandle(), IDOK));
  for (int i = 0; i < m_pages.GetCount(); ++i) {
    m_pages.GetAt(i)->OnApply();
  }
}

void PropSheet::DestroyPages() {
  for (int i = 0; i < m_pages.GetCount(); ++i) {
    m_pages.GetAt(i)->Destroy();
  }
}

BOOL PropSheet::OnInitDialog(HWND window) {
  m_tabControl = GetDlgItem(window, kTabControlId);
  if (!m_tabControl) {
    EndModal(window, IDCANCEL);
    return FALSE;
  }
  for (int i = 0; i < m_pages.GetCount(); ++i) {
    PropPage* page = m_pages.GetAt(i);
    // Comes before the tab is inserted, because creating the page reads the caption that becomes
    // the tab text.
    page->CreateInSheet(this);
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(page->GetTitle().c_str());
    item.lParam = reinterpret_cast<LPARAM>(page);
    // Tab i stands for page i, which lets the control's current selection be passed straight to
    // SelectPage.
    SendMessageA(m_tabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  SelectPage(m_startPage, true);
  return TRUE;
}

void PropSheet::StepPage(bool forward) {
  const int count = m_pages.GetCount();
  if (count == 0) {
    return;
  }
  const int current = static_cast<int>(SendMessageA(m_tabControl, TCM_GETCURSEL, 0, 0));
  // Adding the count keeps a backward step from going negative: with 3 pages, back from 0 gives (0
  // + 3 - 1) % 3 = 2, and forward from 2 gives 6 % 3 = 0.
  SelectPage((current + count + (forward ? 1 : -1)) % count, true);
}

INT_PTR PropSheet::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(window);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        ApplyAll();
        EndModal(window, IDOK);
        return 1;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndModal(window, IDCANCEL);
        return 1;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != UINT_PTR(kTabControlId)) {
        break;
      }
      if (header->code == TCN_SELCHANGE) {
        SelectPage(static_cast<int>(SendMessageA(m_tabControl, TCM_GETCURSEL, 0, 0)), false);
      }
      return 1;
    }
    case MsgNextPage:
      if (m_tabControl) {
        StepPage(lParam != 0);
      }
      return 1;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
