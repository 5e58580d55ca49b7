// The "Save Options" sheet the save dialogs open: the user picks an export
// plug-in, edits its settings on the "File Options" and "Color" pages, and
// sees the document saved with them and read back, with the file's size and
// download time. The save runs on the dialog's own worker thread. OK stores
// every listed plug-in's set in the catalogue and the record under
// "Dialogs"; closing stores nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/PropSheet.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/ParameterSet.h"
#include "operations/preview/PreviewJobs.h"
#include "operations/progress/ProgressManager.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/ui/dialogs/HostPage.h"
#include "pluginhost/ui/dialogs/PreviewJobLink.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "pluginhost/ui/panes/DownloadTimePane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"
#include "pluginhost/ui/preview/PreviewPane.h"

// "Data" under "Dialogs\DlgSaveOptions".
struct SaveOptionsRecord {
  // Always 2: all frames and all layers are saved.
  uint32_t frames = 2;
  uint32_t layers = 2;
  // Zero-terminated within the field.
  char progId[100] = {};
  // The preview pane's view: 0 original, 2 new image.
  uint32_t view = 2;
  uint32_t rateKind = 1;
  uint32_t showPreview = 1;
  uint32_t setAsDefault = 0;
};
static_assert(sizeof(SaveOptionsRecord) == 124);

class DlgSaveOptions : public PropSheet, public HostUIBase, private ProgressOwner, private PresetOwner {
 public:
  static constexpr UINT kTemplate = 189;
  static constexpr int kPresetId = 1248;
  static constexpr int kComboId = 1249;
  static constexpr int kDefaultCheckId = 1014;
  static constexpr int kPreviewId = 5274;
  static constexpr int kSizeLabelId = 5270;
  static constexpr int kSizeId = 1262;
  static constexpr int kDownloadLabelId = 1261;
  static constexpr int kDownloadId = 1257;
  static constexpr int kFramesGroupId = 1405;
  static constexpr int kLayersGroupId = 1406;
  static constexpr int kFramesTextId = 1409;
  static constexpr int kLayersTextId = 1410;
  static constexpr uint32_t kCategory = 0x2;
  // Bit of the export flags of a format whose files can be read back for a preview.
  static constexpr uint32_t kPreviewFlag = 0x2;

  // documentKind 1 bitmap, 2 animation; the dialog reports its previews' progress through the manager.
  DlgSaveOptions(PluginCatalog& catalog, ProgressManager& progress, uint32_t documentKind);
  ~DlgSaveOptions() override;

  // What to save and the export plug-in to preselect (a catalogue index).
  void SetRequest(int32_t pluginIndex, const FrameLayerSelection& selection, DocData* data);
  // Adds the pages and runs the sheet: IDOK, or another result.
  INT_PTR AddPages(HWND owner);
  const SaveOptionsRecord& GetRecord() const { return m_record; }

  HRESULT OnChange() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // What the tests look at.
  PreviewPane& Pane() { return m_pane; }
  PPSaveOptions& OptionsPage() { return m_optionsPage; }
  PPColor& ColorPage() { return m_colorPage; }
  bool IsRunning() const { return m_running != 0; }
  DocData* Loaded() const { return m_held ? m_held->loaded.Get() : nullptr; }

 private:
  void OnInitDialog(HWND window);
  bool FillCombo(HWND window);
  void LoadRecord();
  void TakeRecord();
  HWND Combo() const;
  void SelectPlugin();
  void LeavePlugin();
  bool PreviewSupported();
  void ShowSizeControls(bool shown);
  void StartPreview();
  void OnPreviewAnswer(Status status, SavePreviewJob* answer);
  void OnPaneNotify(UINT code);
  void OnOK();

  // The progress manager's calls on the UI thread.
  void SetBusy(bool busy) override { ProgressOwner::SetBusy(busy); }
  void SetProgress(float percent) override;
  void SetStatusText(const String& text, bool) override;
  // The end of the preview's task.
  void ShowStatus(uint32_t status) override;

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;

  PluginCatalog& m_catalog;
  ProgressManager& m_progress;
  SaveOptionsRecord m_record;
  int32_t m_requestIndex = -1;
  FrameLayerSelection m_selection;
  RefPtr<DocData> m_data;
  uint32_t m_updating = 1;
  PresetPane m_presets;
  DownloadTimePane m_download;
  PPSaveOptions m_optionsPage;
  PPColor m_colorPage;
  PreviewPane m_pane;
  std::vector<ParameterSet> m_sets;
  int32_t m_current = -1;
  PreviewJobLink m_jobs;
  RefPtr<SavePreviewJob> m_held;
  uint32_t m_running = 0;
  uint32_t m_restartWanted = 0;
  uint32_t m_documentKind;
  uint32_t m_closing = 0;
};
