// The edit class, one line or several: typing, selection, the caret,
// scrolling, the clipboard keys and one step of undo, with EN_
// notifications to the parent.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "controls/ControlCommon.h"
#include "controls/EditBuffer.h"
#include "controls/EditLines.h"
#include "controls/StandardClasses.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace platform {

namespace {

// Pixels left free on each side of the text; drawing, caret placement and hit testing must all add
// or subtract the same margin.
constexpr int kMargin = 1;
constexpr char kPasswordChar = '*';

// One per window, made and freed by AttachedState. Positions are character offsets into the
// buffer's text, while scroll is in pixels and topLine in lines.
struct EditState {
  EditBuffer buffer;
  HFONT font{};
  // How far the text is scrolled left, in pixels.
  int scroll = 0;
  // The first line shown, of several.
  size_t topLine = 0;
  // Created with WS_VSCROLL: the bar comes and goes with the need for it,
  // taking the style bit with it.
  bool scrollBar = false;
  // Gates both the system caret and the highlighting: PutCaret does nothing and PaintText shows no
  // selection while this is false.
  bool focused = false;
};

// Read from the window at each call, so a style changed by EM_SETREADONLY counts at once with no
// copy to keep in step.
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool ReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }
bool Password(HWND window) { return (Style(window) & ES_PASSWORD) != 0; }
bool MultiLine(HWND window) { return (Style(window) & ES_MULTILINE) != 0; }

// What the control shows: the text, or as many stand-in characters.
std::string Shown(HWND window, const EditState& state) {
  // The mask has the same length as the text, so caret and selection offsets hold for either
  // string and measuring needs no special case.
  if (Password(window)) return std::string(state.buffer.Text().size(), kPasswordChar);
  return state.buffer.Text();
}

EditLines LinesOf(HWND window, const std::string& shown) { return EditLines(shown, MultiLine(window)); }

// The width of a line's first `count` characters.
int Extent(HDC dc, const std::string& text, const EditLine& line, size_t count) {
  SIZE size{};
  // The DC must already have the control's font selected, or the widths will not match what is
  // painted.
  GetTextExtentPoint32A(dc, text.c_str() + line.start, static_cast<int>(count), &size);
  return size.cx;
}

// At least 1, because VisibleLines and PositionAt divide by it.
int LineHeightOf(HWND window, const EditState& state) { return std::max(1, FontHeight(window, state.font)); }

// Whole lines the client area shows; at least one.
size_t VisibleLines(HWND window, const EditState& state) {
  RECT client;
  GetClientRect(window, &client);
  // A client height of 50 with lines of 16 gives (50 - 2) / 16 = 3. A view too low for a whole
  // line still counts as one, so paging moves and the caret line can be shown.
  return static_cast<size_t>(std::max(1, (client.bottom - 2 * kMargin) / LineHeightOf(window, state)));
}

void UpdateScrollBar(HWND window, const EditState& state, size_t lineCount) {
  if (state.scrollBar) {
    SetVerticalBar(window, static_cast<int>(lineCount), static_cast<int>(VisibleLines(window, state)),
                   static_cast<int>(state.topLine));
  }
}

// Where the caret is: its line and its x in that line, unscrolled.
struct CaretSpot {
  size_t line;
  int x;
};

CaretSpot CaretAt(HWND window, const EditState& state) {
  std::string shown = Shown(window, state);
  EditLines lines = LinesOf(window, shown);
  size_t caret = state.buffer.Caret();
  size_t line = lines.LineOf(caret);
  ControlDc dc(window, state.font);
  return CaretSpot{line, Extent(dc.Get(), shown, lines.At(line), caret - lines.At(line).start)};
}

// The caret at its spot in the text as it is scrolled now.
void PutCaret(HWND window, const EditState& state, CaretSpot spot) {
  // The system caret is shared by the thread's windows, so a control without the focus must not
  // move it.
  if (!state.focused) return;
  // Signed on purpose: after scrolling by bar or wheel, the caret's line may lie above topLine and
  // its y becomes negative, out of sight.
  int line = static_cast<int>(spot.line) - static_cast<int>(state.topLine);
  SetCaretPos(kMargin + spot.x - state.scroll, kMargin + line * LineHeightOf(window, state));
}

// Scrolls so the caret stays inside, and puts the caret there.
void PlaceCaret(HWND window, EditState& state) {
  RECT client;
  GetClientRect(window, &client);
  int width = client.right - client.left - 2 * kMargin;
  CaretSpot spot = CaretAt(window, state);
  // The caret is one pixel wide, so it may stand at width - 1 at most. With width 100, no scroll
  // and x at 150, scroll becomes 51 and the caret lands on 99.
  if (spot.x - state.scroll > width - 1) state.scroll = spot.x - (width - 1);
  // Runs second so that it wins when the view has no width: scroll then ends at the caret's x
  // instead of one past it.
  if (spot.x < state.scroll) state.scroll = spot.x;
  size_t visible = VisibleLines(window, state);
  if (spot.line < state.topLine) state.topLine = spot.line;
  if (spot.line >= state.topLine + visible) state.topLine = spot.line - visible + 1;
  // The bar is set only after topLine is settled, since it shows that value.
  UpdateScrollBar(window, state, LinesOf(window, Shown(window, state)).Count());
  PutCaret(window, state, spot);
}

// Shows the lines from `top` on, as far as there are lines to fill the view.
void ScrollTo(HWND window, EditState& state, int top) {
  size_t count = LinesOf(window, Shown(window, state)).Count();
  size_t visible = VisibleLines(window, state);
  int last = count > visible ? static_cast<int>(count - visible) : 0;
  state.topLine = static_cast<size_t>(std::clamp(top, 0, last));
  UpdateScrollBar(window, state, count);
  // Scrolling leaves the caret's place in the text alone and moves only its place on screen.
  // PlaceCaret would pull the view back to it.
  PutCaret(window, state, CaretAt(window, state));
  InvalidateRect(window, nullptr, TRUE);
}

void Scroll(HWND window, EditState& state, WORD code) {
  auto page = static_cast<int>(VisibleLines(window, state));
  // INT_MAX stands for the last line because ScrollTo clamps it to the real one, as it does
  // targets below zero.
  ScrollTo(window, state, ScrollTarget(window, code, static_cast<int>(state.topLine), page, INT_MAX));
}

// The lines shown, each in its selected and unselected runs.
void PaintText(HWND window, const EditState& state, HDC dc, RECT client) {
  // Selects the font into the given DC and restores the old one on return, so Paint can call
  // EndPaint afterwards with the DC as it found it.
  ControlDc fontDc(window, state.font, dc);
  bool readOnly = ReadOnly(window);
  std::string shown = Shown(window, state);
  EditLines lines = LinesOf(window, shown);
  // Without the focus both ends are 0, which empties the first two runs and leaves the whole text
  // to the unselected third.
  size_t start = state.focused ? state.buffer.SelectionStart() : 0;
  size_t end = state.focused ? state.buffer.SelectionEnd() : 0;
  int x = kMargin - state.scroll;
  int height = fontDc.TextHeight();
  SetBkMode(dc, OPAQUE);
  struct Run {
    size_t from;
    size_t to;
    bool selected;
  };
  // Each line is cut against three runs covering the whole text. With 10 characters and 3 to 6
  // selected, a line spanning 0 to 5 is drawn as 0 to 3 plain and 3 to 5 highlighted.
  for (size_t index = state.topLine; index < lines.Count(); ++index) {
    int y = kMargin + static_cast<int>(index - state.topLine) * height;
    if (y >= client.bottom) break;
    const EditLine& line = lines.At(index);
    for (const Run& run : {Run{0, start, false}, Run{start, end, true}, Run{end, shown.size(), false}}) {
      size_t from = std::max(run.from, line.start);
      size_t to = std::min(run.to, line.End());
      // Skips a run that misses this line. The offsets are unsigned, so without the test the
      // subtraction below would wrap round.
      if (to <= from) continue;
      SetTextColor(dc, GetSysColor(run.selected ? COLOR_HIGHLIGHTTEXT
                                   : IsWindowEnabled(window) ? COLOR_WINDOWTEXT
                                                             : COLOR_GRAYTEXT));
      SetBkColor(dc, GetSysColor(run.selected ? COLOR_HIGHLIGHT : readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
      // A run starts after the width of everything before it in the line, selected or not.
      TextOutA(dc, x + Extent(dc, shown, line, from - line.start), y, shown.c_str() + from,
               static_cast<int>(to - from));
    }
  }
}

void Paint(HWND window, const EditState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // Fills the whole client area, since WM_ERASEBKGND erases nothing. The colour must agree with
  // the unselected background in PaintText, or the text would stand in boxes.
  FillRect(dc, &client, GetSysColorBrush(ReadOnly(window) ? COLOR_BTNFACE : COLOR_WINDOW));
  PaintText(window, state, dc, client);
  EndPaint(window, &paint);
}

// The caret position of a line nearest an unscrolled x.
size_t PositionInLine(HWND window, const EditState& state, size_t index, int x) {
  std::string shown = Shown(window, state);
  EditLines lines = LinesOf(window, shown);
  // An index past the end falls to the last line, which lets LinesAway and PositionAt overshoot
  // downwards. There must be at least one line for Count() - 1 to hold.
  const EditLine& line = lines.At(std::min(index, lines.Count() - 1));
  ControlDc dc(window, state.font);
  for (size_t i = 0; i < line.length; ++i) {
    int left = Extent(dc.Get(), shown, line, i);
    int right = Extent(dc.Get(), shown, line, i + 1);
    // The middle of a character decides the side. For one spanning 10 to 18, an x of 13 goes
    // before it and 14 goes on to the next.
    if (x < (left + right) / 2) return line.start + i;
  }
  return line.End();
}

// The caret position nearest a client point.
size_t PositionAt(HWND window, const EditState& state, LPARAM lParam) {
  int y = GET_Y_LPARAM(lParam) - kMargin;
  // Division rounds towards zero, so a point just above the text would otherwise count as the
  // first line shown. The -1 picks the line above, and a drag past the top edge thereby scrolls
  // up.
  int line = static_cast<int>(state.topLine) + (y < 0 ? -1 : y / LineHeightOf(window, state));
  return PositionInLine(window, state, static_cast<size_t>(std::max(0, line)),
                        GET_X_LPARAM(lParam) - kMargin + state.scroll);
}

// For use after any move of the caret or change of selection: it may scroll the view, so the whole
// client area is redrawn and not just the characters affected.
void Refresh(HWND window, EditState& state) {
  PlaceCaret(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// After the text changed: the window's own copy, the parent told before and
// after the repaint is due.
void Changed(HWND window, EditState& state) {
  // Called directly because sending WM_SETTEXT would come back through EditProc, set the buffer
  // again and notify the parent twice. GetWindowTextA reads this copy, so it must be current
  // before EN_UPDATE goes out.
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.buffer.Text().c_str()));
  NotifyParent(window, EN_UPDATE);
  Refresh(window, state);
  NotifyParent(window, EN_CHANGE);
}

void Replace(HWND window, EditState& state, const std::string& text) {
  bool truncated = false;
  // The two answers are handled separately: text cut to the limit may still have changed the
  // buffer, in which case EN_CHANGE is sent before EN_MAXTEXT.
  if (state.buffer.ReplaceSelection(text, &truncated)) Changed(window, state);
  if (truncated) NotifyParent(window, EN_MAXTEXT);
}

void Copy(HWND window, const EditState& state) {
  // A password never reaches the clipboard, and with nothing selected the clipboard keeps what it
  // had.
  if (Password(window) || !state.buffer.HasSelection()) return;
  PutClipboardText(window, state.buffer.Selected());
}

void Paste(HWND window, EditState& state) {
  if (ReadOnly(window)) return;
  // Here "ab\r\ncd" becomes "ab"; without a break, find_first_of answers npos and substr keeps the
  // whole text.
  std::string text = ClipboardText(window);
  // One line only: a pasted line break ends what goes in.
  if (!MultiLine(window)) text = text.substr(0, text.find_first_of("\r\n"));
  Replace(window, state, text);
}

void Cut(HWND window, EditState& state) {
  // Copy refuses passwords too, but the test is needed here as well, or the selection would be
  // deleted without having been copied.
  if (ReadOnly(window) || Password(window) || !state.buffer.HasSelection()) return;
  Copy(window, state);
  Replace(window, state, "");
}

void Undo(HWND window, EditState& state) {
  if (!ReadOnly(window) && state.buffer.Undo()) Changed(window, state);
}

void Character(HWND window, EditState& state, char c) {
  // Control with a letter arrives in WM_CHAR as the letter's place in the alphabet: C is 3, V is
  // 22, X is 24 and Z is 26.
  constexpr char kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26, kBack = 8, kReturn = 13;
  switch (c) {
    case kCopy: Copy(window, state); return;
    case kPaste: Paste(window, state); return;
    case kCut: Cut(window, state); return;
    case kUndo: Undo(window, state); return;
    case kBack:
      if (!ReadOnly(window) && state.buffer.DeleteBackward()) Changed(window, state);
      return;
    case kReturn:
      if (MultiLine(window) && !ReadOnly(window)) Replace(window, state, "\r\n");
      return;
    default:
      // The cast to unsigned keeps characters from 0x80 up, which are negative where char is
      // signed and would otherwise be taken for control codes.
      if (static_cast<unsigned char>(c) >= 0x20 && !ReadOnly(window)) Replace(window, state, std::string(1, c));
  }
}

// The caret position `delta` lines away at the caret's x.
size_t LinesAway(HWND window, const EditState& state, int delta) {
  CaretSpot spot = CaretAt(window, state);
  // Stops at the first line; PositionInLine does the same at the last, so a page beyond either end
  // lands on the nearest line.
  int line = std::max(0, static_cast<int>(spot.line) + delta);
  return PositionInLine(window, state, static_cast<size_t>(line), spot.x);
}

void Key(HWND window, EditState& state, UINT key) {
  bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
  // In a single line these keys leave caret and selection as they were.
  if (vertical && !MultiLine(window)) return;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // With Control, Home and End go to the ends of the whole text.
  bool wholeText = !MultiLine(window) || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  EditBuffer& buffer = state.buffer;
  size_t caret = buffer.Caret();
  auto page = static_cast<int>(VisibleLines(window, state));
  EditLines lines = LinesOf(window, buffer.Text());
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, an arrow only drops the selection and goes to its near
      // edge: with 3 to 6 selected, Left goes to 3 and Right to 6.
      caret = !shift && buffer.HasSelection() ? buffer.SelectionStart() : buffer.Before(caret);
      break;
    case VK_RIGHT:
      caret = !shift && buffer.HasSelection() ? buffer.SelectionEnd() : buffer.After(caret);
      break;
    case VK_UP: caret = LinesAway(window, state, -1); break;
    case VK_DOWN: caret = LinesAway(window, state, 1); break;
    case VK_PRIOR: caret = LinesAway(window, state, -page); break;
    case VK_NEXT: caret = LinesAway(window, state, page); break;
    case VK_HOME:
      caret = wholeText ? 0 : lines.At(lines.LineOf(caret)).start;
      break;
    case VK_END:
      caret = wholeText ? buffer.Text().size() : lines.At(lines.LineOf(caret)).End();
      break;
    case VK_DELETE:
      if (shift) {
        Cut(window, state);
      } else if (!ReadOnly(window) && buffer.DeleteForward()) {
        Changed(window, state);
      }
      // Returns past the caret move below: the deletion has already placed the caret and Changed
      // has refreshed the view.
      return;
    default:
      return;
  }
  // Shift keeps the other end of the selection where it is, for every key that gets this far.
  buffer.MoveCaret(caret, shift);
  Refresh(window, state);
}

// The questions about lines; a text of one line answers them too.
LRESULT LineMessage(HWND window, const EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const EditBuffer& buffer = state.buffer;
  EditLines lines = LinesOf(window, buffer.Text());
  // Callers pass -1 for the current line or position, so wParam is read as signed before it is
  // compared.
  auto asked = static_cast<int>(static_cast<INT_PTR>(wParam));
  size_t caretLine = lines.LineOf(buffer.Caret());
  switch (message) {
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(lines.Count());
    case EM_LINEINDEX: {
      size_t line = asked < 0 ? caretLine : static_cast<size_t>(asked);
      return line < lines.Count() ? static_cast<LRESULT>(lines.At(line).start) : -1;
    }
    case EM_LINELENGTH: {
      // This message takes a character position, not a line number, and answers the length of the
      // line holding it. Positions past the end are brought back to the end of the text.
      size_t position = asked < 0 ? buffer.Caret() : std::min(static_cast<size_t>(asked), buffer.Text().size());
      return static_cast<LRESULT>(lines.At(lines.LineOf(position)).length);
    }
    case EM_LINEFROMCHAR: {
      size_t position = asked < 0 ? buffer.SelectionStart() : std::min(static_cast<size_t>(asked), buffer.Text().size());
      return static_cast<LRESULT>(lines.LineOf(position));
    }
    // EM_GETLINE, the remaining message EditProc sends here. Its buffer is both input and output:
    // the first WORD gives the room, and the line is then written over it.
    default: {
      auto* out = reinterpret_cast<char*>(lParam);
      if (out == nullptr || asked < 0 || static_cast<size_t>(asked) >= lines.Count()) return 0;
      // Copied with memcpy because a char buffer need not be aligned for a WORD.
      WORD room;
      std::memcpy(&room, out, sizeof(room));
      const EditLine& line = lines.At(static_cast<size_t>(asked));
      size_t count = std::min<size_t>(room, line.length);
      std::memcpy(out, buffer.Text().c_str() + line.start, count);
      // No terminator is written, so the caller must rely on this count.
      return static_cast<LRESULT>(count);
    }
  }
}

LRESULT GetSelection(const EditBuffer& buffer, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<DWORD>(buffer.SelectionStart());
  auto end = static_cast<DWORD>(buffer.SelectionEnd());
  if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
  if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
  // The packed answer holds just 16 bits for each end; in a longer text the full offsets come only
  // through the two pointers.
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

void SetSelection(EditBuffer& buffer, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<int>(wParam);
  auto end = static_cast<int>(lParam);
  size_t length = buffer.Text().size();
  // A start of -1 drops the selection and leaves the caret in place.
  if (start == -1) {
    buffer.MoveCaret(buffer.Caret(), false);
    return;
  }
  size_t from = start < 0 ? length : static_cast<size_t>(start);
  // A negative end means the end of the text, so 0 and -1 select everything.
  size_t to = end < 0 ? length : static_cast<size_t>(end);
  buffer.Select(from, to);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* state = AttachedState<EditState>(window, message);
  // Covers messages before WM_NCCREATE and WM_NCDESTROY itself, when AttachedState has just freed
  // the state.
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (create->lpszName != nullptr) state->buffer.SetText(create->lpszName);
      // Both bits are required, so a single line never has its bar managed. The wish is kept here
      // because the style bit changes as the bar is hidden or shown.
      state->scrollBar = (create->style & WS_VSCROLL) != 0 && (create->style & ES_MULTILINE) != 0;
      UpdateScrollBar(window, *state, LinesOf(window, state->buffer.Text()).Count());
      return 0;
    }
    case WM_SETTEXT: {
      // The buffer takes the text first, so a parent that asks about lines or selection during
      // EN_UPDATE gets answers for the new text. A null pointer clears it.
      state->buffer.SetText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      NotifyParent(window, EN_UPDATE);
      Refresh(window, *state);
      NotifyParent(window, EN_CHANGE);
      return result;
    }
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased; Paint fills it, which avoids a flash between the two.
      return 1;
    case WM_GETDLGCODE:
      return EditorDialogCode(window, lParam);
    case WM_SETFOCUS:
      // Order matters: PutCaret ignores an unfocused control, and the caret must exist before it
      // can be placed. A new caret is hidden until ShowCaret.
      state->focused = true;
      CreateCaret(window, nullptr, 1, FontHeight(window, state->font));
      PlaceCaret(window, *state);
      ShowCaret(window);
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      DestroyCaret();
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      // With the mouse captured, moves outside the window still arrive and the selection can be
      // dragged beyond its edges. Capture also serves as the sign of a running drag in
      // WM_MOUSEMOVE.
      SetCapture(window);
      state->buffer.MoveCaret(PositionAt(window, *state, lParam), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      Refresh(window, *state);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) {
        state->buffer.MoveCaret(PositionAt(window, *state, lParam), true);
        Refresh(window, *state);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_CHAR:
      Character(window, *state, static_cast<char>(wParam));
      return 0;
    case WM_KEYDOWN:
      Key(window, *state, static_cast<UINT>(wParam));
      return 0;
    case WM_VSCROLL:
      if (MultiLine(window)) Scroll(window, *state, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (MultiLine(window)) ScrollTo(window, *state, WheelTarget(static_cast<int>(state->topLine), wParam));
      return 0;
    case WM_SIZE:
      // A new size changes how much fits, so the scroll position and the bar are worked out again
      // around the caret.
      PlaceCaret(window, *state);
      return 0;
    case EM_SCROLLCARET:
      Refresh(window, *state);
      return 0;
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(state->topLine);
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_LINEFROMCHAR:
      return LineMessage(window, *state, message, wParam, lParam);
    case WM_COPY:
      Copy(window, *state);
      return 0;
    case WM_CUT:
      Cut(window, *state);
      return 0;
    case WM_PASTE:
      Paste(window, *state);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      // Asked before Undo runs, since undoing may change the buffer's answer.
      bool could = state->buffer.CanUndo() && !ReadOnly(window);
      Undo(window, *state);
      return could ? TRUE : FALSE;
    }
    case EM_CANUNDO:
      return state->buffer.CanUndo() ? TRUE : FALSE;
    case EM_GETSEL:
      return GetSelection(state->buffer, wParam, lParam);
    case EM_SETSEL:
      SetSelection(state->buffer, wParam, lParam);
      Refresh(window, *state);
      return 0;
    case EM_LIMITTEXT:
      state->buffer.SetLimit(static_cast<size_t>(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state->buffer.Limit());
    case EM_SETREADONLY: {
      DWORD style = Style(window);
      style = wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY;
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    default:
      // WM_SETTEXT is handled above and does not get here; the font messages and WM_ENABLE do. The
      // result is read only when CommonMessage has answered true and so has set it.
      if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) return result;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
