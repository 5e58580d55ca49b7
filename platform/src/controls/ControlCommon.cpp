/*
 * Gathers the work that control window procedures share: reading text, measuring with a font,
 * scroll arithmetic, clipboard transfer and messages to the parent. The functions keep no state
 * between calls; a control passes in its window, font or position and applies the answer itself.
 * For scrolling, ScrollTarget or WheelTarget turns a request into an unclamped line, and
 * SetVerticalBar shows the line the caller settled on. Both forms of NotifyParent look up the
 * parent, then hand over to NotifyOwner or SendNotify, which return once the message has been
 * handled.
 */
#include "controls/ControlCommon.h"

#include <algorithm>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace platform {

std::string ControlText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  // GetWindowTextA answers the characters copied without the terminator, so this drops the extra
  // byte and whatever the length call overestimated.
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

int CopyTextOut(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator, which string::copy does not write: "Hello" into 5 bytes
  // gives "Hell" and a zero in buffer[4].
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

ControlDc::ControlDc(HWND window, HFONT font, HDC dc)
    : window_(window), dc_(dc != nullptr ? dc : GetDC(window)), owned_(dc == nullptr) {
  if (font != nullptr) oldFont_ = SelectObject(dc_, font);
}

// The old font goes back before the DC is released, and a DC passed in stays with its caller. With
// no font selected, oldFont_ is null and nothing is restored.
ControlDc::~ControlDc() {
  if (oldFont_ != nullptr) SelectObject(dc_, oldFont_);
  if (owned_) ReleaseDC(window_, dc_);
}

SIZE ControlDc::Measure(const std::string& text) const {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

int ControlDc::TextHeight() const {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc_, &metrics);
  return metrics.tmHeight;
}

std::string ItemTextOf(HWND control, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
  // LB_ERR and CB_ERR are negative, so a bad index stops here before the cast to size_t could make
  // it huge.
  if (length < 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// The caller must finish with EndPaint on the same PAINTSTRUCT; client comes back filled for
// further drawing.
HDC BeginFacePaint(HWND window, PAINTSTRUCT* paint, RECT* client) {
  HDC dc = BeginPaint(window, paint);
  GetClientRect(window, client);
  FillRect(dc, client, GetSysColorBrush(COLOR_3DFACE));
  return dc;
}

int FontHeight(HWND window, HFONT font) { return ControlDc(window, font).TextHeight(); }

int ScrollTarget(HWND window, WORD code, int top, int page, int last) {
  switch (code) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message itself carries only 16 bits of thumb position, so the full one is read from
      // the bar.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window, SB_VERT, &info);
      return info.nTrackPos;
    }
    default: return top;
  }
}

int WheelTarget(int top, WPARAM wParam) {
  constexpr int kWheelLines = 3;
  // Turning away from the user is positive and scrolls up: from top 10, a delta of 120 gives 7 and
  // one of -240 gives 16. The division is whole, so a delta below 120 leaves top as it is.
  return top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelLines;
}

void SetVerticalBar(HWND window, int count, int page, int top) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // nMax is inclusive. With 100 lines and a page of 10 the range is 0 to 99 and the thumb stops at
  // 90; when the page covers the whole range, Windows hides the bar.
  info.nMax = count - 1;
  info.nPage = static_cast<UINT>(page);
  info.nPos = top;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// On false, *code is left untouched, so the caller must check the answer before using it.
bool ScrollCodeOfKey(WPARAM key, WORD* code) {
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      *code = SB_LINEUP;
      return true;
    case VK_DOWN:
    case VK_RIGHT:
      *code = SB_LINEDOWN;
      return true;
    case VK_PRIOR:
      *code = SB_PAGEUP;
      return true;
    case VK_NEXT:
      *code = SB_PAGEDOWN;
      return true;
    case VK_HOME:
      *code = SB_TOP;
      return true;
    case VK_END:
      *code = SB_BOTTOM;
      return true;
    default:
      return false;
  }
}

void NotifyScroll(HWND window, bool vertical, WORD code, int position) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  SendMessageA(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
               static_cast<LPARAM>(window.raw()));
}

LRESULT EditorDialogCode(HWND window, LPARAM lParam) {
  auto* msg = reinterpret_cast<const MSG*>(lParam);
  auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  // Both style bits must be set, hence the comparison with the whole mask. msg is null when the
  // dialog manager asks in general rather than about one message.
  bool wantsReturn = (style & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && msg != nullptr &&
                     msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
  return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (wantsReturn ? DLGC_WANTMESSAGE : 0);
}

void PutClipboardText(HWND owner, const std::string& text) {
  // Clipboard memory must be moveable, and CF_TEXT ends with a zero, so the terminator is copied
  // too.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return;
  memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // On success the system owns the block and it must not be freed here; it remains ours only if
  // the call fails.
  if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  CloseClipboard();
}

std::string ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return {};
  std::string text;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block != nullptr) {
    const char* data = static_cast<const char*>(GlobalLock(block));
    // The block belongs to the clipboard, so its text is copied out before closing. GlobalSize
    // bounds the search in case another program left out the terminator.
    if (data != nullptr) text.assign(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void NotifyParent(HWND window, WORD code) { NotifyOwner(GetParent(window), window, code); }

void NotifyOwner(HWND owner, HWND window, WORD code) {
  if (owner == nullptr) return;
  WORD id = static_cast<WORD>(GetWindowLongPtrA(window, GWLP_ID));
  SendMessageA(owner, WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(window.value));
}

LRESULT NotifyParent(HWND window, UINT code, NMHDR& header) {
  return SendNotify(GetParent(window), window, static_cast<UINT_PTR>(GetWindowLongPtrA(window, GWLP_ID)), code, header);
}

LRESULT SendNotify(HWND to, HWND from, UINT_PTR id, UINT code, NMHDR& header) {
  // The header is filled even when there is no window to tell, so the caller can read it either
  // way.
  header.hwndFrom = from;
  header.idFrom = id;
  header.code = code;
  if (to == nullptr) return 0;
  return SendMessageA(to, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

void DrawSizeGrip(HDC dc, const RECT& area) {
  int size = std::min(area.right - area.left, area.bottom - area.top);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HGDIOBJ old = SelectObject(dc, light);
  // Each ridge is one light and two dark lines, followed by a gap. For size 16 the offsets are 14,
  // 10 and 6, giving lines at distances 14 to 12, 10 to 8 and 6 to 4 from the corner.
  for (int offset = size - 2; offset > 2; offset -= 4) {
    for (int line = 0; line < 3; ++line) {
      SelectObject(dc, line == 0 ? light : dark);
      int d = offset - line;
      MoveToEx(dc, area.right - d, area.bottom, nullptr);
      LineTo(dc, area.right, area.bottom - d);
    }
  }
  // A pen still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

// When the answer is false, result is not written. The font handle is only remembered, never
// deleted here, so whoever sent it keeps ownership.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result) {
  switch (message) {
    case WM_SETFONT:
      font = HFONT{static_cast<uint32_t>(wParam)};
      if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    case WM_GETFONT:
      result = static_cast<LRESULT>(font.value);
      return true;
    case WM_SETTEXT:
    case WM_ENABLE:
      // The default procedure stores the new text or state first, so the repaint that follows
      // shows it.
      result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
