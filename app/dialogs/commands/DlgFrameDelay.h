// Change Frame Delays: a new delay for the chosen frames by one of four
// modes, with the current and the resulting delay in an info part, and
// presets. Its last state is "Dialogs\DlgFrameDelay\Data".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/dialogs/commands/CommandRecords.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/DetailsToggle.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/ChangeModePane.h"
#include "pluginhost/ui/panes/FrameDelayPane.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// The frames the dialog works on.
struct FrameDelaySource {
  // Every frame's delay in nanoseconds.
  std::vector<int64_t> delays;
  std::vector<uint32_t> selected;
  uint32_t current = 0;
};

class DlgFrameDelay : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr int kToDelay = 1126;
  static constexpr int kScale = 1127;
  static constexpr int kCurrentDelay = 1131;
  static constexpr int kNewDelay = 1132;
  static constexpr int kPresets = 1134;
  static constexpr int kIncrease = 1151;
  static constexpr int kDecrease = 1152;
  static constexpr int kInfoButton = 1200;
  static constexpr int kModePane = 1201;
  static constexpr int kPercentLabel = 5263;
  static constexpr int kFramesPane = 14965;
  static constexpr uint32_t kPresetGroup = 7;

  explicit DlgFrameDelay(FrameDelaySource source);
  ~DlgFrameDelay() override;

  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const FrameDelayRecord& Result() const { return m_result; }
  // The delay the info part shows for the chosen frames.
  int64_t NewDelay() const { return m_newDelay; }

  Status GetData(void** block, uint32_t* size) override;
  // A preset leaves the frames choice and the info part as they are.
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ShowRecord();
  void ReadRecord();
  void ShowModeField();
  void UpdateInfo();
  int64_t CurrentDelay() const;

  FrameDelaySource m_source;
  bool m_updating = false;
  FrameDelayRecord m_record;
  FrameDelayRecord m_result;
  int64_t m_newDelay = 0;
  DetailsToggle m_info;
  FrameDelayPane m_values[3];
  FrameDelayPane m_shown[2];
  NumEdit m_scale;
  FramesToModifyPane m_frames;
  ChangeModePane m_mode;
  std::unique_ptr<PresetPane> m_presets;
};
