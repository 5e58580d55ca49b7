/*
 * Keeps a stored number and three radio buttons in step. SetValue stores and checks without a
 * notice, while a click stores, checks and then notifies the parent. A value set before the window
 * exists waits in m_value until WM_INITDIALOG checks its button.
 */
#include "pluginhost/ui/panes/FramesToModifyPane.h"

#include "platform/dialogs.h"

namespace {

constexpr uint32_t kChoices = 3;

}  // namespace

void ThreeChoicePane::SetValue(uint32_t value) {
  m_value = value;
  CheckValue();
}

void ThreeChoicePane::CheckValue() {
  // A value of 3 or more stays in m_value but leaves the buttons as they were.
  if (!GetHandle() || m_value >= kChoices) return;
  for (uint32_t i = 0; i < kChoices; ++i) {
    CheckDlgButton(GetHandle(), m_ids.firstButtonId + static_cast<int>(i), i == m_value ? BST_CHECKED : BST_UNCHECKED);
  }
}

void ThreeChoicePane::EnableChoice(uint32_t value, BOOL enable) {
  if (value < kChoices) EnableWindow(Item(m_ids.firstButtonId + static_cast<int>(value)), enable);
}

void ThreeChoicePane::SetLabel(const char* text) { SetDlgItemTextA(GetHandle(), m_ids.groupId, text); }

BOOL ThreeChoicePane::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM, INT_PTR* result) {
  if (message == WM_INITDIALOG) {
    CheckValue();
    m_updating = 0;
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int offset = LOWORD(wParam) - m_ids.firstButtonId;
    if (offset < 0 || offset >= static_cast<int>(kChoices)) return FALSE;
    // Clicking the stored choice again is handled without a notice.
    if (static_cast<uint32_t>(offset) != m_value) {
      m_value = static_cast<uint32_t>(offset);
      CheckValue();
      NotifyChange();
    }
    return TRUE;
  }
  return FALSE;
}
