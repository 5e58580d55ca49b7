// Message boxes: a modal dialog of the layer, built as an in-memory
// template with the text, the icon and the buttons of the MB_ type.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/DialogState.h"
#include "dialogs/TemplateWriter.h"
#include "platform/resources.h"

namespace platform {
namespace {

constexpr WORD kIconId = 20;
constexpr WORD kTextId = 0xFFFF;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kGap = 7;
constexpr short kIconSize = 21;
constexpr short kCharWidth = 4;  // dialog units of an average character
constexpr short kLineHeight = 8;
constexpr short kMaxTextWidth = 250;

struct Button {
  int id;
  const char* text;
};

// The order is the order on screen from left to right, and the default button is chosen by index
// into it. An empty list marks an unknown type, which MessageBoxA refuses before any dialog is
// built.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {{IDOK, "OK"}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {};
  }
}

LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// Lines of the text and the width of the longest, in dialog units.
SIZE TextExtent(const std::string& text) {
  short lines = 1;
  size_t longest = 0;
  size_t run = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      // Counts bytes, so a character of several UTF-8 bytes adds more than one to the run.
      longest = std::max(longest, ++run);
    }
  }
  LONG width = std::min<LONG>(static_cast<LONG>(longest) * kCharWidth, kMaxTextWidth);
  // Estimates the rows added by wrapping: a single line of 100 characters is 400 units wide, so
  // the width is capped at 250, 400 / 250 adds one row, and the height is 2 * 8 = 16.
  LONG wraps = static_cast<LONG>(longest) * kCharWidth / kMaxTextWidth;
  return SIZE{width, (lines + wraps) * kLineHeight};
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto type = static_cast<UINT>(lParam);
    // Kept in the dialog so that WM_COMMAND can rebuild the same list of buttons later.
    SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(type));
    std::vector<Button> buttons = ButtonsOf(type);
    // The mask's value shifted by 8 is a zero-based index: MB_DEFBUTTON2 gives 1. It is capped at
    // the last button, so MB_OK with MB_DEFBUTTON3 still selects OK. MessageBoxA caps it the same
    // way when it picks the button style, and the two must agree.
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    int defaultId = buttons[defaultIndex].id;
    SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    if (LPCSTR icon = IconOf(type)) {
      SendDlgItemMessageA(dialog, kIconId, STM_SETICON, static_cast<WPARAM>(LoadIconA(nullptr, icon).value), 0);
    }
    if (type & MB_TOPMOST) SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (type & MB_SETFOREGROUND) SetForegroundWindow(dialog);
    HWND focus = GetDlgItem(dialog, defaultId);
    SetFocus(focus ? focus : dialog);
    // FALSE tells the dialog manager that the focus has already been set; TRUE would let it move
    // the focus to its own choice.
    return FALSE;
  }
  if (message == WM_COMMAND) {
    auto type = static_cast<UINT>(GetWindowLongPtrA(dialog, DWLP_USER));
    int id = LOWORD(wParam);
    std::vector<Button> buttons = ButtonsOf(type);
    // Only an id on show may end the dialog, so Escape, which arrives as IDCANCEL, does nothing in
    // a Yes/No box.
    bool offered = std::any_of(buttons.begin(), buttons.end(), [id](const Button& b) { return b.id == id; });
    // Escape or the close box answer a lone OK.
    if (!offered && id == IDCANCEL && (type & MB_TYPEMASK) == MB_OK) {
      id = IDOK;
      offered = true;
    }
    if (offered) EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace
}  // namespace platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace platform;
  // Layout is worked out first in dialog units, then written as a template, and the dialog
  // procedure gets the type as its init parameter.
  std::vector<Button> buttons = ButtonsOf(type);
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string body = text ? text : "";
  LPCSTR icon = IconOf(type);
  SIZE extent = TextExtent(body);
  // The text starts at 7 + 21 + 7 = 35 with an icon and at 7 without one.
  short textLeft = static_cast<short>(kGap + (icon ? kIconSize + kGap : 0));
  auto buttonCount = static_cast<short>(buttons.size());
  short buttonsWidth = static_cast<short>(buttonCount * kButtonWidth + (buttonCount - 1) * kGap);
  // The wider of the text row and the button row decides. Three buttons take 3 * 50 + 2 * 7 = 164,
  // so the box is at least 178 wide.
  short width = static_cast<short>(std::max<LONG>(textLeft + extent.cx + kGap, buttonsWidth + 2 * kGap));
  short textBottom = static_cast<short>(kGap + std::max<LONG>(extent.cy, icon ? kIconSize : 0));
  short height = static_cast<short>(textBottom + kGap + kButtonHeight + kGap);

  TemplateWriter writer;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  // Must equal the number of Item calls below, one for the text, one for each button and one for
  // the icon if present, since a reader of the template relies on this count.
  auto count = static_cast<WORD>(buttons.size() + 1 + (icon ? 1 : 0));
  writer.Header(style, count, width, height, caption ? caption : "Error");
  if (icon) {
    writer.Item(WS_CHILD | WS_VISIBLE | SS_ICON, RECT{kGap, kGap, kGap + kIconSize, kGap + kIconSize}, kIconId,
                kStaticAtom, "");
  }
  writer.Item(WS_CHILD | WS_VISIBLE | WS_GROUP, RECT{textLeft, kGap, textLeft + extent.cx, kGap + extent.cy},
              kTextId, kStaticAtom, body);
  short left = static_cast<short>((width - buttonsWidth) / 2);
  size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button ends the text's group, so the arrow keys move among the buttons
    // alone.
    DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    short top = static_cast<short>(textBottom + kGap);
    writer.Item(buttonStyle, RECT{left, top, left + kButtonWidth, top + kButtonHeight},
                static_cast<WORD>(buttons[i].id), kButtonAtom, buttons[i].text);
    left = static_cast<short>(left + kButtonWidth + kGap);
  }
  // Data points into the writer's own storage, so the writer has to outlive this call.
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, writer.Data(), owner, MessageBoxProc, static_cast<LPARAM>(type));
  // A negative result means the dialog could not be run, which callers see as 0.
  return answer < 0 ? 0 : static_cast<int>(answer);
}
