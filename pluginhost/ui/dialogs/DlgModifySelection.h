// The sheet in which the user picks a selection modifier and edits its
// settings on the "Modify" page. OK stores every listed plug-in's set in
// the catalogue and the choice under "Dialogs"; there is no preview.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/PropSheet.h"
#include "imaging/document/DocData.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/ui/dialogs/HostPage.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// "Data" under "Dialogs\DlgModifySelection": the plug-in chosen at OK.
struct ModifySelectionRecord {
  uint32_t index = 0;
  // Zero-terminated within the field.
  char progId[100] = {};
};
static_assert(sizeof(ModifySelectionRecord) == 104);

class DlgModifySelection : public PropSheet, public HostUIBase, private PresetOwner {
 public:
  static constexpr UINT kTemplate = 203;
  static constexpr int kPresetId = 1305;
  static constexpr int kComboId = 1307;
  static constexpr uint32_t kCategory = 0x200000;

  // documentKind 1 bitmap, 2 animation; a null or all-zero class preselects none.
  DlgModifySelection(PluginCatalog& catalog, uint32_t documentKind, const CLSID* preset);
  ~DlgModifySelection() override;

  void SetDocument(DocData* data) { m_document.Set(data); }
  // Adds the page and runs the sheet: IDOK, IDCANCEL, or 0 when closed.
  INT_PTR AddPages(HWND owner);
  const ModifySelectionRecord& GetRecord() const { return m_record; }

  HRESULT OnChange() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  PPModifySelection& Page() { return m_page; }

 private:
  void OnInitDialog(HWND window);
  bool FillCombo(HWND window);
  void Preselect();
  void SelectPlugin();
  void OnOK();
  HWND Combo() const;

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;

  PluginCatalog& m_catalog;
  ModifySelectionRecord m_record;
  RefPtr<DocData> m_document;
  uint32_t m_creatingPage = 1;
  PresetPane m_presets;
  PPModifySelection m_page;
  std::vector<ParameterSet> m_sets;
  int32_t m_current = -1;
  uint32_t m_documentKind;
  CLSID m_presetClsid{};
};
