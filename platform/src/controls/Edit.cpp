// The edit class, one line: typing, selection, the caret, the clipboard keys
// and one step of undo, with EN_ notifications to the parent.
#include <cstring>
#include <string>

#include "controls/ControlCommon.h"
#include "controls/EditBuffer.h"
#include "controls/StandardClasses.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace platform {

namespace {

constexpr int kMargin = 1;
constexpr char kPasswordChar = '*';

struct EditState {
  EditBuffer buffer;
  HFONT font{};
  // How far the text is scrolled left, in pixels.
  int scroll = 0;
  bool focused = false;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool ReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }
bool Password(HWND window) { return (Style(window) & ES_PASSWORD) != 0; }

// What the control shows: the text, or as many stand-in characters.
std::string Shown(HWND window, const EditState& state) {
  if (Password(window)) return std::string(state.buffer.Text().size(), kPasswordChar);
  return state.buffer.Text();
}

// Runs f with a DC holding the control's font.
template <typename F>
auto WithFont(HWND window, const EditState& state, F f) {
  HDC dc = GetDC(window);
  HGDIOBJ old = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  auto result = f(dc);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return result;
}

int Extent(HDC dc, const std::string& text, size_t count) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(count), &size);
  return size.cx;
}

int LineHeight(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return metrics.tmHeight;
}

// Scrolls so the caret stays inside, and puts the caret there.
void PlaceCaret(HWND window, EditState& state) {
  RECT client;
  GetClientRect(window, &client);
  int width = client.right - client.left - 2 * kMargin;
  std::string shown = Shown(window, state);
  int x = WithFont(window, state, [&](HDC dc) { return Extent(dc, shown, state.buffer.Caret()); });
  if (x - state.scroll > width - 1) state.scroll = x - (width - 1);
  if (x < state.scroll) state.scroll = x;
  if (state.focused) SetCaretPos(kMargin + x - state.scroll, kMargin);
}

void Paint(HWND window, EditState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  bool readOnly = ReadOnly(window);
  FillRect(dc, &client, GetSysColorBrush(readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
  HGDIOBJ old = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  std::string shown = Shown(window, state);
  size_t start = state.focused ? state.buffer.SelectionStart() : 0;
  size_t end = state.focused ? state.buffer.SelectionEnd() : 0;
  int x = kMargin - state.scroll;
  SetBkMode(dc, OPAQUE);
  struct Run {
    size_t from;
    size_t to;
    bool selected;
  };
  for (const Run& run : {Run{0, start, false}, Run{start, end, true}, Run{end, shown.size(), false}}) {
    if (run.to <= run.from) continue;
    SetTextColor(dc, GetSysColor(run.selected ? COLOR_HIGHLIGHTTEXT
                                 : IsWindowEnabled(window) ? COLOR_WINDOWTEXT
                                                           : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(run.selected ? COLOR_HIGHLIGHT : readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
    TextOutA(dc, x + Extent(dc, shown, run.from), kMargin, shown.c_str() + run.from, static_cast<int>(run.to - run.from));
  }
  if (old != nullptr) SelectObject(dc, old);
  EndPaint(window, &paint);
}

// The caret position nearest a client x.
size_t PositionAt(HWND window, const EditState& state, int x) {
  std::string shown = Shown(window, state);
  return WithFont(window, state, [&](HDC dc) {
    int target = x - kMargin + state.scroll;
    for (size_t i = 0; i < shown.size(); ++i) {
      int left = Extent(dc, shown, i);
      int right = Extent(dc, shown, i + 1);
      if (target < (left + right) / 2) return i;
    }
    return shown.size();
  });
}

void Refresh(HWND window, EditState& state) {
  PlaceCaret(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// After the text changed: the window's own copy, the parent told before and
// after the repaint is due.
void Changed(HWND window, EditState& state) {
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.buffer.Text().c_str()));
  NotifyParent(window, EN_UPDATE);
  Refresh(window, state);
  NotifyParent(window, EN_CHANGE);
}

void Replace(HWND window, EditState& state, const std::string& text) {
  bool truncated = false;
  if (state.buffer.ReplaceSelection(text, &truncated)) Changed(window, state);
  if (truncated) NotifyParent(window, EN_MAXTEXT);
}

void Copy(HWND window, const EditState& state) {
  if (Password(window) || !state.buffer.HasSelection()) return;
  std::string text = state.buffer.Selected();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return;
  memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(window)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  CloseClipboard();
}

void Paste(HWND window, EditState& state) {
  if (ReadOnly(window) || !OpenClipboard(window)) return;
  std::string text;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block != nullptr) {
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (data != nullptr) text.assign(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  // One line only: a pasted line break ends what goes in.
  text = text.substr(0, text.find_first_of("\r\n"));
  Replace(window, state, text);
}

void Cut(HWND window, EditState& state) {
  if (ReadOnly(window) || Password(window) || !state.buffer.HasSelection()) return;
  Copy(window, state);
  Replace(window, state, "");
}

void Undo(HWND window, EditState& state) {
  if (!ReadOnly(window) && state.buffer.Undo()) Changed(window, state);
}

void Character(HWND window, EditState& state, char c) {
  constexpr char kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26, kBack = 8;
  switch (c) {
    case kCopy: Copy(window, state); return;
    case kPaste: Paste(window, state); return;
    case kCut: Cut(window, state); return;
    case kUndo: Undo(window, state); return;
    case kBack:
      if (!ReadOnly(window) && state.buffer.DeleteBackward()) Changed(window, state);
      return;
    default:
      if (static_cast<unsigned char>(c) >= 0x20 && !ReadOnly(window)) Replace(window, state, std::string(1, c));
  }
}

void Key(HWND window, EditState& state, UINT key) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  EditBuffer& buffer = state.buffer;
  size_t caret = buffer.Caret();
  switch (key) {
    case VK_LEFT:
      if (!shift && buffer.HasSelection()) caret = buffer.SelectionStart();
      else if (caret > 0) --caret;
      break;
    case VK_RIGHT:
      if (!shift && buffer.HasSelection()) caret = buffer.SelectionEnd();
      else ++caret;
      break;
    case VK_HOME:
      caret = 0;
      break;
    case VK_END:
      caret = buffer.Text().size();
      break;
    case VK_DELETE:
      if (shift) {
        Cut(window, state);
      } else if (!ReadOnly(window) && buffer.DeleteForward()) {
        Changed(window, state);
      }
      return;
    default:
      return;
  }
  buffer.MoveCaret(caret, shift);
  Refresh(window, state);
}

LRESULT GetSelection(const EditBuffer& buffer, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<DWORD>(buffer.SelectionStart());
  auto end = static_cast<DWORD>(buffer.SelectionEnd());
  if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
  if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

void SetSelection(EditBuffer& buffer, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<int>(wParam);
  auto end = static_cast<int>(lParam);
  size_t length = buffer.Text().size();
  if (start == -1) {
    buffer.MoveCaret(buffer.Caret(), false);
    return;
  }
  size_t from = start < 0 ? length : static_cast<size_t>(start);
  size_t to = end < 0 ? length : static_cast<size_t>(end);
  buffer.Select(from, to);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* state = AttachedState<EditState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (create->lpszName != nullptr) state->buffer.SetText(create->lpszName);
      return 0;
    }
    case WM_SETTEXT: {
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
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS: {
      state->focused = true;
      int height = WithFont(window, *state, [](HDC dc) { return LineHeight(dc); });
      CreateCaret(window, nullptr, 1, height);
      PlaceCaret(window, *state);
      ShowCaret(window);
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      state->focused = false;
      DestroyCaret();
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      SetCapture(window);
      state->buffer.MoveCaret(PositionAt(window, *state, GET_X_LPARAM(lParam)), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      Refresh(window, *state);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) {
        state->buffer.MoveCaret(PositionAt(window, *state, GET_X_LPARAM(lParam)), true);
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
      if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) return result;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
