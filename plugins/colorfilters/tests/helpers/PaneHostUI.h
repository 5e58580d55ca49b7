// A host that makes colour and fill-mode panes as the real one does, in
// miniature: a child window in place of the placeholder that keeps a colour
// (blue, green, red, alpha), and for the fill-mode pane a mode, and tells the
// page of a user's pick by WM_NOTIFY from the placeholder's id.
#pragma once

#include <cstdint>

#include "platform/window.h"

#include "plugins/server/tests/helpers/FakeHostUI.h"

class PaneHostUI : public FakeHostUI {
 public:
  HRESULT CreateColorPane(HWND parent, int32_t placeholderId, uint32_t compact, ColorOpacityPane** pane) override;
  HRESULT DestroyPane(ColorOpacityPane* pane) override;
  HRESULT GetColor(ColorOpacityPane* pane, uint16_t colour[4]) override;
  HRESULT SetColor(ColorOpacityPane* pane, const uint16_t colour[4]) override;
  HRESULT GetPaneWindow(ColorOpacityPane* pane, HWND* window) override;
  HRESULT CreateFillModePane(HWND parent, int32_t placeholderId, uint32_t offered, FillModePane** pane) override;
  HRESULT DestroyPane(FillModePane* pane) override;
  HRESULT GetFillMode(FillModePane* pane, uint32_t* mode) override;
  HRESULT SetFillMode(FillModePane* pane, uint32_t mode) override;
  HRESULT GetFillModeColor(FillModePane* pane, uint16_t colour[4]) override;
  HRESULT SetFillModeColor(FillModePane* pane, const uint16_t colour[4]) override;
  HRESULT GetPaneWindow(FillModePane* pane, HWND* window) override;
  HRESULT GetFillModeParams(FillModePane* pane, ParamValue* values) override;
  HRESULT SetFillModeParams(FillModePane* pane, const ParamValue* values) override;
  using FakeHostUI::DestroyPane;
  using FakeHostUI::GetPaneWindow;

  // The user picks a colour in the colour pane.
  void PickColor(const uint16_t colour[4]);
  // The user picks a mode in the fill-mode pane.
  void PickMode(uint32_t mode);

  HWND paneWindow_{};
  int32_t paneId_ = 0;
  uint16_t colour_[4] = {};
  int colourPanesDestroyed = 0;

  HWND fillWindow_{};
  int32_t fillId_ = 0;
  uint32_t offeredModes_ = 0;
  uint32_t mode_ = 0;
  uint16_t fillColour_[4] = {};
  // Bit 0 the mode list, bit 1 the colour part.
  uint32_t fillEnabled_ = 1;
  int fillPanesDestroyed = 0;
};
