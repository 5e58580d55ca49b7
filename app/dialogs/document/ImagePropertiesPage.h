// One page of the New dialog: the description of a bitmap (type 0) or an
// animation (type 1) in the host's panes, a bit depth, and a background
// colour with its opacity. Tells its parent of every change with WM_NOTIFY,
// code -1, from its own control id.
#pragma once

#include <cstdint>

#include "app/dialogs/document/NewDocRecord.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/pixels/ColorValue.h"
#include "pluginhost/ui/colors/CtlSwatch.h"
#include "pluginhost/ui/panes/LengthDelayPane.h"
#include "pluginhost/ui/panes/LengthPane.h"
#include "pluginhost/ui/panes/ResolutionPane.h"

class ImagePropertiesPage : public Dialog {
 public:
  static constexpr UINT kTemplateId = 153;
  static constexpr int kWidthPane = 1071;
  static constexpr int kHeightPane = 1073;
  static constexpr int kLengthDelayPane = 1076;
  static constexpr int kResolutionPane = 1078;
  static constexpr int kEditColor = 1087;
  static constexpr int kOpacitySlider = 1154;
  static constexpr int kSwatch = 1155;
  static constexpr int kAnimationGroup = 1156;
  static constexpr int kDepthCombo = 1157;
  static constexpr int kOpacityText = 1162;
  static constexpr int kLengthLabel = 1163;
  static constexpr int kDelayLabel = 1164;

  explicit ImagePropertiesPage(uint32_t typeIndex);

  // Made modeless over the parent's placeholder, taking the given id.
  Status Create(HWND parent, UINT placeholderId, UINT pageId);
  uint32_t TypeIndex() const { return m_typeIndex; }

  // The page's values, with the pixel fields worked out from the panes.
  void ControlsToValues();
  void ValuesToControls();
  // The record of the page: kind, the values, the background at 16 bits
  // with the opacity as its alpha, one frame for a bitmap.
  NewDocRecord ToRecord();
  void FromRecord(const NewDocRecord& record);

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void NotifyParent();
  void UpdateOpacityText();
  void UpdateOpacityRange();
  uint16_t OpacityAlpha() const;

  uint32_t m_typeIndex;
  bool m_updating = false;
  NewDocRecord m_values;
  ColorValue m_color{};
  LengthPane m_width;
  LengthPane m_height;
  ResolutionPane m_resolution;
  LengthDelayPane m_lengthDelay;
  SliderField m_opacity;
  CtlSwatch m_swatch;
};
