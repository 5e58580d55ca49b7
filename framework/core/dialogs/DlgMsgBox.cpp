/*
 * Shows message boxes whose buttons, icon, text alignment and remembered answer come from a
 * request. A remembered answer is looked up first and, when valid, replaces the window altogether.
 * Otherwise OnInitDialog measures the text, sizes the window and fills the controls, Layout places
 * them, and DialogProc turns a click into a result that Answer delivers. Modal boxes end with that
 * result, while modeless ones post it to their own window. A simpler box with yes-to-all and
 * no-to-all choices shares the icon choice and control ids.
 */
#include "framework/core/dialogs/DlgMsgBox.h"

#include <cstdint>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/base/TextMeasure.h"
#include "framework/core/settings/SettingsKey.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/controls.h"
#include "platform/resources.h"

namespace {

constexpr int kButtonSetCount = 6;
constexpr int kMaxButtons = 3;

// The two arrays run in parallel by button position. The first result of 0 marks the end of the
// set, so a real button must have a result other than 0.
struct ButtonSet {
  int captions[kMaxButtons];  // common-string slots, -1 past the count
  int results[kMaxButtons];
};
// Slots: 1 "OK", 4 "Cancel", 17 "&Yes", 18 "&No", 20 "&Abort", 21 "&Retry", 22 "&Ignore".
constexpr ButtonSet kButtonSets[kButtonSetCount] = {
    {{1, -1, -1}, {IDOK, 0, 0}},
    {{1, 4, -1}, {IDOK, IDCANCEL, 0}},
    {{20, 21, 22}, {IDABORT, IDRETRY, IDIGNORE}},
    {{17, 18, 4}, {IDYES, IDNO, IDCANCEL}},
    {{17, 18, -1}, {IDYES, IDNO, 0}},
    {{21, 4, -1}, {IDRETRY, IDCANCEL, 0}},
};

constexpr uint32_t kIconMask = 0xF0;
constexpr int kMinTextDigits = 40;
constexpr int kWorkAreaMargin = 20;

// Values below 0x10000 cannot be text pointers: they are null or a resource id made by
// MAKEINTRESOURCE. These become empty text.
const char* TextOrEmpty(const char* text) { return reinterpret_cast<uintptr_t>(text) < 0x10000 ? "" : text; }

// The low four bits pick the row: type 0x24 gives 4, the Yes/No set. A value past the table falls
// back to the single OK button.
const ButtonSet& SetOf(uint32_t type) {
  const uint32_t set = type & MB_TYPEMASK;
  return kButtonSets[set < kButtonSetCount ? set : 0];
}

// Counts line breaks plus one, so empty text still takes one line and "a\nb" takes two.
int LineCount(const String& text) {
  int lines = 1;
  for (int i = 0; i < text.GetLength(); ++i) {
    lines += text.c_str()[i] == '\n' ? 1 : 0;
  }
  return lines;
}

int WidestLine(HFONT font, const String& text) {
  int widest = 0;
  const char* chars = text.c_str();
  int start = 0;
  // Runs up to and including the terminator, so the last line is measured although no line break
  // follows it.
  for (int i = 0; i <= text.GetLength(); ++i) {
    if (chars[i] == '\n' || chars[i] == '\0') {
      const int width = MeasureSubstring(font, chars, start, i);
      widest = width > widest ? width : widest;
      start = i + 1;
    }
  }
  return widest;
}

}  // namespace

// Only bits 4 to 7 count: type 0x34 gives 0x30, the exclamation mark. Every other value, including
// no icon at all, shows the hand.
LPCSTR DlgMsgBox::IconForType(uint32_t type) {
  switch (type & kIconMask) {
    case 0x20:
      return IDI_QUESTION;
    case 0x30:
      return IDI_EXCLAMATION;
    case 0x40:
      return IDI_ASTERISK;
    default:
      return IDI_HAND;
  }
}

int DlgMsgBox::ButtonResult(uint32_t type, int button) {
  return button >= 0 && button < kMaxButtons ? SetOf(type).results[button] : 0;
}

int DlgMsgBox::ButtonCount(uint32_t type) {
  int count = 0;
  while (count < kMaxButtons && SetOf(type).results[count]) {
    ++count;
  }
  return count;
}

// Each box id has its own key below "Message Boxes", so two boxes with the same id share one
// remembered answer.
String DlgMsgBox::KeyPath() const {
  ModuleContext* module = ModuleContext::Get();
  String id;
  id.Format("%d", static_cast<int>(m_request.boxId));
  String path;
  path.Format("%s%s\\%s\\%s", kSettingsRoot, module ? module->GetRegistryKey().c_str() : "", "Message Boxes",
              id.c_str());
  return path;
}

BOOL DlgMsgBox::LoadAnswer(int32_t* result, int32_t* check) const {
  *result = -1;
  *check = -1;
  // Id 0 means the box has no stored answer; both outputs then stay at -1.
  if (!m_request.boxId) {
    return FALSE;
  }
  SettingsKey key(KeyPath());
  const bool hasResult = key.Read("nRet", *result);
  const bool hasCheck = key.Read("fCheck", *check);
  return hasResult || hasCheck;
}

void DlgMsgBox::SaveAnswer(int32_t result, int32_t check) const {
  SettingsKey key(KeyPath());
  key.Write("nRet", result);
  key.Write("fCheck", check);
}

// Zero means the box must be shown. An answer counts only if the request allows remembering, the
// check was stored as ticked, and the result belongs to one of the current buttons: a stored IDYES
// is ignored once the box offers only OK and Cancel.
int32_t DlgMsgBox::RememberedAnswer() const {
  int32_t result = 0;
  int32_t check = 0;
  if (!(m_request.flags & kMsgBoxRemember) || !LoadAnswer(&result, &check) || check <= 0) {
    return 0;
  }
  // A stored answer none of this box's buttons gives is not an answer.
  for (int i = 0; i < ButtonCount(m_request.type); ++i) {
    if (ButtonResult(m_request.type, i) == result) {
      return result;
    }
  }
  return 0;
}

INT_PTR DlgMsgBox::DoModal(const MsgBoxInfo& request, HWND owner) {
  m_request = request;
  if (const int32_t remembered = RememberedAnswer()) {
    return remembered;
  }
  // Set before the dialog runs, because OnInitDialog and Answer both branch on it.
  m_modalBox = 1;
  return Dialog::DoModal(kTemplate, owner ? owner : request.owner);
}

Status DlgMsgBox::CreateModeless(const MsgBoxInfo& request, HWND parent) {
  m_request = request;
  // When an answer is remembered no window is made, yet the status is still 0; m_rememberedResult
  // tells the two cases apart.
  m_rememberedResult = RememberedAnswer();
  if (m_rememberedResult) {
    return 0;
  }
  m_modalBox = 0;
  return Dialog::CreateModeless(kTemplate, parent, 0);
}

BOOL DlgMsgBox::OnInitDialog(HWND window) {
  SetWindowTextA(window, m_request.caption.c_str());
  SendDlgItemMessageA(window, kIcon, STM_SETICON,
                      static_cast<WPARAM>(LoadIconA(HINSTANCE(), IconForType(m_request.type)).value), 0);
  const HWND text = GetDlgItem(window, kText);
  // Both alignment bits are cleared first, so the text is left-aligned unless exactly one of the
  // two request flags is set.
  LONG_PTR style = GetWindowLongPtrA(text, GWL_STYLE) & ~LONG_PTR(SS_CENTER | SS_RIGHT);
  const uint32_t align = m_request.flags & (kMsgBoxCentreText | kMsgBoxRightText);
  if (align == kMsgBoxCentreText) {
    style |= SS_CENTER;
  } else if (align == kMsgBoxRightText) {
    style |= SS_RIGHT;
  }
  SetWindowLongPtrA(text, GWL_STYLE, style);

  const HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  const int line = TextHeight(font) + 1;
  int textHeight = line * LineCount(m_request.text);
  int textWidth = WidestLine(font, m_request.text);
  if (textWidth < kMinTextDigits * DigitWidth(font)) {
    textWidth = kMinTextDigits * DigitWidth(font);
  }
  const bool remember = (m_request.flags & kMsgBoxRemember) != 0;
  // The 44 matches the text rectangle below: 32 besides the icon on the left and 12 on the right.
  // With a 32-pixel icon and text 300 wide, the width is 376 and the text runs from 64 to 364.
  int width = textWidth + GetSystemMetrics(SM_CXICON) + 44;
  const int checkBand = remember ? line + 8 : 0;
  // Centres the first line on the icon: a 32-pixel icon and a line of 16 give 8, so the line
  // starts at 20 while the icon starts at 12, and both have their middle at 28.
  const int iconPad = GetSystemMetrics(SM_CYICON) > line ? (GetSystemMetrics(SM_CYICON) - line) / 2 : 0;
  RECT button{};
  GetWindowRect(GetDlgItem(window, kFirstButton), &button);
  m_button = SIZE{button.right - button.left, button.bottom - button.top};
  // The 32 is the top margin of 12 plus the gap of 20 above the buttons; the last term is the
  // bottom margin. One line of 16 with padding 8, buttons 23 high and no check box gives 16 + 8 +
  // 23 + 32 + 12 = 91.
  int height = textHeight + iconPad + m_button.cy + checkBand + 32 + (remember ? 5 : 12);
  RECT workArea{};
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0)) {
    const int limit = workArea.right - workArea.left - kWorkAreaMargin;
    if (limit > 0 && width > limit) {
      const int grow = line + width / limit;
      width = limit;
      textHeight += grow;
      height += grow;
    }
  }
  const int textLeft = GetSystemMetrics(SM_CYICON) + 32;
  m_text = RECT{textLeft, iconPad + 12, width - 12, iconPad + 12 + textHeight};
  SendMessageA(window, DM_SETDEFID, kFirstButton, 0);
  SetFocus(GetDlgItem(window, kFirstButton));

  RECT frame{0, 0, width, height};
  // If the work area could not be read it is still all zeros, and the box stays at the corner
  // instead of being centred on nothing.
  if ((m_request.flags & kMsgBoxCentre) && (workArea.right > workArea.left)) {
    const int x = (workArea.left + workArea.right) / 2 - width / 2;
    const int y = (workArea.top + workArea.bottom) / 2 - height / 2;
    frame = RECT{x, y, x + width, y + height};
  }
  const POINT corner{frame.left, frame.top};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  // The window's corner, not its client's, goes there: a box at (0, 0) keeps its caption on the screen.
  OffsetRect(&frame, corner.x - frame.left, corner.y - frame.top);
  const HWND after = (m_request.flags & kMsgBoxTopmost) ? HWND_TOPMOST : HWND();
  // Resizing can send WM_SIZE and so run Layout, which is why the text rectangle and button size
  // are set beforehand. A modeless box is left hidden for its creator to show.
  SetWindowPos(window, after, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               (after ? 0 : SWP_NOZORDER) | (m_modalBox ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));

  SetDlgItemTextA(window, kText, m_request.text.c_str());
  m_buttonCount = ButtonCount(m_request.type);
  const ButtonSet& set = SetOf(m_request.type);
  for (int i = 0; i < m_buttonCount; ++i) {
    SetDlgItemTextA(window, kFirstButton + i, CommonStrings::Module().Get(set.captions[i]).c_str());
  }
  // Needed even if the resize above has already run Layout, since the button count was not set for
  // this request until after it.
  Layout(window);
  // FALSE tells the dialog manager to keep the focus set above on the first button.
  return FALSE;
}

void DlgMsgBox::Layout(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  SetWindowPos(GetDlgItem(window, kIcon), HWND(), 12, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(GetDlgItem(window, kText), HWND(), m_text.left, m_text.top, m_text.right - m_text.left,
               m_text.bottom - m_text.top, SWP_NOZORDER | SWP_NOACTIVATE);
  const int half = m_text.left / 2;
  const int y = m_text.bottom + 20;
  // Centres the row between half the text's left edge and the right border, allowing for gaps of
  // 5. A client width of 376, a text left of 64 and two buttons of 75 give 172 - 75 - 10 + 32 + 5
  // = 124.
  int x = (client.right - half) / 2 - (m_buttonCount * m_button.cx) / 2 - 5 * m_buttonCount + half + 5;
  for (int i = 0; i < kMaxButtons; ++i) {
    const HWND button = GetDlgItem(window, kFirstButton + i);
    if (i < m_buttonCount) {
      SetWindowPos(button, HWND(), x, y, m_button.cx, m_button.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      x += m_button.cx + 5;
    } else {
      ShowWindow(button, SW_HIDE);
    }
  }
  const HWND check = GetDlgItem(window, kCheck);
  if (m_request.flags & kMsgBoxRemember) {
    SetWindowPos(check, HWND(), 12, y + m_button.cy + 8, client.right - 12,
                 TextHeight(HFONT(GetStockObject(DEFAULT_GUI_FONT))), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(check, SW_HIDE);
  }
}

// Posting leaves a modeless box open; whoever handles MsgBoxResult decides what happens to the
// window.
void DlgMsgBox::Answer(HWND window, INT_PTR result) {
  if (m_modalBox) {
    EndModal(window, result);
  } else {
    PostMessageA(window, MsgBoxResult, static_cast<WPARAM>(result), 0);
  }
}

INT_PTR DlgMsgBox::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(window);
    case WM_SIZE:
      Layout(window);
      return 1;
    case WM_CLOSE:
      Answer(window, IDCANCEL);
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= kFirstButton && id < kFirstButton + kMaxButtons) {
        const int result = ButtonResult(m_request.type, id - kFirstButton);
        // Cancel is not stored, so a cancelled box asks again even if the check was ticked. Any
        // other button stores its result also with the check clear, which overwrites an earlier
        // remembered answer with one that RememberedAnswer ignores.
        if ((m_request.flags & kMsgBoxRemember) && result != IDCANCEL) {
          SaveAnswer(result, IsDlgButtonChecked(window, kCheck) == BST_CHECKED ? 1 : 0);
        }
        Answer(window, result);
        return 1;
      }
      if (id == IDCANCEL) {
        Answer(window, IDCANCEL);
        return 1;
      }
      if (id == kCheck && HIWORD(wParam) == BN_CLICKED) {
        const bool ticked = IsDlgButtonChecked(window, kCheck) == BST_CHECKED;
        for (int i = 0; i < kMaxButtons; ++i) {
          // Each button has its own flag bit, shifted by its position. A flagged button is
          // disabled while the check is ticked, so its answer cannot be chosen for remembering,
          // and is enabled again when the tick is removed.
          if (m_request.flags & (kMsgBoxDisableFirst << i)) {
            EnableWindow(GetDlgItem(window, kFirstButton + i), !ticked);
          }
        }
        return 1;
      }
      break;
    }
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

int MsgBox::Show(HWND owner, const char* text, const char* caption, uint32_t type, uint32_t flags, uint32_t boxId) {
  MsgBoxInfo request;
  request.owner = owner;
  request.text = TextOrEmpty(text);
  request.caption = TextOrEmpty(caption);
  request.type = type;
  request.flags = flags;
  request.boxId = boxId;
  DlgMsgBox box;
  return static_cast<int>(box.DoModal(request, owner));
}

INT_PTR DlgYesNoAll::DoModal(HWND owner, const char* text, const char* caption, uint32_t type) {
  // The texts are kept in members because they are needed later, when WM_INITDIALOG arrives.
  m_text = TextOrEmpty(text);
  m_caption = TextOrEmpty(caption);
  m_type = type;
  return Dialog::DoModal(kTemplate, owner);
}

INT_PTR DlgYesNoAll::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowTextA(window, m_caption.c_str());
    SendDlgItemMessageA(window, DlgMsgBox::kIcon, STM_SETICON,
                        static_cast<WPARAM>(LoadIconA(HINSTANCE(), DlgMsgBox::IconForType(m_type)).value), 0);
    SetDlgItemTextA(window, DlgMsgBox::kText, m_text.c_str());
    CenterOnOwner(HWND());
    return 1;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    // The control id is itself the result, so callers compare with kYes, kNo, kYesAll, kNoAll or
    // IDCANCEL.
    if (id == kYes || id == kNo || id == kYesAll || id == kNoAll || id == IDCANCEL) {
      EndModal(window, id);
      return 1;
    }
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
