// The current layer, visibility and exclusivity of a window's document,
// changed at once in the layer records of its current content, and the
// moves of a layer selection between a window and the Layers panel.
#pragma once

#include <cstdint>

#include "operations/base/FrameServices.h"
#include "operations/base/OperationStatus.h"

class LayerCmds {
 public:
  // Refill the panel's list keeping its selection; repaint its items; redraw the document's windows.
  static constexpr uint32_t kChangeCurrentLayer = 9;
  static constexpr uint32_t kChangeVisibility = 6;

  explicit LayerCmds(FrameServices& frame) : m_frame(frame) {}

  int32_t GetCurrentLayer(OpWindow* window);
  int32_t GetLayerCount(OpWindow* window);
  void SetCurrentLayer(OpWindow* window, int32_t index);
  // The visibility and exclusivity changes answer 0x30002 without a picture
  // document and 0x70001, changing nothing, while the document is busy.
  Status ShowOnlyLayer(OpWindow* window, int32_t index);
  Status SetAllLayersVisible(OpWindow* window, bool on);
  Status SetLayerVisible(OpWindow* window, bool on, int32_t index);
  Status ToggleSelectedLayersVisible(OpWindow* window);
  Status SetLayerExclusive(OpWindow* window, bool on, int32_t index);
  // 1 when shown (or exclusive), 0 when not or out of range; 0x30002 without a picture document.
  Status IsLayerVisible(OpWindow* window, int32_t index);
  uint32_t IsLayerExclusive(OpWindow* window, int32_t index);
  uint32_t IsCurrentLayerExclusive(OpWindow* window);

  Status GetWindowFrameSelection(OpWindow* window, FrameLayerSelection& selection);
  Status SetWindowFrameSelection(OpWindow* window, const FrameLayerSelection& selection);
  void NotifyLayerChange(OpWindow* window, uint32_t flags);
  void NotifyLayerPanel(OpWindow* window, uint32_t flags);
  static void BroadcastLayerChange(OpDocument& document, uint32_t flags);
  void RefreshLayerPanel() { m_frame.Layers().Fill(nullptr, false); }

 private:
  bool IsActive(OpWindow* window);
  // The window's document when it is a picture document, else null.
  static OpDocument* PictureDocument(OpWindow* window);
  // Runs the change on the layer records of a picture document that is not
  // busy, under its lock, then tells the panel and the windows.
  template <typename Change>
  Status ChangeLayers(OpWindow* window, Change&& change);

  FrameServices& m_frame;
};
