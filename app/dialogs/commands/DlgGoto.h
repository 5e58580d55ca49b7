// Go To: a frame by its number or a time. Its last state is
// "Dialogs\DlgGoto\Data".
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/TimeValuePane.h"

class DlgGoto : public Dialog {
 public:
  static constexpr UINT kTemplateId = 166;
  static constexpr int kTimePane = 1151;
  static constexpr int kByFrame = 1152;
  static constexpr int kByTime = 1153;
  static constexpr int kFrameField = 1154;

  explicit DlgGoto(uint32_t frameCount);

  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const GotoRecord& Result() const { return m_result; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void EnableByMode();

  uint32_t m_frameCount;
  GotoRecord m_record;
  GotoRecord m_result;
  TimeValuePane m_time;
  NumEdit m_frame;
};

// 0 with the frame (1-based, within the document) or the time, 0x40002 when cancelled.
Status ChooseGotoTarget(HWND owner, uint32_t frameCount, GotoRecord& result);
