// The static class: text, etched lines and frames, icons and bitmaps.
#include <string>

#include "controls/ControlCommon.h"
#include "controls/StandardClasses.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/gdi_records.h"
#include "platform/resources.h"
#include "window/ControlColors.h"

namespace platform {

namespace {

// The image handle is only borrowed: nothing here destroys it, neither when it is swapped nor when
// the window goes.
struct StaticState {
  // The icon or bitmap shown, by its raw handle.
  uint32_t image = 0;
  HFONT font{};
};

// Reads the pointer kept at offset 0 of the window's extra bytes. The callers use it unchecked,
// which holds because StaticProc goes on only with a state that is not null.
StaticState* State(HWND window) { return reinterpret_cast<StaticState*>(GetWindowLongPtrA(window, 0)); }

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

void PaintText(HDC dc, HWND window, RECT client) {
  DWORD style = Style(window);
  std::string text = ControlText(window);
  UINT format = DT_LEFT;
  // The type is a number in the low bits, not a set of flags: SS_CENTER is 1, SS_RIGHT 2 and
  // SS_ICON 3. It must be masked and compared whole.
  if ((style & SS_TYPEMASK) == SS_CENTER) format = DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format = DT_RIGHT;
  // Text cut short with an ellipsis stays on one line; otherwise it wraps.
  format |= (style & SS_ENDELLIPSIS) ? DT_SINGLELINE | DT_END_ELLIPSIS : DT_WORDBREAK;
  // Without this flag DrawTextA takes "&" as a mark to underline the next character, so "A&B"
  // would lose its ampersand.
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // Paint has already filled the background; opaque text would put boxes of the background colour
  // over it.
  SetBkMode(dc, TRANSPARENT);
  // Enabled text keeps the colour the parent chose with the background.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
}

void PaintBitmap(HDC dc, HBITMAP bitmap) {
  BITMAP info{};
  // Zero means the handle gives no bitmap data, and nothing is drawn. The size read here is used
  // unscaled from the top left corner, and the window clips what is too large.
  if (GetObjectA(bitmap, sizeof(info), &info) == 0) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one device context at a time, so the old one goes back
  // before the context is deleted.
  SelectObject(source, old);
  DeleteDC(source);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const StaticState& state = *State(window);
  RECT client;
  GetClientRect(window, &client);
  // The parent is asked before any text is drawn, because it may also set the text colour in this
  // dc while choosing the brush.
  FillRect(dc, &client, ControlColors::Ask(window, WM_CTLCOLORSTATIC, dc));
  // Without a font set, the dc keeps its own, and the null oldFont skips the restoring at the end.
  HGDIOBJ oldFont = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  switch (Style(window) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
      PaintText(dc, window, client);
      break;
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT);
      break;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
      break;
    case SS_ICON:
      // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size.
      if (state.image != 0) DrawIconEx(dc, 0, 0, HICON{state.image}, 0, 0, 0, nullptr, DI_NORMAL);
      break;
    case SS_BITMAP:
      if (state.image != 0) PaintBitmap(dc, HBITMAP{state.image});
      break;
    default:
      break;
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// Swaps the picture for one of the kind the style shows; any other kind is
// refused and answers 0.
LRESULT SetImage(HWND window, UINT kind, uint32_t image) {
  DWORD type = Style(window) & SS_TYPEMASK;
  if ((kind == IMAGE_ICON && type != SS_ICON) || (kind == IMAGE_BITMAP && type != SS_BITMAP) ||
      (kind != IMAGE_ICON && kind != IMAGE_BITMAP)) {
    return 0;
  }
  StaticState* state = State(window);
  uint32_t old = state->image;
  state->image = image;
  InvalidateRect(window, nullptr, TRUE);
  // The handle that was shown goes back to the sender, who can then free it.
  return static_cast<LRESULT>(old);
}

void Notify(HWND window, WORD code) {
  // Clicks are reported only by a control created with SS_NOTIFY.
  if (Style(window) & SS_NOTIFY) NotifyParent(window, code);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticState* state = AttachedState<StaticState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // Messages common to the controls are taken first, with this control's font at hand; the switch
  // sees only those that were left.
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) {
    return result;
  }
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      // Tells the dialog manager that this is a static control.
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      Notify(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      Notify(window, STN_DBLCLK);
      return 0;
    case STM_SETICON:
      // STM_SETICON carries the handle in wParam, whereas STM_SETIMAGE has the kind there and the
      // handle in lParam. Both end in the same check of kind against style.
      return SetImage(window, IMAGE_ICON, static_cast<uint32_t>(wParam));
    case STM_GETICON:
      return (Style(window) & SS_TYPEMASK) == SS_ICON ? static_cast<LRESULT>(state->image) : 0;
    case STM_SETIMAGE:
      return SetImage(window, static_cast<UINT>(wParam), static_cast<uint32_t>(lParam));
    case STM_GETIMAGE: {
      DWORD type = Style(window) & SS_TYPEMASK;
      // Asking for the kind the style does not show gives 0, even while a picture is set.
      bool matches = (wParam == IMAGE_ICON && type == SS_ICON) || (wParam == IMAGE_BITMAP && type == SS_BITMAP);
      return matches ? static_cast<LRESULT>(state->image) : 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
