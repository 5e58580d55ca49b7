/*
 * Owns one menu handle at a time: loading or creating a menu destroys the previous one first, and
 * a flag records which kind is held so that GetPopup can find the part to show.
 */
#include "framework/core/menus/Menu.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"

void Menu::Destroy() {
  if (m_menu) {
    DestroyMenu(m_menu);
    m_menu = HMENU();
  }
}

Status Menu::Load(UINT id) {
  Destroy();
  m_popup = 0;
  m_menu = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(WORD(id)));
  return m_menu ? 0 : kStatusResourceMissing;
}

Status Menu::CreatePopup() {
  Destroy();
  m_popup = 1;
  m_menu = CreatePopupMenu();
  return m_menu ? 0 : kStatusFailed;
}

// A loaded resource is a menu bar, which cannot be tracked itself, so its first submenu is used.
HMENU Menu::GetPopup() const { return m_popup ? m_menu : GetSubMenu(m_menu, 0); }

Status Menu::SetDefaultItem(UINT command) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE;
  // The current state is read first so that checked or grayed bits survive the write.
  GetMenuItemInfoA(m_menu, command, FALSE, &info);
  info.fState |= MFS_DEFAULT;
  SetMenuItemInfoA(m_menu, command, FALSE, &info);
  return 0;
}

UINT_PTR Menu::Track(HWND owner, POINT screenPoint, const RECT* exclude, UINT flags) {
  TPMPARAMS params{};
  params.cbSize = sizeof(params);
  if (exclude) {
    params.rcExclude = *exclude;
  }
  return static_cast<UINT_PTR>(
      TrackPopupMenuEx(GetPopup(), flags, screenPoint.x, screenPoint.y, owner, exclude ? &params : nullptr));
}
