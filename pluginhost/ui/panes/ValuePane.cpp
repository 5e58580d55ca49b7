/*
 * Makes a child dialog where a placeholder stood and gives its messages a fixed route: the layout,
 * then the derived pane's OnPaneMessage, then the shared handling of enabling and cancelling, then
 * Dialog. What the pane handles goes no further. The free functions at the end work on combo boxes
 * by item data and pass a cancel up.
 */
#include "pluginhost/ui/panes/ValuePane.h"

#include "framework/controls/fields/ParentNotify.h"
#include "framework/controls/fields/Placeholder.h"
#include "platform/listcontrols.h"
#include "platform/dialogs.h"

Status ValuePane::CreateInPlace(UINT templateId, HWND parent, UINT placeholderId, DWORD extraStyle) {
  RECT rect{};
  // The parent's unnumbered children (a frame's MDI client among them) are
  // never taken for a placeholder and destroyed.
  const HWND placeholder = placeholderId != 0 ? FindPlaceholder(parent, placeholderId, &rect) : HWND();
  if (!placeholder) rect = RECT{};
  // Set before the window is made, because WM_INITDIALOG arrives during creation and DialogProc
  // hands this id to the layout.
  m_templateId = templateId;
  if (CreateModeless(templateId, parent, placeholderId) != 0 || !GetHandle()) {
    return kStatusFailed;
  }
  const HWND pane = GetHandle();
  if (extraStyle) {
    SetWindowLongPtrA(pane, GWL_STYLE, GetWindowLongPtrA(pane, GWL_STYLE) | static_cast<LONG_PTR>(extraStyle));
  }
  // The pane is placed just behind the placeholder, so the placeholder must live until after
  // SetWindowPos; without one the Z order stays as it is.
  const UINT flags = placeholder ? SWP_SHOWWINDOW : SWP_SHOWWINDOW | SWP_NOZORDER;
  SetWindowPos(pane, placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  if (placeholder) DestroyWindow(placeholder);
  SetWindowLongPtrA(pane, GWL_ID, static_cast<LONG_PTR>(placeholderId));
  return 0;
}

INT_PTR ValuePane::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  // The layout sees every message first, its own being the resizes.
  LRESULT laidOut = 0;
  m_paneLayout.OnMessage(window, message, wParam, lParam, &laidOut, m_templateId);
  if (OnPaneMessage(window, message, wParam, lParam, &result)) {
    // The rows are added once the pane's own handler has run, since it may create the controls
    // they name.
    if (message == WM_INITDIALOG) {
      m_paneLayout.AddItems(m_layoutRows.data(), static_cast<int>(m_layoutRows.size()));
    }
    return result;
  }
  if (message == WM_ENABLE) {
    // Disabling a window leaves its children looking enabled, so the state is passed on to them.
    EnableControls(static_cast<BOOL>(wParam));
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ForwardCancelToParent(window);
    return TRUE;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

void ValuePane::EnableControls(BOOL enable) {
  for (HWND child = GetWindow(GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    EnableWindow(child, enable);
  }
}

void ValuePane::NotifyChange(UINT code) {
  if (GetHandle()) NotifyParentOf(GetHandle(), code);
}

HWND ValuePane::Item(int controlId) const { return GetDlgItem(GetHandle(), controlId); }

void ForwardCancelToParent(HWND window) { SendMessageA(GetParent(window), WM_COMMAND, IDCANCEL, 0); }

LRESULT ComboSelectedData(HWND combo) {
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? CB_ERR : SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

int SelectComboItemByData(HWND combo, LPARAM value) {
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
      // CB_SETCURSEL sends no CBN_SELCHANGE, so this is not taken for a user's choice.
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return static_cast<int>(i);
    }
  }
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  return -1;
}
