/*
 * Builds the plug-in bars from the catalogue and shows which tool is chosen. PressChosenTool works
 * in two passes: it first turns the choice into a command id, then sends the buttons of both tool
 * bars a pressed or released state, so choosing a tool on one bar also releases the button on the
 * other.
 */
#include "app/bars/PluginBars.h"

#include "platform/commctrl_bars.h"
#include "pluginhost/ui/toolbars/PluginToolbar.h"

namespace {

struct ToolBar {
  size_t bar;
  uint32_t category;
  int firstCommand;
};
// Where CreateCommandBars keeps the two tool bars, and their first buttons.
constexpr ToolBar kToolBars[] = {{kFixedToolbarCount, PluginToolbar::kToolCategory, 9000},
                                 {kFixedToolbarCount + 1, PluginToolbar::kSelectionCategory, 10000}};

}  // namespace

std::unique_ptr<IDockWin> PluginBarsFactory::CreateBar(CommandBarKind kind, const CommandBarDescription& description) {
  if (kind != CommandBarKind::DrawTools && kind != CommandBarKind::SelectionTools && kind != CommandBarKind::Filters) {
    return nullptr;
  }
  String title;
  title.LoadString(description.titleId);
  return CreatePluginToolbar(m_catalog, kind, description, title);
}

void PressChosenTool(const CommandBars& bars, PluginCatalog& catalog, const ToolChoice& choice) {
  // 0 lies below both command ranges, so when no tool is found no button matches and they are
  // released.
  int chosen = 0;
  int32_t ordinal = 0;
  for (const ToolBar& tools : kToolBars) {
    if (choice.tool != ToolChoice::kNone && choice.toolMode == tools.category &&
        catalog.OrdinalOf(choice.tool, &ordinal, tools.category) == kStatusOk) {
      // Ordinal 3 in the selection category gives command 10003.
      chosen = tools.firstCommand + ordinal;
    }
  }
  for (const ToolBar& tools : kToolBars) {
    auto* bar = dynamic_cast<IFrameToolbar*>(bars.bars[tools.bar].get());
    const HWND control = bar ? bar->GetToolbarControl() : HWND();
    // A bar that was not made, or has no toolbar control, is skipped.
    if (!control) continue;
    const int count = static_cast<int>(SendMessageA(control, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      TBBUTTON button{};
      if (!SendMessageA(control, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) continue;
      // Separators are not buttons and have no pressed state to set.
      if (button.fsStyle & TBSTYLE_SEP) continue;
      SendMessageA(control, TB_PRESSBUTTON, static_cast<WPARAM>(button.idCommand),
                   MAKELPARAM(button.idCommand == chosen ? 1 : 0, 0));
    }
  }
}
