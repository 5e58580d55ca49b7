/*
 * Runs the common life of a page: fill the controls, set their enabling, then pass clicks and
 * notices to the page's OnControl. The m_initialising flag ties these together, holding back
 * OnControl while Fill is still creating and setting controls. OptionList links check items to
 * preference fields by pointer, reading them in Create and writing them in Store.
 */
#include "app/dialogs/preferences/PreferencePage.h"

#include <cstring>

#include "platform/commctrl_views.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "platform/window.h"

BOOL PreferencePage::OnInitPage() {
  m_initialising = true;
  Fill();
  // Comes after Fill because an override such as PPZoom's reads the check states Fill has set.
  UpdateEnabling();
  m_initialising = false;
  return TRUE;
}

void PreferencePage::OnControl(int) { UpdateEnabling(); }

INT_PTR PreferencePage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // Enter and Escape inside a page end the sheet.
    SendMessageA(GetParent(window), WM_COMMAND, LOWORD(wParam), 0);
    return TRUE;
  }
  if (!m_initialising && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    OnControl(LOWORD(wParam));
    return TRUE;
  }
  if (!m_initialising && message == WM_NOTIFY) {
    // Unlike a click, a notice still goes on to PropPage, which needs the sheet's own notices.
    OnControl(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom));
  }
  return PropPage::DialogProc(window, message, wParam, lParam);
}

void PreferencePage::SetCheck(int id, bool checked) {
  CheckDlgButton(GetHandle(), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// A third, indeterminate state counts as not checked.
bool PreferencePage::IsChecked(int id) const { return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED; }

void PreferencePage::Enable(int id, bool enabled) { EnableWindow(GetDlgItem(GetHandle(), id), enabled ? TRUE : FALSE); }

Status OptionList::Create(HWND page, UINT controlId, std::vector<Option> options) {
  m_options = std::move(options);
  const Status status =
      m_view.CreateInPlace(page, controlId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0);
  if (status != 0) return status;
  std::vector<CheckListItem> items(m_options.size());
  for (size_t i = 0; i < m_options.size(); ++i) {
    std::strncpy(items[i].text, m_options[i].text, sizeof items[i].text - 1);
    // The item carries its option's index, which Store uses to find the field again. The fields
    // must outlive the list.
    items[i].data = static_cast<uint32_t>(i);
    items[i].checked = *m_options[i].field != 0 ? 1 : 0;
  }
  return m_view.SetItems(items);
}

void OptionList::Store() const {
  // Before the list was made the fields keep their values.
  for (const CheckListItem& item : m_view.Items()) *m_options[item.data].field = item.checked != 0 ? 1 : 0;
}
