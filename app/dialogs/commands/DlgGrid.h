// Grid Settings: the spacing and offset of the grid in the document's units,
// its colour and opacity, and whether it shows and snaps. An offset stays
// within one spacing and within the image. Its last state is
// "Dialogs\DlgGrid\Data".
#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/commands/CommandRecords.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/colors/CtlSwatch.h"
#include "pluginhost/ui/panes/LengthPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

struct GridSource {
  int32_t width = 1;
  int32_t height = 1;
  double resolution = 75.0;
};

class DlgGrid : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 188;
  static constexpr int kShowGrid = 1014;
  static constexpr int kSnapToGrid = 1015;
  static constexpr int kPresets = 1223;
  static constexpr int kSpacingX = 1238;
  static constexpr int kSpacingY = 1239;
  static constexpr int kOffsetX = 1240;
  static constexpr int kOffsetY = 1241;
  static constexpr int kSwatch = 1242;
  static constexpr int kEditColor = 1243;
  static constexpr int kOpacity = 1262;
  static constexpr int kOpacityText = 1263;
  static constexpr uint32_t kPresetGroup = 13;

  explicit DlgGrid(const GridSource& source);
  ~DlgGrid() override;

  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const GridRecord& Result() const { return m_record; }

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ShowRecord();
  void ReadRecord();
  // Each offset within 0 .. min(spacing, image size) - 1 pixels.
  void LimitOffsets();
  void UpdateOpacity();

  GridSource m_source;
  bool m_updating = false;
  GridRecord m_record;
  LengthPane m_lengths[4];
  SliderField m_opacity;
  CtlSwatch m_swatch;
  std::unique_ptr<PresetPane> m_presets;
};
