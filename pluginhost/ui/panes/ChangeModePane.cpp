/*
 * Offers four ways of change in a list box and keeps the chosen list index in m_selection. The
 * texts are loaded on WM_INITDIALOG, so the items exist when Create selects the stored index.
 */
#include "pluginhost/ui/panes/ChangeModePane.h"

#include "framework/core/base/String.h"
#include "platform/listcontrols.h"

namespace {

// The order fixes the meaning of a selection: index 0 is the first text.
constexpr UINT kModeTexts[] = {5251, 5252, 5253, 5254};

}  // namespace

Status ChangeModePane::Create(HWND parent, UINT placeholderId) {
  const Status status = CreateInPlace(kTemplateId, parent, placeholderId);
  if (status == 0) SetSelection(m_selection);
  return status;
}

void ChangeModePane::SetSelection(int32_t selection) {
  m_selection = selection;
  // LB_SETCURSEL sends no LBN_SELCHANGE, so setting the selection from code does not notify; -1
  // clears it.
  SendMessageA(Item(kListId), LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

BOOL ChangeModePane::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM, INT_PTR* result) {
  if (message == WM_INITDIALOG) {
    for (UINT id : kModeTexts) {
      String text;
      text.LoadString(id);
      SendMessageA(Item(kListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    m_updating = 0;
    *result = TRUE;
    return TRUE;
  }
  // Only a new selection is an edit; focus notices of the list are not.
  if (message == WM_COMMAND && LOWORD(wParam) == kListId) {
    if (HIWORD(wParam) == LBN_SELCHANGE && !m_updating) {
      m_selection = static_cast<int32_t>(SendMessageA(Item(kListId), LB_GETCURSEL, 0, 0));
      NotifyChange();
    }
    return TRUE;
  }
  return FALSE;
}
