// What every standard control does alike: its text, its font, repainting
// when text or enabling changes, and notifying its parent.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace platform {

// The control's state, behind the pointer in its extra bytes: made on
// WM_NCCREATE, freed on WM_NCDESTROY (null from then on, as before creation).
template <typename State>
State* AttachedState(HWND window, UINT message) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new State));
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
  if (message == WM_NCDESTROY && state != nullptr) {
    SetWindowLongPtrA(window, 0, 0);
    delete state;
    return nullptr;
  }
  return state;
}

std::string ControlText(HWND window);

// Copies text into a caller's buffer of `size` bytes, cut to fit and
// terminated; answers the characters copied (0 without a buffer).
int CopyTextOut(const std::string& text, LPSTR buffer, int size);

// A DC for measuring or painting a control with its font selected (the
// DC's own font without one): the given DC, or the control's own for the
// object's lifetime.
class ControlDc {
 public:
  ControlDc(HWND window, HFONT font, HDC dc = HDC{});
  ~ControlDc();
  ControlDc(const ControlDc&) = delete;
  ControlDc& operator=(const ControlDc&) = delete;
  HDC Get() const { return dc_; }
  SIZE Measure(const std::string& text) const;
  int TextHeight() const;

 private:
  HWND window_;
  HDC dc_;
  bool owned_;
  HGDIOBJ oldFont_{};
};
// WM_GETDLGCODE of a text editor: characters and arrows, and Enter (the
// message in lParam) when it has several lines and ES_WANTRETURN.
LRESULT EditorDialogCode(HWND window, LPARAM lParam);

// Text on the clipboard as CF_TEXT, owned by the window; and the CF_TEXT
// there (empty when there is none or the clipboard is busy).
void PutClipboardText(HWND owner, const std::string& text);
std::string ClipboardText(HWND owner);

// An item's text from a list control, asked with its length and text
// messages (LB_GETTEXTLEN and LB_GETTEXT, or the CB_ pair); empty for a bad index.
std::string ItemTextOf(HWND control, UINT lengthMessage, UINT textMessage, int index);

// The first line (or item) a WM_VSCROLL code asks a scrolled view to show,
// from the one shown now, a page and the last first one; not yet clamped.
int ScrollTarget(HWND window, WORD code, int top, int page, int last);

// The first line (or item) a turn of the mouse wheel (WM_MOUSEWHEEL's
// wParam) asks a scrolled view to show; not yet clamped.
int WheelTarget(int top, WPARAM wParam);

// A vertical scroll bar over `count` lines (or items), `page` of them shown
// from `top` on.
void SetVerticalBar(HWND window, int count, int page, int top);

// BeginPaint with the client area filled in the face colour.
HDC BeginFacePaint(HWND window, PAINTSTRUCT* paint, RECT* client);

// The height of the font's characters (the system font's for none).
int FontHeight(HWND window, HFONT font);

// The scroll code an arrow, page, Home or End key asks of a bar or slider;
// false for any other key.
bool ScrollCodeOfKey(WPARAM key, WORD* code);

// WM_VSCROLL (or WM_HSCROLL) to the parent with the code, the position in
// the high word and the control as lParam.
void NotifyScroll(HWND window, bool vertical, WORD code, int position);

// WM_COMMAND to the parent with the control's id and this code.
void NotifyParent(HWND window, WORD code);
// The same to another window: a combo box's list tells its combo box.
void NotifyOwner(HWND owner, HWND window, WORD code);

// WM_NOTIFY to the parent: fills the header with the control, its id and
// this code, and answers what the parent answered (0 without a parent).
LRESULT NotifyParent(HWND window, UINT code, NMHDR& header);
// The same to another window under another id: a tooltip tells its tool's
// window, naming the tool.
LRESULT SendNotify(HWND to, HWND from, UINT_PTR id, UINT code, NMHDR& header);

// Ridges across the lower right corner of the area, light above dark, as a
// window's sizing corner is drawn.
void DrawSizeGrip(HDC dc, const RECT& area);

// Handles WM_SETFONT, WM_GETFONT, WM_SETTEXT and WM_ENABLE for a control
// that keeps its font in `font`; false for any other message.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result);

}  // namespace platform
