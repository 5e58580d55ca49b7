// The fill-mode pane lent to plug-in pages: a combo of the offered fill
// modes and a colour pane that counts only for "Custom Color...".
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "pluginhost/ui/panes/ValuePane.h"

class FillModePane : public ValuePane {
 public:
  static constexpr UINT kTemplateId = 205;
  static constexpr int kLabelId = 1166;
  static constexpr int kComboId = 1311;
  static constexpr int kColorPaneId = 1155;
  static constexpr uint32_t kCustomColorMode = 2;
  static constexpr uint32_t kModesEnabled = 1;
  static constexpr uint32_t kColorEnabled = 2;

  // The combo box and the colour pane take the pane's width.
  FillModePane() { SetLayout({Stretched(kComboId), Stretched(kColorPaneId)}); }

  Status Create(HWND parent, UINT placeholderId, uint32_t offeredModes, DWORD style);
  void SetMode(uint32_t mode);
  uint32_t GetMode() const { return m_mode; }
  void SetColor(const uint16_t bgra[4]) { m_colorPane.SetColor(bgra); }
  void GetColor(uint16_t bgra[4]) const { m_colorPane.GetColor(bgra); }
  void SetEnabledStates(uint32_t bits);
  uint32_t GetEnabledStates() const { return m_enabledStates; }

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
  void EnableControls(BOOL enable) override;

 private:
  void OnInitDialog();
  void UpdateColorControls();

  uint32_t m_mode = 0;
  ColorOpacityPane m_colorPane{0};
  uint32_t m_offeredModes = 0xFFFFFFFFu;
  uint32_t m_enabledStates = 0xFFFFFFFFu;
};
