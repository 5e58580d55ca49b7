// The pieces of the tools' status texts: their strings, the names of the
// modifier keys, the selection hint and the pixel as the user sees it.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "pluginhost/contract/ICanvasView.h"
#include "pluginhost/contract/IHostServices.h"

enum ToolStringId : uint32_t {
  kStringShapePane = 100,
  kStringShapeIdle = 104,
  kStringShapeDrag = 105,
  kStringLineIdle = 106,
  kStringLineDrag = 107,
  kStringLinePane = 108,
  kStringClosedIdle = 109,
  kStringClosedDrag = 110,
  kStringClosedPane = 111,
  kStringPixelIdle = 112,
  kStringPixelDrag = 113,
  kStringPixelPane = 114,
};

// The degree sign of the pane texts, as the one byte the texts were made with.
constexpr char kDegreeSign = '\xB0';

// A string of the server; empty when missing.
String LoadToolString(uint32_t id);
String ModifierNames(uint32_t mask);
// ", " and the host's selection hint.
void AppendSelectionHint(IHostServices* services, String& text);
// The pixel with its row counted from the top.
POINT DisplayPoint(ICanvasView* view, const POINT& pixel);
// The freehand tools' texts: the formatted text (cleared when the tool has
// no name), the selection hint when idle in Selection mode, and the pixel
// under the pointer in the pane while dragging.
void ShowFreehandStatus(IHostServices* services, ICanvasView* view, bool named, bool dragging, bool selection,
                        String text, uint32_t paneId, const POINT* point);
