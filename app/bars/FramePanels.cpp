/*
 * Connects the frame's view of its panels with the DockPanelSet that holds them. Requests come in
 * by DockPanelId or by tool slot, are mapped to a panel, and are narrowed with dynamic_cast where
 * a certain panel type is needed; a missing panel yields null or is skipped. LayersPanelList wraps
 * the Layers panel for the operations and lives only between CreateDockPanels and
 * DestroyDockPanels. Layer attribute changes travel the other way, out to the submitter as
 * document requests.
 */
#include "app/bars/FramePanels.h"

#include "app/bars/ColorsBarFactory.h"
#include "app/documents/DocumentBridge.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/executors/LayerExecutors.h"
#include "operations/params/LayerParams.h"
#include "panels/dock/LayersPanel.h"
#include "panels/dock/PluginPanels.h"
#include "views/documents/Document.h"

namespace {

struct PanelOfId {
  DockPanelId frame;
  PanelId panels;
};

// Pairs the two enumerations by name, so their numeric values need not agree. A panel without a
// row here makes Panel return null.
constexpr PanelOfId kPanelIds[] = {
    {DockPanelId::Layers, PanelId::kLayers},     {DockPanelId::ColorEditor, PanelId::kColorEditor},
    {DockPanelId::Swatches, PanelId::kSwatches}, {DockPanelId::ColorChooser, PanelId::kColorChooser},
    {DockPanelId::Brush, PanelId::kBrush},       {DockPanelId::Tool, PanelId::kTool},
    {DockPanelId::Outline, PanelId::kOutline},   {DockPanelId::Fill, PanelId::kFill},
};

ImageWin* PictureWindow(OpWindow* window) {
  // A null window, or one that is no WindowBridge, gives null, which Fill passes on to the list.
  auto* bridge = dynamic_cast<WindowBridge*>(window);
  return bridge ? &bridge->Window() : nullptr;
}

}  // namespace

void LayersPanelList::Fill(OpWindow* window, bool keepSelection) {
  // The list's flag has the opposite sense of keepSelection, hence the negation.
  m_panel.List().Fill(PictureWindow(window), !keepSelection);
}

void LayersPanelList::SetLayerSelection(const FrameLayerSelection& selection) {
  (void)m_panel.List().SetLayerSelection(selection);
}

Status LayersPanelList::GetLayerSelection(FrameLayerSelection& selection) {
  return m_panel.List().GetLayerSelection(selection);
}

void LayersPanelList::RepaintItems() { (void)m_panel.List().RefreshItems(); }

void LayersPanelList::SelectRows(Rows rows) {
  CtlLayer& list = m_panel.List();
  switch (rows) {
    case Rows::kAll: list.SelectAll(true); break;
    case Rows::kNone: list.SelectNone(true); break;
    case Rows::kInverted: list.InvertSelection(true); break;
  }
  m_panel.UpdateControls();
}

void LayersPanelList::RefreshControls() { m_panel.UpdateControls(); }

void FramePanels::CreateDockPanels() {
  m_panels.Create(m_colors, *this);
  // Without a Layers panel m_layerList stays null, and LayerList returns that.
  if (auto* layers = dynamic_cast<LayersPanel*>(m_panels.Get(PanelId::kLayers))) {
    m_layerList = std::make_unique<LayersPanelList>(*layers);
  }
}

void FramePanels::DestroyDockPanels() {
  // The wrapper refers to the Layers panel, so it goes before the panels do.
  m_layerList.reset();
  m_panels.Destroy();
}

IDockWin* FramePanels::Panel(DockPanelId panel) {
  for (const PanelOfId& row : kPanelIds) {
    if (row.frame == panel) return m_panels.Get(row.panels);
  }
  return nullptr;
}

LayerPanel* FramePanels::LayerList() { return m_layerList.get(); }

CtlLayer* FramePanels::LayerListControl() {
  auto* layers = dynamic_cast<LayersPanel*>(m_panels.Get(PanelId::kLayers));
  return layers ? &layers->List() : nullptr;
}

void FramePanels::ShowSolidChoice(Slot slot) {
  if (auto* panel = dynamic_cast<OutlineFillPanel*>(m_panels.ToolSlotPanel(slot))) panel->ShowSolidChoice();
}

void FramePanels::ShowNoneChoice(Slot slot) {
  if (auto* panel = dynamic_cast<OutlineFillPanel*>(m_panels.ToolSlotPanel(slot))) panel->ShowNoneChoice();
}

HWND FramePanels::Panel(Slot slot) {
  PluginPanel* panel = m_panels.ToolSlotPanel(slot);
  return panel ? panel->GetHandle() : HWND();
}

IHostUI* FramePanels::PanelSite(Slot slot) { return m_panels.ToolSlotPanel(slot); }

void FramePanels::ShowTool() {
  if (auto* panel = dynamic_cast<ToolPanel*>(m_panels.ToolSlotPanel(kTool))) {
    panel->ShowTool(m_choice.tool, m_choice.toolMode);
  }
  // Calling an empty std::function would throw, hence the test. The tool bars are told even when
  // there is no Tool panel.
  if (m_toolButtons) m_toolButtons();
}

void FramePanels::RefreshOutlineFill() {
  for (const Slot slot : {kOutline, kFill}) {
    if (PluginPanel* panel = m_panels.ToolSlotPanel(slot)) panel->RefreshPreview();
  }
  if (m_colorsBar) m_colorsBar->UpdateFilterIcons();
}

void FramePanels::SubmitLayerAttributes(Document& document, LayerAttributesParams* params, UINT progressText,
                                        UINT undoName) {
  // Nothing is submitted when the frame finds no document with this id. The RefPtr holds the
  // bridge while the request is built from it.
  const RefPtr<OpDocument> bridge = m_frame.FindDocumentById(document.GetId());
  if (!bridge) return;
  String progress;
  String undo;
  progress.LoadString(progressText);
  undo.LoadString(undoName);
  auto request = MakeRequest(*bridge, kDocOpChangeLayerAttributes, progress.c_str(), undo.c_str());
  // The selection must go into the request before the move below, which leaves the pointer empty.
  CaptureWindowSelection(m_frame, *bridge, request->selection);
  (void)SubmitWith(m_submitter, std::move(request), params);
}
