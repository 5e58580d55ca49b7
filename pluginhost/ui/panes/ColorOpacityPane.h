// The colour pane lent to plug-in pages: a swatch with an edit button and
// an opacity slider in percent that edits the colour's alpha.
#pragma once

#include <cstdint>

#include "framework/controls/fields/SliderField.h"
#include "pluginhost/ui/colors/CtlSwatch.h"
#include "pluginhost/ui/panes/ValuePane.h"

class ColorOpacityPane : public ValuePane {
 public:
  static constexpr UINT kFullTemplate = 197;
  static constexpr UINT kCompactTemplate = 240;
  static constexpr int kSwatchId = 1155;
  static constexpr int kEditButtonId = 1087;
  static constexpr int kSliderId = 1072;
  static constexpr int kPercentId = 1073;

  explicit ColorOpacityPane(uint32_t compact);

  Status Create(HWND parent, UINT placeholderId);
  // Blue, green, red, alpha; silent.
  void SetColor(const uint16_t bgra[4]);
  void GetColor(uint16_t bgra[4]) const;
  CtlSwatch& Swatch() { return m_swatch; }

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  void OnInitDialog();
  void SliderFromAlpha(uint16_t alpha);
  void OnSliderValue(int32_t percent);
  void UpdateLabel();

  CtlSwatch m_swatch;
  SliderField m_slider{100, 0, 100, 10, 1, 1};
  uint32_t m_compact;
};
