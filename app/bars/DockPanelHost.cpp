/*
 * Turns the page toggle commands into dock panels and shows, hides or reports them through the
 * panel set. One fixed table links command ids to panels, and both TogglePage and PageVisibility
 * work from it. m_created keeps repeated create or destroy calls from reaching the set twice in a
 * row.
 */
#include "app/bars/DockPanelHost.h"

namespace {

struct PageCommand {
  uint32_t command;
  DockPanelId panel;
};

constexpr PageCommand kPageCommands[] = {
    {14998, DockPanelId::Brush},        {14999, DockPanelId::Outline}, {15000, DockPanelId::Fill},
    {15001, DockPanelId::ColorChooser}, {15002, DockPanelId::ColorEditor}, {15003, DockPanelId::Layers},
    {15005, DockPanelId::Tool},         {15011, DockPanelId::Swatches},
};

}  // namespace

bool PanelOfPageCommand(uint32_t command, DockPanelId& panel) {
  for (const PageCommand& row : kPageCommands) {
    if (row.command != command) continue;
    panel = row.panel;
    return true;
  }
  return false;
}

void DockPanelHost::CreateDockPanels() {
  if (!m_set || m_created) return;
  m_set->CreateDockPanels();
  m_created = true;
}

void DockPanelHost::DestroyDockPanels() {
  if (!m_set || !m_created) return;
  m_set->DestroyDockPanels();
  m_created = false;
}

bool DockPanelHost::TogglePage(uint32_t command) {
  DockPanelId id{};
  if (!PanelOfPageCommand(command, id)) return false;
  if (IDockWin* panel = m_set ? m_set->Panel(id) : nullptr) panel->Show(panel->IsShown() ? FALSE : TRUE);
  return true;
}

void DockPanelHost::PageVisibility(std::array<bool, kPageCommandLast - kPageCommandFirst + 1>& visible) const {
  for (const PageCommand& row : kPageCommands) {
    const IDockWin* panel = m_set ? m_set->Panel(row.panel) : nullptr;
    // The 14 slots run from 14998 to 15011, so 15011 lands in slot 13. Ids that are no toggle,
    // such as 15004 in slot 6, keep the caller's value.
    visible[row.command - kPageCommandFirst] = panel && panel->IsShown();
  }
}
