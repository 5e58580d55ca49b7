// The Layers panel: the layer list above the attributes pane, split by a
// movable bar whose place is kept in the preferences.
#pragma once

#include "framework/controls/splitter/SplitterMouse.h"
#include "framework/core/mdi/Splitter.h"
#include "panels/dock/DockPanel.h"
#include "panels/dock/LayerAttributesPane.h"
#include "panels/lists/CtlLayer.h"

class LayersPanel : public DockPanel, public LayerListOwner {
 public:
  static constexpr UINT kTemplate = 142;
  static constexpr int32_t kIcon = 133;
  static constexpr UINT kListPlaceholder = 1294;

  explicit LayersPanel(LayerAttributesSubmitter& submitter);

  CtlLayer& List() { return m_list; }
  LayerAttributesPane& Pane() { return m_pane; }
  Splitter& Split() { return m_splitter; }

  void UpdateControls() override;
  void ShowLayer(uint32_t layer) override { m_pane.ShowLayer(layer); }
  HWND PanelWindow() override { return GetHandle(); }

  BOOL OnInitDialog() override;
  void SaveState() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Relayout();

  CtlLayer m_list;
  LayerAttributesPane m_pane;
  Splitter m_splitter;
  SplitterMouse m_splitterMouse;
};
