// Change Frame Name: a name for the chosen frames, typed without the
// characters a file name cannot hold, with presets. Its last state is
// "Dialogs\DlgFrameName\Data".
#pragma once

#include <memory>
#include <vector>

#include "app/dialogs/commands/CommandRecords.h"
#include "framework/core/base/String.h"
#include "framework/core/dialogs/CharFilterEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

class DlgFrameName : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 194;
  static constexpr int kNameField = 1069;
  static constexpr int kFramesPane = 1264;
  static constexpr int kPresets = 1265;
  static constexpr uint32_t kPresetGroup = 6;

  // The names of the selected frames; none when no frame is selected.
  explicit DlgFrameName(std::vector<String> selectedNames);
  ~DlgFrameName() override;

  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const FrameNameRecord& Result() const { return m_record; }

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ShowRecord();
  void ReadRecord();

  std::vector<String> m_selectedNames;
  FrameNameRecord m_record;
  bool m_updating = false;
  CharFilterEdit m_nameFilter;
  FramesToModifyPane m_frames;
  std::unique_ptr<PresetPane> m_presets;
};

// 0 with the chosen frames and name, 0x40002 when cancelled.
Status ChooseFrameName(HWND owner, std::vector<String> selectedNames, FrameNameRecord& result);
