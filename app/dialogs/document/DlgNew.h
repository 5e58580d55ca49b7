// The New Document dialog: a list of the two document kinds, each with its
// page and its preset list, the uncompressed size of the described document
// and the free swap space. It remembers every kind's record and the kind
// last chosen under "Dialogs\DlgNew".
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/dialogs/document/ImagePropertiesPage.h"
#include "app/dialogs/document/NewDocRecord.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// The New command's dialog: 0 with the record to hand to the new-document
// command, 0x40002 when cancelled.
Status ChooseNewDocument(HWND owner, NewDocRecord& record);

class DlgNew : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplateId = 110;
  static constexpr int kTypeList = 1011;
  static constexpr int kPresetPlaceholder = 1152;
  static constexpr int kPagePlaceholder = 1153;
  static constexpr int kEstimate = 1158;
  static constexpr int kSwapLabel = 1159;
  static constexpr int kSwapSpace = 1160;
  // The pages' own control ids.
  static constexpr UINT kPageIds[2] = {1165, 1166};
  static constexpr uint32_t kPresetGroups[2] = {18, 19};

  DlgNew();
  ~DlgNew() override;

  // 0 when cancelled, else the chosen kind (1 bitmap, 2 animation), whose
  // record Result() then holds.
  INT_PTR Run(HWND owner) { return DoModal(kTemplateId, owner); }
  const NewDocRecord& Result() const { return m_result; }

  // The records of the registry, each the built-in default unless stored
  // as exactly 104 bytes of REG_BINARY.
  void LoadSettings();
  void SaveSettings() const;
  const std::array<NewDocRecord, 3>& Stored() const { return m_stored; }

  // The preset panes' view of the current page's record.
  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitDialog(HWND window);
  void ShowType(int32_t index);
  void UpdateEstimate(uint32_t index);
  void UpdateSwapSpace();
  void OnOK();
  ImagePropertiesPage* Page(int32_t index) const;

  HWND m_list{};
  // The types' icons at 16 and 32 pixels; the list view only borrows them.
  HIMAGELIST m_smallIcons{};
  HIMAGELIST m_largeIcons{};
  std::unique_ptr<ImagePropertiesPage> m_pages[2];
  std::unique_ptr<PresetPane> m_presets[2];
  int32_t m_current = -1;
  // Pages report their first values while the dialog is still being made.
  bool m_ready = false;
  uint32_t m_lastType = 0;
  NewDocRecord m_result;
  std::array<NewDocRecord, 3> m_stored;
};
