/*
 * Turns what is typed or stepped in the zoom field into a percentage and moves the keyboard focus
 * out of the field. ApplyText reads the edit window, passes the number through StepZoomFieldValue
 * and tells the parent. OnEditMessage takes Tab, Enter and Esc for itself and leaves other keys to
 * NumEdit.
 */
#include "views/strip/ZoomEdit.h"

#include "framework/controls/fields/ParentNotify.h"
#include "framework/controls/format/FormatNumber.h"
#include "views/strip/ZoomFieldValue.h"

namespace {

constexpr UINT kChanged = static_cast<UINT>(-1);
// Tab, Enter and Esc reach the field instead of the dialog.
constexpr LRESULT kWantsKeys = 0x8f;
constexpr double kDefaultPercent = 100.0;
constexpr double kSmallStep = 5.0;
constexpr double kLargeStep = 100.0;

bool IsFocusKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE; }
bool IsFocusChar(WPARAM character) { return character == '\t' || character == '\r' || character == 0x1b; }

}  // namespace

ZoomEdit::ZoomEdit()
    : NumEdit(kZoomFieldMin, kZoomFieldMax, kDefaultPercent, kNumberFormat, 1, kSmallStep, kLargeStep, 0) {}

// The current value is loaded before parsing, so it is the starting point for ParseNumber. With
// steps 0 the typed number itself is kept, within the field's range.
void ZoomEdit::ApplyText(int steps) {
  char text[256] = {};
  GetWindowTextA(GetEditWindow(), text, sizeof text);
  double value = GetValue();
  ParseNumber(text, &value, kNumberFormat);
  SetValue(StepZoomFieldValue(value, steps), FALSE);
  NotifyParentOf(GetHandle(), kChanged);
}

BOOL ZoomEdit::OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETDLGCODE:
      *result = kWantsKeys;
      return TRUE;
    case WM_KEYDOWN:
      if (!IsFocusKey(wParam)) break;
      // Ctrl+Tab is left to NumEdit, here and on key up.
      if (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) break;
      if (wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0) {
        if (m_reel) SetFocus(m_reel);
      } else {
        SetFocus(m_documentWindow);
      }
      *result = 0;
      return TRUE;
    case WM_KEYUP:
      if (!IsFocusKey(wParam) || (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)) break;
      *result = 0;
      return TRUE;
    // The character that follows a handled key down is swallowed too, so NumEdit does not see it.
    case WM_CHAR:
      if (!IsFocusChar(wParam)) break;
      *result = 0;
      return TRUE;
    default:
      break;
  }
  return NumEdit::OnEditMessage(window, message, wParam, lParam, result);
}
