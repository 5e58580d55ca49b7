// Keyboard navigation of dialogs: tab stops, groups, and the keys a dialog
// answers for its controls.
#include <algorithm>
#include <vector>

#include "dialogs/DialogState.h"
#include "window/Mnemonic.h"

namespace platform {
namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)); }

bool Reachable(HWND control) { return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

bool IsControlParent(HWND window) {
  return (static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0;
}

// The controls in tab order: children in z-order, with the children of a
// WS_EX_CONTROLPARENT container in its place instead of the container.
void Flatten(HWND parent, std::vector<HWND>* out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsControlParent(child)) {
      if (Reachable(child)) Flatten(child, out);
    } else {
      out->push_back(child);
    }
  }
}

// The control's place in the list; a window inside a control (an edit in a
// combo box) stands for the control.
std::vector<HWND>::const_iterator Find(const std::vector<HWND>& controls, HWND control) {
  for (HWND at = control; at; at = GetParent(at)) {
    auto found = std::find(controls.begin(), controls.end(), at);
    if (found != controls.end()) return found;
  }
  return controls.end();
}

// The next (or previous) entry from start that passes, going round; the
// start itself when none does.
template <typename Passes>
HWND Step(const std::vector<HWND>& controls, size_t begin, size_t end, size_t start, bool previous, Passes passes) {
  size_t count = end - begin;
  for (size_t step = 1; step <= count; ++step) {
    size_t offset = (start - begin + (previous ? count - step : step)) % count;
    HWND candidate = controls[begin + offset];
    if (passes(candidate)) return candidate;
  }
  return controls[start];
}

UINT DialogCode(HWND control, MSG* msg) {
  return control ? static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                                  reinterpret_cast<LPARAM>(msg)))
                 : 0;
}

void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               static_cast<LPARAM>(button.value));
}

// Enter presses the focused push button, else the default one.
void PressDefault(HWND dialog, HWND focus) {
  if (focus && IsChild(dialog, focus) && (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    Press(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  Press(dialog, HIWORD(static_cast<DWORD_PTR>(answer)) == DC_HASDEFID ? LOWORD(answer) : IDOK);
}

// True when the key was the dialog's to answer.
bool HandleKey(HWND dialog, MSG* msg) {
  UINT code = DialogCode(msg->hwnd, msg);
  if (code & DLGC_WANTMESSAGE) return false;
  HWND focus = GetFocus();
  switch (msg->wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) || !focus) return false;
      bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, previous);
      if (next) SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(next.value), TRUE);
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog, focus);
      return true;
    case VK_ESCAPE:
      Press(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// The character after a single '&' in the control's text.
bool HasMnemonic(HWND control, char key) {
  char text[256];
  GetWindowTextA(control, text, sizeof text);
  return NamesKey(text, key);
}

// A typed character that names a control: a push button is pressed, another
// button clicked, a label gives the focus to the control after it.
bool HandleMnemonic(HWND dialog, MSG* msg) {
  UINT code = DialogCode(msg->hwnd, msg);
  if (msg->message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) return false;
  std::vector<HWND> controls;
  Flatten(dialog, &controls);
  if (controls.empty()) return false;
  auto focus = Find(controls, GetFocus());
  size_t start = focus == controls.end() ? controls.size() - 1 : static_cast<size_t>(focus - controls.begin());
  auto key = static_cast<char>(msg->wParam);
  for (size_t step = 1; step <= controls.size(); ++step) {
    HWND control = controls[(start + step) % controls.size()];
    if (!Reachable(control) || !HasMnemonic(control, key)) continue;
    UINT kind = DialogCode(control, nullptr);
    if (kind & DLGC_STATIC) {
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next) SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(next.value), TRUE);
    } else if (kind & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      Press(dialog, GetDlgCtrlID(control));
    } else {
      SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(control.value), TRUE);
      if (kind & DLGC_BUTTON) SendMessageA(control, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace
}  // namespace platform

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  platform::Flatten(dialog, &controls);
  auto isTabStop = [](HWND candidate) {
    return platform::Reachable(candidate) && (platform::StyleOf(candidate) & WS_TABSTOP) != 0;
  };
  if (controls.empty()) return nullptr;
  auto found = platform::Find(controls, control);
  if (found == controls.end()) {
    // No starting control: the first tab stop, or the last one backwards.
    size_t start = previous ? 0 : controls.size() - 1;
    HWND next = platform::Step(controls, 0, controls.size(), start, previous, isTabStop);
    return isTabStop(next) ? next : nullptr;
  }
  size_t start = static_cast<size_t>(found - controls.begin());
  return platform::Step(controls, 0, controls.size(), start, previous, isTabStop);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  platform::Flatten(dialog, &controls);
  auto found = platform::Find(controls, control);
  if (found == controls.end()) return nullptr;
  size_t start = static_cast<size_t>(found - controls.begin());
  // A group runs from a WS_GROUP control up to the next one.
  size_t begin = start;
  while (begin > 0 && (platform::StyleOf(controls[begin]) & WS_GROUP) == 0) --begin;
  size_t end = start + 1;
  while (end < controls.size() && (platform::StyleOf(controls[end]) & WS_GROUP) == 0) ++end;
  return platform::Step(controls, begin, end, start, previous, platform::Reachable);
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN && platform::HandleKey(dialog, msg)) return TRUE;
  if ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && platform::HandleMnemonic(dialog, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
