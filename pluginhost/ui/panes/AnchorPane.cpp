/*
 * Keeps one packed anchor value and mirrors it in nine buttons. Clicks and callers both go through
 * SetValue, but only a click notifies. The icons are loaded on WM_INITDIALOG, and Create then
 * presses the button of the value held.
 */
#include "pluginhost/ui/panes/AnchorPane.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

constexpr int kButtons = 9;
// The icon of each button in grid order: the icons run from the bottom row up.
constexpr WORD kIcons[kButtons] = {416, 417, 418, 413, 414, 415, 410, 411, 412};

// 0x102 is row 1, column 2 and gives button 1 * 3 + 2 = 5. The row takes all bits above the low
// byte, so 0x10000 is row 256 and gives -1.
int ButtonOf(uint32_t value) {
  const uint32_t column = value & 0xFF;
  const uint32_t row = value >> 8;
  return column <= 2 && row <= 2 ? static_cast<int>(row * 3 + column) : -1;
}

// The reverse for buttons 0 to 8: 5 gives 0x102.
uint32_t ValueOf(int button) { return static_cast<uint32_t>(button / 3) << 8 | static_cast<uint32_t>(button % 3); }

}  // namespace

Status AnchorPane::Create(HWND parent, UINT placeholderId) {
  const Status status = CreateInPlace(kTemplateId, parent, placeholderId);
  // A value set before the window existed was merely stored, so it is shown now.
  if (status == 0) SetValue(m_value);
  return status;
}

void AnchorPane::SetValue(uint32_t value) {
  m_value = value;
  const int checked = ButtonOf(value);
  if (checked < 0 || !GetHandle()) return;
  // The chosen position's button stays pressed in.
  for (int i = 0; i < kButtons; ++i) SendMessageA(Item(kFirstButtonId + i), BM_SETSTATE, i == checked, 0);
}

BOOL AnchorPane::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM, INT_PTR* result) {
  if (message == WM_INITDIALOG) {
    for (int i = 0; i < kButtons; ++i) {
      // Shared icons belong to the module; the buttons only show them.
      const HANDLE icon = LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(kIcons[i]), IMAGE_ICON, 0, 0,
                                     LR_SHARED);
      SendMessageA(Item(kFirstButtonId + i), BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(icon.raw()));
    }
    m_updating = 0;
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int button = LOWORD(wParam) - kFirstButtonId;
    // Clicks on other controls stay unhandled.
    if (button < 0 || button >= kButtons) return FALSE;
    SetValue(ValueOf(button));
    NotifyChange();
    return TRUE;
  }
  return FALSE;
}
