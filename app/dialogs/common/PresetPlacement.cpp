/*
 * Makes preset panes over a dialog's placeholder and then destroys it. The placeholder is looked
 * up once, before any pane exists, because the panes take over its id and a later lookup could
 * find a pane instead.
 */
#include "app/dialogs/common/PresetPlacement.h"

#include "framework/controls/fields/Placeholder.h"
#include "platform/window.h"

namespace {

// Gives the pane its group and owner before its window is created. The pane object is returned
// even when the window could not be made, so callers that use the window must check GetHandle.
std::unique_ptr<PresetPane> PaneAt(HWND dialog, UINT id, const RECT& rect, uint32_t group, PresetOwner* owner,
                                   UINT show) {
  auto pane = std::make_unique<PresetPane>(0);
  pane->SetOwnerSettings(group, owner);
  if (pane->Create(dialog, id) == 0 && pane->GetHandle()) {
    SetWindowPos(pane->GetHandle(), HWND{}, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | show);
  }
  return pane;
}

}  // namespace

std::unique_ptr<PresetPane> CreatePresetPane(HWND dialog, UINT placeholderId, uint32_t group, PresetOwner* owner) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(dialog, placeholderId, &rect);
  auto pane = PaneAt(dialog, placeholderId, rect, group, owner, SWP_SHOWWINDOW);
  if (placeholder) DestroyWindow(placeholder);
  return pane;
}

// Both groups and panes must hold at least count entries. The panes share one rectangle and one
// id, so the caller has to keep them apart by pointer and show one at a time.
void CreateHiddenPresetPanes(HWND dialog, UINT placeholderId, const uint32_t* groups, PresetOwner* owner,
                             std::unique_ptr<PresetPane>* panes, int count) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(dialog, placeholderId, &rect);
  for (int n = 0; n < count; ++n) panes[n] = PaneAt(dialog, placeholderId, rect, groups[n], owner, SWP_HIDEWINDOW);
  if (placeholder) DestroyWindow(placeholder);
}
