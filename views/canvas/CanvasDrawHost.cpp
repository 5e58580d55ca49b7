/*
 * Answers the draw surface's questions by passing them to the canvas's view, its owner window or
 * the main frame. Nothing is cached, so the answers follow the current state at each call.
 */
#include "views/canvas/CanvasDrawHost.h"

#include "views/canvas/DrBmpWin.h"
#include "views/child/DocMdiChild.h"
#include "views/frame/MainViewFrame.h"

bool CanvasDrawHost::HasActiveWindow() {
  ViewFrame* frame = MainViewFrame();
  return frame && frame->GetActiveChild() != nullptr;
}

uint32_t CanvasDrawHost::MultiFrameDraw() {
  auto* window = dynamic_cast<DocMdiChild*>(m_canvas.Owner());
  // An owner that is not a document window counts as one with the setting at 0.
  return window ? window->GetMultiFrameDraw() : 0;
}

bool CanvasDrawHost::ReelFrames(std::vector<uint32_t>& frames) {
  frames.clear();
  return false;
}

void CanvasDrawHost::LayerSelection(FrameLayerSelection& selection) {
  const ImageView& view = m_canvas.View();
  view.GetSelection(selection);
  // Without a chosen layer the window works on the one it shows.
  if (selection.Layers().Count() == 0) {
    selection.AddLayer(view.CurrentLayer());
    selection.SetCurrentLayer(static_cast<int32_t>(view.CurrentLayer()));
  }
}

Status CanvasDrawHost::SubmitDrawOp(const RefPtr<DrawOpParams>& params) {
  ViewFrame* frame = MainViewFrame();
  MDIChildWin* owner = m_canvas.Owner();
  if (!frame || !owner) return kStatusFailed;
  // The owner goes along, so the operation is tied to this canvas's window even if another one is
  // active.
  return frame->SubmitDrawOp(*owner, params);
}

CurrentColors& CanvasDrawHost::Colors() { return MainViewFrame()->GetCurrentColors(); }
