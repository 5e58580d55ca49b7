// What every value pane shares: a modeless child dialog made in place of a
// placeholder control of its parent, silent while it sets its own controls,
// telling its parent of each user edit (WM_NOTIFY code -1), enabling all its
// controls together, re-arranging them from its layout table when resized
// and passing Escape on to the dialog that holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/layout/DlgLayout.h"
#include "framework/core/dialogs/Dialog.h"

// Change notice codes of the panes.
constexpr UINT kPaneChanged = 0xFFFFFFFFu;
constexpr UINT kPaneUnitChanged = 0xFFFFFFFEu;

class ValuePane : public Dialog {
 public:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The pane takes the placeholder's rectangle, its place in Z order and its
  // id; without a placeholder (or with id 0, which names none) it is made at
  // an empty rectangle with that id.
  // The style bits are added to the pane window's. 0x40002 when no window.
  Status CreateInPlace(UINT templateId, HWND parent, UINT placeholderId, DWORD extraStyle = 0);

  // The pane's own messages; answers TRUE when handled (with *result set).
  virtual BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) = 0;
  // WM_ENABLE: the base enables every control of the pane.
  virtual void EnableControls(BOOL enable);

  // The pane's layout table, applied on every resize once the pane's own
  // controls are made.
  void SetLayout(std::vector<DlgLayoutItem> rows) { m_layoutRows = std::move(rows); }
  void NotifyChange(UINT code = kPaneChanged);
  HWND Item(int controlId) const;

  uint32_t m_updating = 1;

 private:
  std::vector<DlgLayoutItem> m_layoutRows;
  DlgLayout m_paneLayout;
  UINT m_templateId = 0;
};

// Escape inside a pane or page frame reaches the dialog holding it.
void ForwardCancelToParent(HWND window);

// The selection's item data, or CB_ERR's -1 when nothing is selected.
LRESULT ComboSelectedData(HWND combo);
// Selects the first entry whose item data equals the value: its index, or -1
// with no selection.
int SelectComboItemByData(HWND combo, LPARAM value);
