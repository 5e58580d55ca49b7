// One resize method's page of the Resize dialog: the new size in one of four
// change modes, each with its own pair of fields, the aspect ratio switch,
// its presets, and the anchor (page 0) or the resampling method (page 1).
// Tells the dialog with WM_NOTIFY code 1 after a width and 2 after a height.
#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/document/ResizeMath.h"
#include "app/dialogs/document/ResizeRecords.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/AnchorPane.h"
#include "pluginhost/ui/panes/ChangeModePane.h"
#include "pluginhost/ui/panes/LengthPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// The image a resize starts from.
struct ResizeSource {
  int64_t width = 1;
  int64_t height = 1;
  double resolution = 75.0;
  uint32_t bitsPerPixel = 32;
  uint32_t frames = 1;
  uint32_t layers = 1;
};

class ResizePage : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplates[2] = {167, 169};
  static constexpr uint32_t kPresetGroup = 20;
  static constexpr int kToWidth = 1159;
  static constexpr int kToHeight = 1160;
  static constexpr int kIncreaseWidth = 1161;
  static constexpr int kIncreaseHeight = 1162;
  static constexpr int kDecreaseWidth = 1163;
  static constexpr int kDecreaseHeight = 1164;
  static constexpr int kScaleWidth = 1165;
  static constexpr int kScaleHeight = 1128;
  static constexpr int kPresets = 1171;
  static constexpr int kKeepAspect = 1173;
  static constexpr int kMethodList = 1185;
  static constexpr int kModePane = 1198;
  static constexpr int kAnchorPane = 5248;
  static constexpr int kWidthPercentLabel = 5264;
  static constexpr int kHeightPercentLabel = 1202;
  static constexpr UINT kWidthChanged = 1;
  static constexpr UINT kHeightChanged = 2;

  ResizePage(uint32_t kind, const ResizeSource& source);
  ~ResizePage() override;

  Status Create(HWND parent, UINT placeholderId);
  void ShowValues(const ResizePageRecord& record);
  ResizePageRecord ReadValues();
  // The page's values in pixels and percent, for the new size.
  ResizeValues Values() const;
  // Writes back the field the aspect ratio made follow.
  void ShowFollowed(const ResizeValues& values, uint32_t changed);
  bool KeepsAspect() const;
  void SetResolution(double dotsPerInch);

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ApplyLimits();
  void ShowModeFields();
  void Changed(UINT code);
  LengthPane& Length(int id);

  uint32_t m_kind;
  ResizeSource m_source;
  bool m_updating = false;
  ResizePageRecord m_values;
  LengthPane m_lengths[6];
  NumEdit m_scaleWidth;
  NumEdit m_scaleHeight;
  ChangeModePane m_mode;
  AnchorPane m_anchor;
  std::unique_ptr<PresetPane> m_presets;
};
