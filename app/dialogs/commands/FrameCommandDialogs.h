// Insert Frames, Slide Layers and Advanced Frame Selection: small dialogs
// that show their remembered record, and store it again on OK.
#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/commands/CommandRecords.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/panes/LengthDelayPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// Asks how many frames to insert, as a length and a delay, and whether they are empty or
// duplicates and go before or after. Run gives 1 for OK and 0 for Cancel; the record's count is
// worked out from the length only on OK, so read Result after a 1.
class DlgInsertFrames : public Dialog {
 public:
  static constexpr UINT kTemplateId = 183;
  static constexpr int kEmpty = 1118;
  static constexpr int kLengthDelay = 1121;
  static constexpr int kDuplicates = 1122;
  static constexpr int kBefore = 1132;
  static constexpr int kAfter = 1133;

  DlgInsertFrames();
  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const InsertFramesRecord& Result() const { return m_record; }
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  InsertFramesRecord m_record;
  LengthDelayPane m_lengthDelay;
};

// The record holds an amount for each direction, and its right flag picks the field that shows. As
// the preset pane's owner it hands out and takes back the whole record.
class DlgLayerSlide : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 187;
  static constexpr int kLayersPane = 1222;
  static constexpr int kPresets = 1223;
  static constexpr int kLeftAmount = 1225;
  static constexpr int kRightAmount = 1226;
  static constexpr int kDirection = 1227;
  static constexpr uint32_t kPresetGroup = 12;

  // The amounts go no further than the document's frames.
  explicit DlgLayerSlide(uint32_t frameCount);
  ~DlgLayerSlide() override;
  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const LayerSlideRecord& Result() const { return m_record; }
  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowRecord();
  void ReadRecord();

  // Never 0. It stays declared ahead of m_left and m_right, whose constructors take it as their
  // upper limit.
  uint32_t m_frameCount;
  // True only while ShowRecord runs; the message handlers then ignore changes.
  bool m_updating = false;
  LayerSlideRecord m_record;
  NumEdit m_left;
  NumEdit m_right;
  LayersToModifyPane m_layers;
  // Null until WM_INITDIALOG makes the pane, so handlers test it before use.
  std::unique_ptr<PresetPane> m_presets;
};

// Edits a select amount and a skip amount, plus a frames choice that is set afresh from the
// selection at each opening. Nothing is stored unless the dialog ends with OK.
class DlgAdvancedFrameSelection : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 239;
  static constexpr int kSkip = 1259;
  static constexpr int kFramesPane = 1466;
  static constexpr int kPresets = 1467;
  static constexpr int kSelect = 1469;
  static constexpr uint32_t kPresetGroup = 22;

  explicit DlgAdvancedFrameSelection(uint32_t selectedFrames);
  ~DlgAdvancedFrameSelection() override;
  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const FrameSelectionRecord& Result() const { return m_record; }
  Status GetData(void** block, uint32_t* size) override;
  // A preset leaves the frames choice as it is.
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowRecord();
  void ReadRecord();

  // Used once, in WM_INITDIALOG, to pick the starting frames choice.
  uint32_t m_selectedFrames;
  // Keeps ShowRecord's own changes from marking the preset as modified.
  bool m_updating = false;
  FrameSelectionRecord m_record;
  NumEdit m_select;
  NumEdit m_skip;
  FramesToModifyPane m_frames;
  std::unique_ptr<PresetPane> m_presets;
};
