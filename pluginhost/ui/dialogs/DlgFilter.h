// The dialog in which the user applies a colour filter of one menu kind
// (Effects, Deformations, Color Adjustments, Render) to a document: it lists
// the kind's plug-ins, shows the chosen one's own page, keeps a start and an
// end set per listed plug-in, chooses the frames and layers to modify and
// previews the result frame by frame on its own worker thread. OK stores
// the sets in the catalogue and the choices under "Dialogs"; Cancel stores
// nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/ParameterSet.h"
#include "operations/preview/PreviewJobs.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tools/ToolSet.h"
#include "pluginhost/ui/dialogs/PreviewJobLink.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "pluginhost/ui/host/StaticFrame.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"
#include "pluginhost/ui/preview/PreviewPane.h"

class DlgFilter : public Dialog, public HostUIBase, private PresetOwner {
 public:
  static constexpr UINT kTemplate = 152;
  static constexpr int kVaryId = 1101;
  static constexpr int kPresetId = 1104;
  static constexpr int kPluginComboId = 1106;
  static constexpr int kTabsId = 1108;
  static constexpr int kContainerId = 1110;
  static constexpr int kPreviewId = 1271;
  static constexpr int kLayersId = 14963;
  static constexpr int kFramesId = 14964;
  static constexpr UINT kVaryCommand = 14997;
  static constexpr uint32_t kBitmapDocument = 1;
  static constexpr uint32_t kAnimationDocument = 2;

  // kind 0 Effects, 1 Deformations, 2 Color Adjustments, 3 Render; a null or
  // all-zero class preselects none.
  DlgFilter(PluginCatalog& catalog, DocData& source, uint32_t documentKind, uint32_t framesMode,
            const FrameLayerSelection& callerSelection, uint32_t kind, ToolSet* tools, const CLSID* preset);
  ~DlgFilter() override;

  INT_PTR Run(HWND owner) { return DoModal(kTemplate, owner); }

  // What the caller reads after IDOK.
  int32_t Current() const { return m_current; }
  uint32_t Vary() const { return m_vary; }
  const FrameLayerSelection& GetSelection() const { return m_selection; }

  HRESULT OnChange() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // What the tests look at.
  PreviewPane& Pane() { return m_pane; }
  bool IsIdle() const { return m_idle != 0; }
  bool IsClosing() const { return m_closing.load() != 0; }
  DocData* PreviewContent() const { return m_preview.Get(); }
  // A step held while the preview is switched off.
  bool HasPendingStep() const { return static_cast<bool>(m_pendingStep); }

 public:
  struct KindRow;

 private:
  const KindRow& Row() const;

  void OnInitDialog(HWND window);
  void MakeVaryBar(HWND window);
  bool FillCombo(HWND window);
  void LoadRecord();
  void SaveRecord();
  void Preselect();
  int32_t ComboPosition() const;
  void SelectPlugin(bool userChange);
  IPluginSettings* Settings(int32_t index) const;
  Status LoadPageParams();
  Status StorePageParams(bool* changed);
  void UpdateVaryState();
  void OnVaryButton();
  void SwitchTab(int tab);
  void UpdateFrames(bool userChange);
  void UpdateLayers(bool userChange);
  void ApplyLayerVisibility();
  void OnPaneNotify(UINT code);
  void OnOK();

  // The preview's protocol with the worker.
  void StartPreview(bool onlyWhenChanged);
  void OnJobResult(FilterStepResult* result);
  void PostPendingStep();
  void FailPreview();

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;

  PluginCatalog& m_catalog;
  StaticFrame m_container;
  PresetPane m_presets;
  PreviewPane m_pane;
  PreviewJobLink m_jobs;
  LayersToModifyPane m_layersPane;
  FramesToModifyPane m_framesPane;
  DockToolbar m_varyBar;
  std::vector<ParameterSet> m_startSets;
  std::vector<ParameterSet> m_endSets;
  int32_t m_current = -1;
  uint32_t m_framesMode;
  uint32_t m_layersMode = 0;
  const FrameLayerSelection& m_callerSelection;
  RefPtr<DocData> m_source;
  RefPtr<DocData> m_working;
  RefPtr<DocData> m_preview;
  FrameLayerSelection m_selection;
  RefPtr<ToolSet> m_tools;
  uint32_t m_currentFrame;
  uint32_t m_idle = 1;
  uint32_t m_showPreview = 1;
  uint32_t m_composite = 1;
  uint32_t m_vary = 0;
  uint32_t m_editingStart = 1;
  RefPtr<FilterStepJob> m_pendingStep;
  uint32_t m_kind;
  uint32_t m_documentKind;
  uint32_t m_initialised = 0;
  uint32_t m_creatingPage = 0;
  uint32_t m_play = 1;
  uint32_t m_restartWhenIdle = 0;
  uint32_t m_restartAfterCurrent = 0;
  CLSID m_presetClsid{};
  uint32_t m_switchingTab = 0;
  std::atomic<uint32_t> m_closing{0};
};
