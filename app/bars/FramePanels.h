// The main frame's panel set: the tool panels' own set made and let go
// through the frame's seam, the Layers panel's list standing for the active
// window's layer selection, and the layer attribute changes submitted as
// document operations.
#pragma once

#include "app/bars/DockPanelHost.h"
#include "operations/base/FrameServices.h"
#include "panels/dock/DockPanelSet.h"

class CtlLayer;
class CurrentColors;
class DocOpSubmitter;
class LayersPanel;

// The layer list as the operations see it.
class LayersPanelList final : public LayerPanel {
 public:
  explicit LayersPanelList(LayersPanel& panel) : m_panel(panel) {}

  void Fill(OpWindow* window, bool keepSelection) override;
  void SetLayerSelection(const FrameLayerSelection& selection) override;
  Status GetLayerSelection(FrameLayerSelection& selection) override;
  void RepaintItems() override;
  void RefreshControls() override;

 private:
  LayersPanel& m_panel;
};

class FramePanels final : public FramePanelSet, private LayerAttributesSubmitter {
 public:
  FramePanels(CurrentColors& colors, FrameServices& frame, DocOpSubmitter& submitter)
      : m_colors(colors), m_frame(frame), m_submitter(submitter) {}

  void CreateDockPanels() override;
  void DestroyDockPanels() override;
  IDockWin* Panel(DockPanelId panel) override;
  LayerPanel* LayerList() override;
  // The Layers panel's list control; null without the panel.
  CtlLayer* LayerListControl();

 private:
  void SubmitLayerAttributes(Document& document, LayerAttributesParams* params, UINT progressText,
                             UINT undoName) override;
  void ReplacePlayedData(DocData* before, DocData* after) override { m_frame.ReplaceDocData(before, after); }

  CurrentColors& m_colors;
  FrameServices& m_frame;
  DocOpSubmitter& m_submitter;
  DockPanelSet m_panels;
  std::unique_ptr<LayersPanelList> m_layerList;
};
