// A host that makes colour panes as the real one does, in miniature: a
// child window in place of the placeholder that keeps a colour (blue, green,
// red, alpha) and tells the page of a user's pick by WM_NOTIFY from the
// placeholder's id.
#pragma once

#include <cstdint>

#include "plugins/server/tests/helpers/FakeHostUI.h"

class PaneHostUI : public FakeHostUI {
 public:
  HRESULT CreateColorPane(HWND parent, int32_t placeholderId, uint32_t compact, ColorOpacityPane** pane) override;
  HRESULT DestroyPane(ColorOpacityPane* pane) override;
  HRESULT GetColor(ColorOpacityPane* pane, uint16_t colour[4]) override;
  HRESULT SetColor(ColorOpacityPane* pane, const uint16_t colour[4]) override;
  HRESULT GetPaneWindow(ColorOpacityPane* pane, HWND* window) override;
  using FakeHostUI::DestroyPane;
  using FakeHostUI::GetPaneWindow;

  // The user picks a colour in the pane.
  void PickColor(const uint16_t colour[4]);

  HWND paneWindow_{};
  int32_t paneId_ = 0;
  uint16_t colour_[4] = {};
  int colourPanesDestroyed = 0;
};
