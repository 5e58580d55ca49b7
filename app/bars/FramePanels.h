// The main frame's panel set: the tool panels' own set made and let go
// through the frame's seam, the Layers panel's list standing for the active
// window's layer selection, the layer attribute changes submitted as
// document operations, and the four plug-in slots shown in their panels.
#pragma once

#include <functional>

#include "app/bars/DockPanelHost.h"
#include "operations/base/FrameServices.h"
#include "operations/base/ToolSlots.h"
#include "panels/dock/DockPanelSet.h"

class ColorsBarFactory;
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
  void SelectRows(Rows rows) override;
  void RefreshControls() override;

 private:
  LayersPanel& m_panel;
};

class FramePanels final : public FramePanelSet, public ToolSlots, private LayerAttributesSubmitter {
 public:
  // colorsBar shows the filters chosen (null without the Current Colors bar),
  // toolButtons the tool chosen on the tool bars.
  FramePanels(CurrentColors& colors, FrameServices& frame, DocOpSubmitter& submitter, ToolChoice& choice,
              ColorsBarFactory* colorsBar, std::function<void()> toolButtons)
      : m_colors(colors),
        m_frame(frame),
        m_submitter(submitter),
        m_choice(choice),
        m_colorsBar(colorsBar),
        m_toolButtons(std::move(toolButtons)) {}

  void CreateDockPanels() override;
  void DestroyDockPanels() override;
  IDockWin* Panel(DockPanelId panel) override;
  LayerPanel* LayerList() override;
  // The Layers panel's list control; null without the panel.
  CtlLayer* LayerListControl();
  // The Outline or Fill panel shows the solid colour filter the frame made current.
  void ShowSolidChoice(Slot slot);
  void ShowNoneChoice(Slot slot);
  void RefreshColorInfoPanes() { m_panels.RefreshColorInfoPanes(); }
  void FollowColorEditor() { m_panels.FollowColorEditor(); }

  // ToolSlots
  ToolChoice& Choice() override { return m_choice; }
  HWND Panel(Slot slot) override;
  IHostUI* PanelSite(Slot slot) override;
  // The chosen tool's button is pressed by ShowTool, on whichever of the
  // two tool bars holds it.
  HWND ToolBar() override { return HWND(); }
  void ShowTool() override;
  void RefreshOutlineFill() override;

 private:
  void SubmitLayerAttributes(Document& document, LayerAttributesParams* params, UINT progressText,
                             UINT undoName) override;
  void ReplacePlayedData(DocData* before, DocData* after) override { m_frame.ReplaceDocData(before, after); }

  CurrentColors& m_colors;
  FrameServices& m_frame;
  DocOpSubmitter& m_submitter;
  ToolChoice& m_choice;
  ColorsBarFactory* m_colorsBar;
  std::function<void()> m_toolButtons;
  DockPanelSet m_panels;
  std::unique_ptr<LayersPanelList> m_layerList;
};
