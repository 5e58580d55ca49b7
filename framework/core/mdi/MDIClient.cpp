/*
 * Creates the MDI client window inside the main frame and answers which child window, and so which
 * document, is active. Creation first searches the frame's menu bar for the menu that will list
 * the child windows, so the frame needs its menu before the client is made. Afterwards the
 * client's messages pass through WindowProc, which keeps back two cases and leaves the rest to the
 * subclassed procedure.
 */
#include "framework/core/mdi/MDIClient.h"

#include "framework/core/base/String.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/mdi.h"
#include "platform/menus.h"

namespace {

constexpr DWORD kClientStyle = 0x56030000;  // child, visible, clip siblings and children, group, tab stop

}  // namespace

HMENU MDIClient::FindWindowMenu(HMENU menuBar) {
  const int count = GetMenuItemCount(menuBar);
  String windowText;
  windowText.LoadString(kWindowMenuText);
  for (int position = 0; position < count; ++position) {
    char text[260] = {};
    if (GetMenuStringA(menuBar, position, text, sizeof(text), MF_BYPOSITION) > 0 && windowText == text) {
      if (HMENU submenu = GetSubMenu(menuBar, position)) {
        return submenu;
      }
    }
  }
  // The fallback for a menu bar without a matching text: with five items it takes position 3, and
  // with fewer than two it answers null.
  return count >= 2 ? GetSubMenu(menuBar, count - 2) : HMENU();
}

Status MDIClient::Create(UINT firstChildId) {
  ModuleContext* module = ModuleContext::Get();
  const HWND frame = module ? module->GetMainWnd() : HWND();
  CLIENTCREATESTRUCT create{};
  create.hWindowMenu = HANDLE(FindWindowMenu(GetMenu(frame)));
  create.idFirstChild = firstChildId;
  const Status status = SubclassWindow::Create("MDICLIENT", "", kClientStyle, WS_EX_CLIENTEDGE, 0, 0, 0, 0, frame,
                                               &create, 0);
  if (status) {
    return status;
  }
  // Called directly and without a creation structure, so an override has to accept null here.
  OnCreate(GetHandle(), nullptr);
  return 0;
}

LRESULT MDIClient::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    Detach();
    return 0;
  }
  if (message == WM_CONTEXTMENU) {
    // Only the empty workspace has the client's menu.
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MDIFrame* frame = MDIFrame::GetMain();
    // A right click over a child window can also arrive here, passed up by the default procedure;
    // the hit test leaves that one to SubclassProc.
    if (frame && WindowFromPoint(screen) == window) {
      frame->TrackClientMenu(screen);
      return 0;
    }
  }
  return SubclassProc(window, message, wParam, lParam);
}

MDIChildWin* MDIClient::GetActiveChild() const {
  const HWND active = HWND(static_cast<uint32_t>(SendMessageA(GetHandle(), WM_MDIGETACTIVE, 0, 0)));
  // An active window whose object is not an MDIChildWin also gives null.
  return active ? dynamic_cast<MDIChildWin*>(Window::FromHandle(active)) : nullptr;
}

Doc* MDIClient::GetActiveDoc() const {
  MDIChildWin* child = GetActiveChild();
  return child ? child->GetDoc() : nullptr;
}
