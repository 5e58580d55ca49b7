// The colour-reduction block export filters put on their options pages:
// target format, transparency, palette, colour count, dithering and a
// palette per frame, read and written as eight parameters. Edits go to a
// listener's OnChange instead of the parent.
#pragma once

#include <cstdint>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/ui/panes/ColorOptionsData.h"
#include "pluginhost/ui/panes/ValuePane.h"

class DlgColorOptions : public ValuePane {
 public:
  static constexpr UINT kTemplateId = 200;
  static constexpr int kModeComboId = 1273;
  static constexpr int kAlphaComboId = 1276;
  static constexpr int kPaletteComboId = 1275;
  static constexpr int kCountId = 1284;
  static constexpr int kDitherId = 1015;
  static constexpr int kDitherSliderId = 1279;
  static constexpr int kDitherLabelId = 1278;
  static constexpr int kPerFrameId = 1014;
  static constexpr uint32_t kFormatCount = IHostUI::kColorFormatFlagWords;
  // Format flags: offered, preselected, and the transparency kinds allowed.
  static constexpr uint32_t kOffered = 0x10;
  static constexpr uint32_t kPreselected = 0x20;
  // Options: the "Palette for each frame" box.
  static constexpr uint32_t kPerFrameOption = 0x2;
  static constexpr uint32_t kParamCount = IHostUI::kColorReductionParamCount;

  explicit DlgColorOptions(IHostUI* listener);
  ~DlgColorOptions() override;

  Status Create(HWND parent, UINT placeholderId, const uint32_t formatFlags[kFormatCount], uint32_t options);
  int GetParams(ParamValue* values);
  int SetParams(const ParamValue* values);
  // The stored record is written back.
  void OnDestroy() override { SaveData(); }

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  void OnInitDialog();
  void FillModes();
  void FillAlpha();
  void FillPalettes();
  void ResetCount();
  void UpdateControls();
  void Edited();
  uint32_t SelectedMode() const;
  bool Checked(int id) const;
  void SaveData();

  NumEdit m_count{2, 256, 256, 0, 0, 1, 10, 0};
  SliderField m_dither{100, 0, 100, 10, 1, 1};
  int32_t m_secondPercent = 100;
  IHostUI* m_listener;
  uint32_t m_formatFlags[kFormatCount] = {};
  ColorOptionsData m_data;
  uint32_t m_options = 3;
  // What GetParams reports while no Mode item is selected.
  int32_t m_lastMode = -1;
  bool m_dataLoaded = false;
};
