/*
 * Switches a dialog between two heights and shows or hides its detail controls to match.
 * WM_INITDIALOG must arrive while the dialog still has its full size, because both sizes are
 * measured then; later clicks on the toggle button flip m_expanded and apply the matching size.
 */
#include "framework/core/dialogs/DetailsToggle.h"

#include <cstring>

#include "framework/core/base/String.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {
constexpr UINT kMoreInfoText = 28318;
constexpr UINT kHideInfoText = 28319;
constexpr int kTextLength = 256;
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
}  // namespace

DetailsToggle::DetailsToggle(uint32_t toggleButtonId) : m_toggleButtonId(toggleButtonId) {
  m_controls.reserve(16);
}

Status DetailsToggle::AddControls(const DetailControl* controls, int count) {
  for (int i = 0; i < count; ++i) m_controls.push_back(controls[i]);
  return 0;
}

LRESULT DetailsToggle::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    OnInitDialog(dialog);
  } else if (message == WM_COMMAND && LOWORD(wParam) == m_toggleButtonId) {
    SetExpanded(m_expanded == 0, false);
  }
  return 0;
}

void DetailsToggle::OnInitDialog(HWND dialog) {
  m_dialog = dialog;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  m_fullSize = SIZE{frame.right - frame.left, frame.bottom - frame.top};
  RECT button{};
  GetWindowRect(GetDlgItem(dialog, static_cast<int>(m_toggleButtonId)), &button);
  // Both values are screen coordinates: a button bottom of 300 in a dialog whose top is 100 gives
  // 300 + 14 - 100 = 214.
  m_shortSize = SIZE{m_fullSize.cx, button.bottom + kMargin - frame.top};
  UpdateButtonText();
}

void DetailsToggle::SetExpanded(bool expanded, bool force) {
  if ((m_expanded != 0) == expanded && !force) return;
  m_expanded = expanded ? 1 : 0;
  const SIZE& size = expanded ? m_fullSize : m_shortSize;
  SetWindowPos(m_dialog, HWND{}, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  HDWP batch = BeginDeferWindowPos(static_cast<int>(m_controls.size()));
  for (const DetailControl& control : m_controls) {
    // Showing adds nothing but the control's own flags, so a row without SWP_SHOWWINDOW stays
    // hidden when the dialog grows.
    UINT flags = kKeepPlace | (expanded ? control.showFlags : SWP_HIDEWINDOW);
    HWND window = GetDlgItem(m_dialog, static_cast<int>(control.controlId));
    // DeferWindowPos answers null on failure and the batch is then lost, so the remaining controls
    // and EndDeferWindowPos are skipped.
    if (batch && window) batch = DeferWindowPos(batch, window, HWND{}, 0, 0, 0, 0, flags);
  }
  if (batch) EndDeferWindowPos(batch);
  UpdateButtonText();
}

void DetailsToggle::UpdateButtonText() {
  HWND button = GetDlgItem(m_dialog, static_cast<int>(m_toggleButtonId));
  String text;
  text.LoadString(m_expanded != 0 ? kHideInfoText : kMoreInfoText);
  char current[kTextLength] = {};
  GetWindowTextA(button, current, kTextLength);
  // Setting the text only when it differs spares the button a needless repaint.
  if (std::strcmp(current, text) != 0) SetWindowTextA(button, text);
}
