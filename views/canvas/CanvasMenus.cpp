/*
 * Shows a context menu and sends the choice to the main frame as an ordinary command. Before the
 * menu opens, its items take their states from the frame and their shortcut texts from the
 * application; without either, the menu still appears.
 */
#include "views/canvas/CanvasMenus.h"

#include "framework/core/app/Application.h"
#include "framework/core/commands/CmdTarget.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/menus/Menu.h"
#include "views/frame/MainViewFrame.h"

namespace {

// Not a command: the frame's answer to a dismissed popup.
constexpr UINT kNoCommand = 2;

}  // namespace

void ApplyCommandStates(HMENU popup, ViewFrame& frame) {
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(popup, i)) {
      // A submenu has no command id of its own, so its items are handled by recursion.
      ApplyCommandStates(sub, frame);
      continue;
    }
    const UINT id = GetMenuItemID(popup, i);
    // Separators report 0, and -1 means there is no usable id.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    const uint32_t state = frame.GetCommandState(id, 0);
    if (state == kCommandNoAnswer) continue;
    ApplyMenuState(popup, i, static_cast<int32_t>(state), true);
  }
}

UINT ShowCanvasMenu(UINT menuId, HWND owner, POINT screen) {
  Menu menu;
  if (menu.Load(menuId) != 0 || !menu.GetPopup()) return 0;
  if (ViewFrame* frame = MainViewFrame()) ApplyCommandStates(menu.GetPopup(), *frame);
  Application* application = Application::Get();
  if (IShortcutTranslator* shortcuts = application ? application->GetShortcuts() : nullptr) {
    shortcuts->AnnotateMenu(menu.GetPopup());
  }
  const UINT chosen = static_cast<UINT>(menu.Track(owner, screen, nullptr, TPM_RIGHTBUTTON | TPM_RETURNCMD));
  MDIFrame* main = MDIFrame::GetMain();
  // TPM_RETURNCMD makes the menu return the id without notifying a window, so the command must be
  // sent here.
  if (chosen != 0 && chosen != kNoCommand && main) SendMessageA(main->GetHandle(), WM_COMMAND, chosen, 0);
  return chosen;
}
