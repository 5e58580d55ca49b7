/*
 * Wraps the system's tooltip window and can hand its painting to the owner. With custom drawing
 * on, WM_PAINT goes to PaintByOwner, which sends the owner an NM_CUSTOMDRAW notice; an answer of
 * zero falls back to the tooltip's own painting.
 */
#include "framework/controls/small/ToolTipCtl.h"

#include "platform/commctrl_bars.h"
#include "platform/gdi.h"
#include "platform/notify.h"

Status ToolTipCtl::Create(DWORD style, HWND owner) {
  m_owner = owner;
  return SubclassWindow::Create(TOOLTIPS_CLASSA, "", style, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, owner, nullptr, 0);
}

void ToolTipCtl::DeleteToolsAndDetach() {
  const HWND window = GetHandle();
  if (window) {
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // Index 0 is asked for each time, since deleting a tool moves the others up. The record is
    // reset between rounds because the enumeration has filled it in.
    while (SendMessageA(window, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&tool))) {
      SendMessageA(window, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
      tool = TTTOOLINFOA{};
      tool.cbSize = sizeof tool;
    }
  }
  Detach();
}

BOOL ToolTipCtl::PaintByOwner(HWND window, LRESULT* result) {
  PAINTSTRUCT paint{};
  NMCUSTOMDRAW draw{};
  draw.hdr = NMHDR{window, 0, NM_CUSTOMDRAW};
  draw.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.hdc = BeginPaint(window, &paint);
  GetClientRect(window, &draw.rc);
  draw.dwItemSpec = 0;
  draw.uItemState = CDIS_DEFAULT;
  *result = SendMessageA(m_owner, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw));
  EndPaint(window, &paint);
  if (*result) {
    return TRUE;
  }
  // BeginPaint has already validated the window, so it is invalidated again; otherwise the default
  // WM_PAINT would find nothing to draw.
  InvalidateRect(window, nullptr, TRUE);
  return FALSE;
}

LRESULT ToolTipCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message == WM_PAINT && m_customDraw && PaintByOwner(window, &result)) {
    return result;
  }
  return SubclassWindow::WindowProc(window, message, wParam, lParam);
}
