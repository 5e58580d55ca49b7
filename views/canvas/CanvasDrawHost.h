// What the canvas's draw surface needs of its window and the main frame: the
// window's frames and layers to draw on, the current colours, and the
// frame's submission of the draw operation that commits a stroke.
#pragma once

#include "pluginhost/surface/DrawSurfaceHost.h"

class DrBmpWin;

class CanvasDrawHost final : public DrawSurfaceHost {
 public:
  explicit CanvasDrawHost(DrBmpWin& canvas) : m_canvas(canvas) {}

  bool HasActiveWindow() override;
  uint32_t MultiFrameDraw() override;
  // The reel's frames; a window without a reel has none.
  bool ReelFrames(std::vector<uint32_t>& frames) override;
  void LayerSelection(FrameLayerSelection& selection) override;
  Status SubmitDrawOp(const RefPtr<DrawOpParams>& params) override;
  CurrentColors& Colors() override;

 private:
  DrBmpWin& m_canvas;
};
