// The dialog in which the user builds a transition between the first and the
// last selected frame of an animation: it lists the transition plug-ins,
// shows the chosen one's own page, keeps one set per listed plug-in, chooses
// the layers to modify, the transition's length and frame delay, and
// previews the first, transition and last images, the transition frame by
// frame on its own worker thread. OK stores the sets in the catalogue and
// the choices under "Dialogs"; Cancel stores nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/TimeSpan.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/ParameterSet.h"
#include "operations/preview/PreviewJobs.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/ui/dialogs/PreviewJobLink.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "pluginhost/ui/host/StaticFrame.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/panes/LengthDelayPane.h"
#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"
#include "pluginhost/ui/preview/PreviewPane.h"

class DlgTransition : public Dialog, public HostUIBase, private PresetOwner {
 public:
  static constexpr UINT kTemplate = 144;
  static constexpr int kPluginComboId = 1137;
  static constexpr int kTabsId = 1138;
  static constexpr int kContainerId = 1130;
  static constexpr int kPresetId = 1136;
  static constexpr int kLengthId = 1151;
  static constexpr int kExistingDelaysId = 1168;
  static constexpr int kLayersId = 1144;
  static constexpr int kPreviewId = 1016;
  static constexpr int kFrameCountId = 5128;
  static constexpr uint32_t kCategory = 0x100000;
  // The layers pane's choices.
  static constexpr uint32_t kCurrentLayer = 0;
  static constexpr uint32_t kSelectedLayers = 1;
  static constexpr uint32_t kAllLayers = 2;

  // The caller's selection names the frames the transition runs between.
  DlgTransition(PluginCatalog& catalog, DocData& source, const FrameLayerSelection& callerSelection);
  ~DlgTransition() override;

  // IDOK, IDCANCEL (also when there is no transition), 0 when closed.
  INT_PTR Run(HWND owner) { return DoModal(kTemplate, owner); }

  // What the caller reads after IDOK; the plug-in's values are then its entry's StartParams.
  int32_t Current() const { return m_current; }
  const FrameLayerSelection& GetSelection() const { return m_selection; }
  // 1: the frames between the first and the last are replaced by new ones.
  uint32_t AllLayers() const { return m_allLayers; }
  uint32_t FrameCount() const { return m_frameCount; }
  const TimeSpan& FrameDelay() const { return m_frameDelay; }

  HRESULT OnChange() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // What the tests look at.
  PreviewPane& Pane() { return m_pane; }
  LengthDelayPane& LengthPane() { return m_lengthPane; }
  LayersToModifyPane& LayersPane() { return m_layersPane; }
  bool IsIdle() const { return m_idle != 0; }
  bool IsClosing() const { return m_closing.load() != 0; }
  DocData* PreviewContent() const { return m_preview.Get(); }

 private:
  void OnInitDialog(HWND window);
  void PlaceContainer(HWND window);
  void LoadRecord();
  void SaveRecord();
  void Preselect();
  void SelectPlugin(bool userChange);
  IPluginSettings* Settings(int32_t index) const;
  Status StorePageParams(bool* changed);
  void OnLayersChosen();
  void OnLengthChanged();
  void UpdateFramesText();
  void ApplyLayerVisibility();
  void OnPaneNotify(UINT code);
  void OnOK();
  HWND Combo() const;

  // The preview's protocol with the worker.
  void StartPreview();
  void OnJobResult(TransitionStepResult* result);
  void PostPendingStep();
  void FailPreview();
  void RestartWhenIdle();

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;

  PluginCatalog& m_catalog;
  RefPtr<DocData> m_source;
  RefPtr<DocData> m_preview;
  RefPtr<DocData> m_working;
  RefPtr<TransitionStepResult> m_pendingStep;
  FrameLayerSelection m_callerSelection;
  FrameLayerSelection m_selection;
  PreviewPane m_pane;
  uint32_t m_allLayers = 1;
  uint32_t m_composite = 1;
  uint32_t m_showPreview = 1;
  uint32_t m_idle = 1;
  int32_t m_current = -1;
  uint32_t m_frameCount = 1;
  TimeSpan m_frameDelay{int64_t{-1}};
  // The length the user entered, kept while the existing frames decide it.
  TimeSpan m_length;
  PreviewJobLink m_jobs;
  StaticFrame m_container;
  PresetPane m_presets;
  LengthDelayPane m_lengthPane;
  LayersToModifyPane m_layersPane;
  uint32_t m_initialising = 1;
  uint32_t m_restartAfterCurrent = 0;
  // A preview owed while the preview was switched off or a job ran.
  uint32_t m_restartWhenIdle = 0;
  uint32_t m_shownFrame = 0;
  // The user's play switch: a finished preview plays while it is on.
  uint32_t m_playing = 1;
  std::vector<ParameterSet> m_sets;
  std::atomic<uint32_t> m_closing{0};
};
