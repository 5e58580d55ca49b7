// What the draw operation (document operation 2330) is submitted with: the
// tool set whose fresh instances it draws with, the area, the frames and
// layers to draw on and the undo name.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/OpParams.h"
#include "imaging/document/ParameterSet.h"
#include "imaging/pixels/ColorValue.h"
#include "platform/types.h"
#include "pluginhost/tools/ToolSet.h"

class DrawOpParams : public OpParams {
 public:
  static constexpr uint32_t kDocOpDraw = 2330;

  // Plug-in names and values of the four slots; a tool drawing leaves them empty.
  String names[ToolSet::kSlotCount];
  ParameterSet values[ToolSet::kSlotCount];
  // Empty for the whole cell.
  RECT area = {0, 0, 0, 0};
  ColorValue colors[2];
  RefPtr<ToolSet> tools;
  // The window's layer selection and the frames to draw on.
  FrameLayerSelection selection;
  String undoName;
};
