// The Resize dialog: two methods, each with its page (change the canvas
// around an anchor, or stretch the image), a resolution, and an info part
// with the current and new sizes. Its last state is "Dialogs\DlgSize\Data".
#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/document/ResizePage.h"
#include "app/dialogs/document/ResizeRecords.h"
#include "framework/core/dialogs/DetailsToggle.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/LengthPane.h"
#include "pluginhost/ui/panes/ResolutionPane.h"

class DlgSize : public Dialog {
 public:
  static constexpr UINT kTemplateId = 171;
  static constexpr int kCurrentUnit = 1176;
  static constexpr int kNewUnit = 1177;
  static constexpr int kResolution = 1178;
  static constexpr int kNewSize = 1179;
  static constexpr int kNewBytes = 1181;
  static constexpr int kChangeDimensions = 1195;
  static constexpr int kStretch = 1196;
  static constexpr int kPagePlaceholders[2] = {1197, 5255};
  static constexpr int kCurrentSize = 5244;
  static constexpr int kCurrentBytes = 5245;
  static constexpr int kInfoButton = 1292;

  explicit DlgSize(const ResizeSource& source);
  ~DlgSize() override;

  // 1 after OK with the result, 0 after Cancel.
  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const DlgSizeRecord& Result() const { return m_result; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ShowMethodPage();
  void UpdateInfo(uint32_t changed);
  void OnOK();
  uint32_t Method() const;

  ResizeSource m_source;
  DetailsToggle m_info;
  LengthPane m_currentUnit;
  LengthPane m_newUnit;
  ResolutionPane m_resolution;
  std::unique_ptr<ResizePage> m_pages[2];
  bool m_updating = false;
  int32_t m_newWidth = 0;
  int32_t m_newHeight = 0;
  DlgSizeRecord m_record;
  DlgSizeRecord m_result;
};

// The Resize command's dialog: 0 with the record (method at 224, new size in
// pixels at 232 and 236), 0x40002 when cancelled.
Status ChooseNewSize(HWND owner, const ResizeSource& source, DlgSizeRecord& result);
