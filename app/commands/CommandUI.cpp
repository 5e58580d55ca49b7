/*
 * Connects the state table and the menu builders to the application. Install registers this object
 * as state provider and tick handler, and the destructor withdraws it. When a menu is updated, its
 * dynamic lists are rebuilt from the source first and the states are applied afterwards.
 * QueryState takes a fresh snapshot for each question, so no state is cached between items or
 * ticks.
 */
#include "app/commands/CommandUI.h"

#include "app/commands/CommandNames.h"
#include "framework/core/keys/ShortcutInstall.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/win32.h"

CommandUI::~CommandUI() {
  // Install sets m_application only after its steps have succeeded, so a failed or skipped Install
  // leaves nothing to withdraw here.
  if (m_application == nullptr) return;
  // The provider is cleared only when it is still this object, so a later one is left in place.
  if (m_application->GetCommandStates() == this) m_application->SetCommandStates(nullptr);
  m_application->SetTickHandler(nullptr);
}

Status CommandUI::Install(Application& application, const char* keyFileName, DocCommandProcessor& processor) {
  if (const Status status = SetCommandTable(kCommandNames); status != 0) return status;
  m_shortcutRecords = std::make_unique<ProcessorShortcuts>(processor);
  // A warning (the installed key file used for the user's) still installs.
  const Status shortcuts = InstallShortcuts(application, keyFileName, this, m_shortcutRecords.get());
  // Either of the two low bits stops the installation; a status with only higher bits set goes on
  // and is returned at the end.
  if (shortcuts & 3) return shortcuts;
  m_application = &application;
  application.SetCommandStates(this);
  application.SetTickHandler(this);
  return shortcuts;
}

int32_t CommandUI::QueryState(uint32_t command, uint32_t) {
  CommandContext context;
  m_source.Snapshot(context);
  const int32_t state = CommandState(context, command);
  // The table has precedence, and the option binding is asked only for ids it does not know.
  if (state != kStateNoAnswer || context.closePending) return state;
  int32_t option = kStateNoAnswer;
  return m_source.OptionState(command, option) ? option : kStateNoAnswer;
}

// Every builder is offered every popup and does nothing where its items are absent, so no popup
// needs to be known by its place in the menu bar. Submenus are visited last, after this level's
// items have settled.
void CommandUI::RebuildPopup(HMENU popup) {
  SetUndoRedoTexts(popup, m_source.UndoText(), m_source.RedoText());
  for (const LayerMenuList& list : {kLayerListMenu, kShownListMenu, kExclusiveListMenu}) {
    RebuildLayerList(popup, list, m_source.LayerItems(list));
  }
  for (const PluginMenuList& list : kPluginMenus) RebuildPluginList(popup, list, m_source.PluginItems(list));
  CommandContext context;
  m_source.Snapshot(context);
  const bool picture = context.hasDocument && (context.kind == 1 || context.kind == 2);
  RebuildRepeatList(popup, picture, m_source.RepeatItems());
  for (int position = 0; position < GetMenuItemCount(popup); ++position) {
    if (const HMENU submenu = GetSubMenu(popup, position)) RebuildPopup(submenu);
  }
}

namespace {

// The plug-in and repeat lists: their items have states of their own.
bool InBuiltList(UINT id) {
  if (id >= kRepeatFirst && id <= kRepeatLast) return true;
  for (const PluginMenuList& list : kPluginMenus) {
    if (id >= list.first && id <= list.last) return true;
  }
  return false;
}

}  // namespace

void CommandUI::ApplyStates(HMENU menu) {
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    if (const HMENU submenu = GetSubMenu(menu, position)) {
      ApplyStates(submenu);
      continue;
    }
    const UINT id = GetMenuItemID(menu, position);
    int32_t state = QueryState(id, 0);
    // kStateNoAnswer has the sign bit set, so state >= 0 means that some answer was given.
    if (InBuiltList(id) && state >= 0) {
      // A list item keeps its check and radio mark, and a greyed placeholder
      // stays greyed; the table only decides whether the others are enabled.
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_STATE | MIIM_FTYPE;
      GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item);
      const bool placeholder = (item.fState & MFS_GRAYED) != 0 && (item.fType & MFT_RADIOCHECK) == 0;
      // An enabled plug-in item that is checked with the radio type comes out as 0x40000003; a
      // placeholder comes out as 0.
      state = ((state & kStateEnabled) != 0 && !placeholder ? kStateEnabled : 0) |
              ((item.fState & MFS_CHECKED) != 0 ? kStateChecked : 0) |
              ((item.fType & MFT_RADIOCHECK) != 0 ? kStateRadio : 0);
    }
    ApplyMenuState(menu, position, state, true);
  }
}

Status CommandUI::UpdateMenu(HMENU menu) {
  // The Toolbars and Pages lists name the frame's dock windows.
  if (MDIFrame* frame = MDIFrame::GetMain()) frame->FillDockWinMenus(menu);
  // The rebuild has to come first. Repeat items have no radio type, so one still greyed from an
  // earlier update would be taken for a placeholder by ApplyStates and stay greyed.
  RebuildPopup(menu);
  ApplyStates(menu);
  return 0;
}

void CommandUI::OnTick(uint32_t periodic) {
  // The source refreshes before the toolbars are updated, so they follow the frame's newest state.
  m_source.RefreshOnTick(periodic);
  UpdateToolbars();
}
