/*
 * Looks up commands by name in a table it only points to, and brings menus and toolbars in line
 * with the state word QueryState gives for each command. A negative state leaves the item or
 * button as it is. UpdateMenu descends into submenus, and UpdateToolbars runs UpdateToolbar on
 * each control of the toolbar source.
 */
#include "framework/core/commands/CmdTarget.h"

#include <cstring>

#include "platform/commctrl_bars.h"
#include "platform/menus.h"
#include "platform/window.h"

// Only the pointer is kept, so the table must stay alive while it is set and end with a
// kCmdTableEnd entry; null gives an empty table.
int CmdTarget::SetCommandTable(const CmdTableEntry* table) {
  m_table = table;
  m_count = 0;
  while (table && table[m_count].command != kCmdTableEnd) {
    ++m_count;
  }
  return 0;
}

const CmdTableEntry* CmdTarget::FindCommand(const char* name) const {
  if (!name) {
    return nullptr;
  }
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_table[i].name && std::strcmp(m_table[i].name, name) == 0) {
      return &m_table[i];
    }
  }
  return nullptr;
}

int32_t CmdTarget::QueryState(uint32_t, uint32_t) { return 1; }

void ApplyMenuState(HMENU menu, int position, int32_t state, bool withRadio) {
  if (state < 0) return;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  // The type is fetched along with the state so that changing MFT_RADIOCHECK below leaves its
  // other bits alone.
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) return;
  info.fState = (state & kCmdEnabled) ? MFS_ENABLED : MFS_GRAYED;
  if (state & kCmdChecked) info.fState |= MFS_CHECKED;
  info.fMask = MIIM_STATE;
  if (withRadio) {
    info.fMask |= MIIM_FTYPE;
    info.fType = (state & kCmdRadio) ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
  }
  SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
}

Status CmdTarget::UpdateMenu(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU submenu = GetSubMenu(menu, position)) {
      // A status with either of its two lowest bits set ends the whole update; 0x30002 would, 0
      // does not.
      if (const Status status = UpdateMenu(submenu); status & 3) return status;
      continue;
    }
    const UINT id = GetMenuItemID(menu, position);
    ApplyMenuState(menu, position, QueryState(id, 0), true);
  }
  return 0;
}

Status CmdTarget::UpdateToolbar(HWND toolbar) {
  const auto count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    TBBUTTON button{};
    // TB_GETBUTTON takes a position, while the button info messages below take the command id.
    if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) continue;
    const int32_t state = QueryState(static_cast<uint32_t>(button.idCommand), kQueryForToolbar);
    if (state < 0) continue;
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    const auto command = static_cast<WPARAM>(button.idCommand);
    if (SendMessageA(toolbar, TB_GETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&info)) < 0) continue;
    // Starts from the current state, so bits such as hidden or wrap survive; only enabled and
    // checked change.
    info.fsState = static_cast<BYTE>((state & kCmdEnabled) ? (info.fsState | TBSTATE_ENABLED)
                                                            : (info.fsState & ~TBSTATE_ENABLED));
    info.fsState = static_cast<BYTE>((state & kCmdChecked) ? (info.fsState | TBSTATE_CHECKED)
                                                            : (info.fsState & ~TBSTATE_CHECKED));
    SendMessageA(toolbar, TB_SETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&info));
  }
  return 0;
}

Status CmdTarget::UpdateToolbars() {
  if (!m_toolbarSource) {
    return 0;
  }
  for (int32_t i = 0; i < m_toolbarSource->GetToolbarCount(); ++i) {
    UpdateToolbar(m_toolbarSource->GetToolbarControl(i));
  }
  return 0;
}
