/*
 * Runs a rich text editor with its font list, size box and toolbar as a child dialog that takes
 * the place of a control on a page. Commands reach OnCommand, whose Apply methods format the
 * editor's text, and NotifyChange tells the page. In the other direction, a moved selection
 * arrives as EN_SELCHANGE and UpdateControls makes the controls show its format. The editor itself
 * holds the formatting; the panel keeps only the last alignment applied and the size text from
 * when the box got focus. CreateInPlace has to succeed first, because the other methods send
 * messages to the windows it creates.
 */
#include "plugins/tools/text/RichTextPanel.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/controls/format/FormatNumber.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"
#include "platform/richedit.h"
#include "platform/window.h"
#include "plugins/tools/PageLayout.h"

namespace {

constexpr UINT kTemplate = 28300;
constexpr UINT kToolbarBitmap = 28301;
constexpr int kEditor = 28296;
constexpr int kFontList = 28297;
constexpr int kSizeBox = 28298;
constexpr int kToolbar = 28299;
// These three numbers must stay consecutive and in this order: OnCommand subtracts kBold to pick
// the effect's mask.
constexpr int kBold = 57873;
constexpr int kItalic = 57874;
constexpr int kUnderline = 57875;
// Also consecutive, as alignments 0, 1 and 2 are added to kAlignLeft and the buttons are walked
// from left to right.
constexpr int kAlignLeft = 57876;
constexpr int kAlignCentre = 57877;
constexpr int kAlignRight = 57878;
constexpr DWORD kToolbarStyle = 0x40010B4E;
// Passed to both FormatNumber and ParseNumber, so the sizes the panel writes are read back in the
// same form.
constexpr uint32_t kEditForm = 0x1000000;
constexpr BYTE kChecked = TBSTATE_CHECKED | TBSTATE_ENABLED;
constexpr BYTE kUnchecked = TBSTATE_ENABLED;
// The third state of an effect button, for a selection in which only part of the text has the
// effect.
constexpr BYTE kIndeterminate = 0x10 | TBSTATE_ENABLED;
// The first number of each button is its image in the bitmap; image 2 is not used here. The count
// of entries is repeated in OnInitDialog and has to change with the table.
const TBBUTTON kButtons[] = {
    {0, kBold, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {1, kItalic, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {3, kAlignLeft, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {4, kAlignCentre, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {5, kAlignRight, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
};
// The first entry, 8, is the size selected at the start and matches the editor's default format.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct ReadCursor {
  const std::string* text;
  size_t offset;
};

// The editor calls this until it gets 0 bytes, which is what happens once the offset reaches the
// end of the text. The cursor carries the position from one call to the next.
DWORD StreamFrom(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* cursor = reinterpret_cast<ReadCursor*>(cookie);
  const size_t left = cursor->text->size() - cursor->offset;
  const size_t portion = std::min(left, static_cast<size_t>(std::max<LONG>(count, 0)));
  std::memcpy(buffer, cursor->text->data() + cursor->offset, portion);
  cursor->offset += portion;
  *done = static_cast<LONG>(portion);
  return 0;
}

// The text arrives in several portions, so each is appended. Returning 0 with the full count tells
// the editor to go on.
DWORD StreamInto(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                 static_cast<size_t>(std::max<LONG>(count, 0)));
  *done = count;
  return 0;
}

// Only TrueType families are listed. The character set is stored with the item at the index the
// list returned, for ApplyFace to use later. Returning 1 keeps the enumeration going.
int CALLBACK AddTrueTypeFont(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD, LPARAM list) {
  if (font && metrics && (metrics->tmPitchAndFamily & TMPF_TRUETYPE)) {
    const LRESULT item = SendMessageA(HWND(static_cast<uint32_t>(list)), CB_ADDSTRING, 0,
                                      reinterpret_cast<LPARAM>(font->lfFaceName));
    if (item >= 0) SendMessageA(HWND(static_cast<uint32_t>(list)), CB_SETITEMDATA, item, font->lfCharSet);
  }
  return 1;
}

// A face missing from the list (a substituted one) shows no selection rather
// than leaving the previous family on view. The whole name must match: a
// prefix search would show a family whose name only begins with the face's.
void ShowFace(HWND fonts, const char* face) {
  const LRESULT item =
      SendMessageA(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
  SendMessageA(fonts, CB_SETCURSEL, item == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(item), 0);
}

// The size tells the editor which version of the structure it gets, and the mask which fields
// count; fields outside the mask are ignored when a format is set.
CHARFORMAT2W NewCharFormat(DWORD mask) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = mask;
  return format;
}

// Each byte becomes one wide character, through unsigned char so that codes above 127 do not turn
// into negative values. A longer name is cut to leave room for the terminator.
void CopyFace(WCHAR* face, const char* text) {
  size_t n = 0;
  for (; text[n] && n + 1 < LF_RICH_FACESIZE; ++n) face[n] = static_cast<unsigned char>(text[n]);
  face[n] = 0;
}

// The reverse of CopyFace. A character above 255 does not fit a byte and becomes a question mark.
std::string FaceText(const WCHAR* face) {
  std::string text;
  for (size_t n = 0; n < LF_RICH_FACESIZE && face[n]; ++n) text.push_back(face[n] > 255 ? '?' : static_cast<char>(face[n]));
  return text;
}

void SetButtonState(HWND toolbar, int command, BYTE state) {
  SendMessageA(toolbar, TB_SETSTATE, command, MAKELONG(state, 0));
}

}  // namespace

// Returns 0 on success and 1 if the placeholder is missing or the dialog cannot be created. The
// placeholder is destroyed only after its rectangle and its place in the window order have been
// used, so the panel keeps the same tab position.
int RichTextPanel::CreateInPlace(HWND page, int placeholderId) {
  HWND placeholder = GetDlgItem(page, placeholderId);
  if (placeholder == nullptr || CreateModeless(kTemplate, page, placeholderId) != 0) return 1;
  RECT place{};
  GetWindowRect(placeholder, &place);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
  SetWindowPos(GetHandle(), placeholder, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOACTIVATE);
  DestroyWindow(placeholder);
  // From here the page finds the panel under the placeholder's id, and NotifyChange sends that id.
  SetWindowLongA(GetHandle(), GWL_ID, placeholderId);
  ShowWindow(GetHandle(), SW_SHOW);
  return 0;
}

// Replaces the whole content. The cursor may live on the stack because SendMessage returns only
// when the streaming is over.
void RichTextPanel::SetRtf(const std::string& text) {
  ReadCursor cursor{&text, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&cursor), 0, &StreamFrom};
  SendMessageA(Item(kEditor), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

// Embedded objects are left out of the RTF; the editor writes spaces in their place.
std::string RichTextPanel::GetRtf() const {
  std::string text;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&text), 0, &StreamInto};
  SendMessageA(Item(kEditor), EM_STREAMOUT, SF_RTFNOOBJS, reinterpret_cast<LPARAM>(&stream));
  return text;
}

void RichTextPanel::SetAlignment(int32_t alignment) {
  // Other values are ignored, since ApplyAlignment uses the number as an index into a table of
  // three.
  if (alignment >= 0 && alignment <= 2) ApplyAlignment(kAlignLeft + alignment);
}

// The page receives WM_NOTIFY with the panel's id and code -1, and handles it before this returns.
void RichTextPanel::NotifyChange() {
  NMHDR header{GetHandle(), static_cast<UINT_PTR>(GetWindowLongA(GetHandle(), GWL_ID)), static_cast<UINT>(-1)};
  SendMessageA(GetParent(GetHandle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void RichTextPanel::HideSelection(bool hide) { SendMessageA(Item(kEditor), EM_HIDESELECTION, hide ? 1 : 0, 1); }

// The size box keeps its size at the top right, the font list stretches
// from the left edge to it, the toolbar keeps its size below the list and the
// editor fills the rest below the toolbar.
void RichTextPanel::AddLayout() {
  const DlgLayoutItem items[] = {
      LayoutItem(kSizeBox, Designed(), FromDialog(), FromDialog(), Designed()),
      LayoutItem(kFontList, FromDialog(), FromDialog(), Beside(kSizeBox), Designed()),
      LayoutItem(kToolbar, FromDialog(), Beside(kFontList), Designed(), Designed()),
      LayoutItem(kEditor, FromDialog(), Beside(kToolbar), FromDialog(), FromDialog()),
  };
  layout_.AddItems(items, 4);
}

// The template's toolbar placeholder only marks a position. It is removed before the real toolbar
// is created, so that kToolbar names one window.
void RichTextPanel::OnInitDialog(HWND window) {
  HWND placeholder = Item(kToolbar);
  RECT place{};
  GetWindowRect(placeholder, &place);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  DestroyWindow(placeholder);
  ToolbarButtons buttons;
  buttons.bitmapInstance = ModuleInstance();
  buttons.bitmapCount = 6;
  buttons.bitmapId = kToolbarBitmap;
  buttons.buttons = kButtons;
  buttons.buttonCount = 6;
  buttons.bitmapWidth = 16;
  buttons.bitmapHeight = 16;
  toolbar_.reset(new (std::nothrow) DockToolbar(buttons, TRUE));
  // The panel goes on without a toolbar when this fails, which is why the pointer is tested again
  // below.
  if (toolbar_ && toolbar_->Create(FALSE, 0, 0, 0, String(), 0, window, kToolbar, kToolbarStyle) != 0) toolbar_.reset();
  if (toolbar_) {
    const SIZE size = toolbar_->GetMaxSize();
    // Only the position comes from the placeholder; the size is the toolbar's own.
    SetWindowPos(toolbar_->GetHandle(), nullptr, place.left, place.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(toolbar_->GetHandle(), SW_SHOW);
  }

  HWND fonts = Item(kFontList);
  HDC dc = GetDC(fonts);
  EnumFontFamiliesA(dc, nullptr, &AddTrueTypeFont, static_cast<LPARAM>(fonts.raw()));
  ReleaseDC(fonts, dc);
  SendMessageA(fonts, CB_SETCURSEL, 0, 0);

  HWND sizes = Item(kSizeBox);
  for (int points : kSizes) {
    String text;
    FormatNumber(text, points, kEditForm, 0);
    SendMessageA(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageA(sizes, CB_SETCURSEL, 0, 0);

  HWND editor = Item(kEditor);
  // Without this mask the editor would send neither EN_CHANGE nor EN_SELCHANGE, so edits would go
  // unreported and the controls would not follow the selection.
  SendMessageA(editor, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
  CHARFORMAT2W format = NewCharFormat(CFM_FACE | CFM_SIZE);
  // Heights are in twentieths of a point: 160 / 20 = 8, the first entry of the size box.
  format.yHeight = 160;
  CopyFace(format.szFaceName, "Arial");
  SendMessageA(editor, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  // Replaces the selection of the first font made above, so the list agrees with the default
  // format.
  ShowFace(fonts, "Arial");
  SetButtonState(Toolbar(), kAlignLeft, kChecked);
}

// A check button has already flipped when its command arrives, so its present state is the wanted
// one. UpdateControls then reads the result back from the editor, and the focus returns there so
// typing can go on.
void RichTextPanel::ApplyEffect(int command, uint32_t mask) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  SendMessageA(Toolbar(), TB_GETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
  CHARFORMAT2W format = NewCharFormat(mask);
  // The three effect bits match their mask bits.
  format.dwEffects = (info.fsState & TBSTATE_CHECKED) ? mask : 0;
  SendMessageA(Item(kEditor), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  NotifyChange();
  UpdateControls();
  SetFocus(Item(kEditor));
}

// The alignment applies to the whole text, not just to the selected paragraphs: all is selected,
// formatted, and the former selection restored. The command must be one of the three alignment
// ids.
void RichTextPanel::ApplyAlignment(int command) {
  HWND editor = Item(kEditor);
  DWORD start = 0, end = 0;
  // The positions are fetched through pointers because the message's return value has only 16 bits
  // for each.
  SendMessageA(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageA(editor, EM_SETSEL, 0, -1);
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_ALIGNMENT;
  const WORD alignments[] = {PFA_LEFT, PFA_CENTER, PFA_RIGHT};
  format.wAlignment = alignments[command - kAlignLeft];
  SendMessageA(editor, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  SendMessageA(editor, EM_SETSEL, start, end);
  // Setting all three buttons makes them exclusive. It also checks the button again if clicking it
  // while checked had just released it.
  for (int button = kAlignLeft; button <= kAlignRight; ++button) {
    SetButtonState(Toolbar(), button, button == command ? kChecked : kUnchecked);
  }
  alignment_ = command - kAlignLeft;
  NotifyChange();
}

// Points become twentieths, so 12 is sent as 240. The callers notify the page themselves.
void RichTextPanel::ApplySize(int32_t points) {
  CHARFORMAT2W format = NewCharFormat(CFM_SIZE);
  format.yHeight = points * 20;
  SendMessageA(Item(kEditor), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void RichTextPanel::ApplyFace() {
  HWND fonts = Item(kFontList);
  const LRESULT item = SendMessageA(fonts, CB_GETCURSEL, 0, 0);
  if (item < 0) return;
  char face[LF_FACESIZE * 2] = {};
  // The length excludes the terminator, so a text of exactly the buffer's size is refused too.
  if (SendMessageA(fonts, CB_GETLBTEXTLEN, item, 0) >= static_cast<LRESULT>(sizeof face)) return;
  SendMessageA(fonts, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(face));
  CHARFORMAT2W format = NewCharFormat(CFM_FACE | CFM_CHARSET);
  CopyFace(format.szFaceName, face);
  // The character set stored by AddTrueTypeFont goes with the face, as the mask names both.
  format.bCharSet = static_cast<BYTE>(SendMessageA(fonts, CB_GETITEMDATA, item, 0));
  SendMessageA(Item(kEditor), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  NotifyChange();
}

void RichTextPanel::SizeSelected() {
  HWND sizes = Item(kSizeBox);
  LRESULT item = SendMessageA(sizes, CB_GETCURSEL, 0, 0);
  // With nothing selected the first size is chosen, so there is always an item to read.
  if (item < 0) {
    SendMessageA(sizes, CB_SETCURSEL, 0, 0);
    item = 0;
  }
  char text[64] = {};
  if (SendMessageA(sizes, CB_GETLBTEXTLEN, item, 0) >= static_cast<LRESULT>(sizeof text)) return;
  SendMessageA(sizes, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
  double value = 0;
  ParseNumber(text, &value, kEditForm);
  ApplySize(static_cast<int32_t>(value));
  NotifyChange();
}

// Runs on each edit of the box, so typing 12 first applies 1 and then 12. A fraction is dropped:
// 12.7 becomes 12.
void RichTextPanel::SizeTyped() {
  HWND sizes = Item(kSizeBox);
  char text[64] = {};
  GetWindowTextA(sizes, text, sizeof text);
  double value = 0;
  // Sizes past the control's own maximum are refused like a zero.
  const bool parsed = ParseNumber(text, &value, kEditForm) == 0 && value >= 1 && value <= 1638;
  if (parsed) {
    ApplySize(static_cast<int32_t>(value));
  } else {
    // What comes back is the text from when the box got the focus, not the last size that was
    // accepted.
    SetWindowTextA(sizes, sizeOnFocus_.c_str());
    // Selected, so the next key typed replaces it instead of joining it.
    SendMessageA(sizes, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
  HideSelection(true);
  NotifyChange();
}

// The editor leaves a mask bit set only where the whole selection agrees. A face or size that
// varies clears its box, and an effect that varies shows as indeterminate.
void RichTextPanel::UpdateControls() {
  HWND editor = Item(kEditor);
  HWND toolbar = Toolbar();
  CHARFORMAT2W format = NewCharFormat(0);
  SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  HWND fonts = Item(kFontList);
  if (format.dwMask & CFM_FACE) {
    ShowFace(fonts, FaceText(format.szFaceName).c_str());
  } else {
    SendMessageA(fonts, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
  HWND sizes = Item(kSizeBox);
  if (format.dwMask & CFM_SIZE) {
    String text;
    FormatNumber(text, format.yHeight / 20, kEditForm, 0);
    SetWindowTextA(sizes, text.c_str());
    const int length = static_cast<int>(text.GetLength());
    // The caret goes to the end, since replacing the text would otherwise leave it elsewhere.
    SendMessageA(sizes, CB_SETEDITSEL, 0, MAKELPARAM(length, length));
  } else {
    SendMessageA(sizes, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
  const struct {
    int command;
    DWORD bit;
  } effects[] = {{kBold, CFM_BOLD}, {kItalic, CFM_ITALIC}, {kUnderline, CFM_UNDERLINE}};
  for (const auto& effect : effects) {
    BYTE state = kIndeterminate;
    if (format.dwMask & effect.bit) state = (format.dwEffects & effect.bit) ? kChecked : kUnchecked;
    SetButtonState(toolbar, effect.command, state);
  }
  PARAFORMAT2 paragraph{};
  paragraph.cbSize = sizeof paragraph;
  SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
  int checked = 0;
  if (!(paragraph.dwMask & PFM_ALIGNMENT)) {
    // No button has the id -1, so mixed alignments uncheck all three.
    checked = -1;
  } else if (paragraph.wAlignment == PFA_LEFT) {
    checked = kAlignLeft;
  } else if (paragraph.wAlignment == PFA_CENTER) {
    checked = kAlignCentre;
  } else if (paragraph.wAlignment == PFA_RIGHT) {
    checked = kAlignRight;
  }
  // An alignment other than these three, such as justified, leaves the buttons as they were.
  if (checked == 0) return;
  for (int button = kAlignLeft; button <= kAlignRight; ++button) {
    SetButtonState(toolbar, button, button == checked ? kChecked : kUnchecked);
  }
}

// Returning true means the command is handled, even when its notification code needs no action.
bool RichTextPanel::OnCommand(WORD id, WORD code) {
  switch (id) {
    case kBold:
    case kItalic:
    case kUnderline: {
      const DWORD masks[] = {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE};
      ApplyEffect(id, masks[id - kBold]);
      return true;
    }
    case kAlignLeft:
    case kAlignCentre:
    case kAlignRight:
      ApplyAlignment(id);
      return true;
    case kFontList:
      if (code == CBN_SELCHANGE) ApplyFace();
      // The selection stays visible while a control of the panel is in use. The window losing the
      // focus is told first, so moving from the editor to the list hides the selection and then
      // shows it again.
      if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) HideSelection(code == CBN_KILLFOCUS);
      return true;
    case kSizeBox:
      if (code == CBN_SELCHANGE) SizeSelected();
      if (code == CBN_SETFOCUS) {
        char text[64] = {};
        GetWindowTextA(Item(kSizeBox), text, sizeof text);
        // Kept for SizeTyped to restore when the typed text is not a usable size.
        sizeOnFocus_ = text;
        HideSelection(false);
      }
      if (code == CBN_EDITCHANGE) SizeTyped();
      return true;
    case kEditor:
      if (code == EN_SETFOCUS || code == EN_KILLFOCUS) HideSelection(code == EN_KILLFOCUS);
      if (code == EN_CHANGE) NotifyChange();
      return true;
    default:
      return false;
  }
}

// The layout sees each message first and can end its handling.
INT_PTR RichTextPanel::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT laidOut = 0;
  if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, kTemplate)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      // The base class runs before the controls are filled, and the layout is added last because
      // it refers to the toolbar that OnInitDialog creates.
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      AddLayout();
      return TRUE;
    case WM_CLOSE:
      // Closing is passed to the parent as a Cancel command; the panel does not close itself.
      SendMessageA(GetParent(window), WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    case WM_COMMAND:
      // Cancel stops here, so the base class does not act on it and the panel stays open.
      if (LOWORD(wParam) == IDCANCEL || OnCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The id is tested as well as the code, so notifications from the toolbar fall through to
      // the base class.
      if (header && header->idFrom == kEditor && header->code == EN_SELCHANGE) {
        UpdateControls();
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
