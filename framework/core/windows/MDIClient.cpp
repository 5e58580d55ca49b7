/*
 * Creates the system's MDI client window inside the module's main window and subclasses it. Create
 * hands the client the frame's window menu, found by its text or else by its place in the bar.
 * When the window is destroyed the object lets go of its handle.
 */
#include "framework/core/windows/MDIClient.h"

#include "framework/core/base/String.h"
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
    // Items without text give 0 and are skipped; the comparison is exact, ampersand and case
    // included.
    if (GetMenuStringA(menuBar, position, text, sizeof(text), MF_BYPOSITION) > 0 && windowText == text) {
      if (HMENU submenu = GetSubMenu(menuBar, position)) {
        return submenu;
      }
    }
  }
  // With four items this is position 2, just left of the last one. A missing menu bar counts as
  // -1, so the loop is skipped and no menu is returned.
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
  // Called directly with no CREATESTRUCT, so an override must cope with null.
  OnCreate(GetHandle(), nullptr);
  return 0;
}

LRESULT MDIClient::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // The message stops here and is not passed on to SubclassProc.
    Detach();
    return 0;
  }
  return SubclassProc(window, message, wParam, lParam);
}

Window* MDIClient::GetActiveChild() const {
  const HWND active = HWND(static_cast<uint32_t>(SendMessageA(GetHandle(), WM_MDIGETACTIVE, 0, 0)));
  return active ? Window::FromHandle(active) : nullptr;
}
