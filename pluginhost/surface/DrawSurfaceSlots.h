// The plug-in part of a draw surface that its users fill: three values, the
// outline and fill colours, and the tool, brush and the two colour filters
// they draw with, each held with its own reference.
#pragma once

#include <cstdint>

#include "imaging/pixels/ColorValue.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/tools/PluginRef.h"

class DrawSurfaceSlots {
 public:
  DrawSurfaceSlots() = default;
  ~DrawSurfaceSlots() { Release(); }
  DrawSurfaceSlots(const DrawSurfaceSlots&) = delete;
  DrawSurfaceSlots& operator=(const DrawSurfaceSlots&) = delete;

  // Copies the values and colours and takes a reference on each of other's
  // interfaces before the ones held are released.
  DrawSurfaceSlots& Assign(const DrawSurfaceSlots& other);
  // Releases the interfaces, fill filter first and tool last.
  void Release();
  // Values and colours to zero (colours of type 8), no interfaces.
  void Clear();

  uint32_t values[3] = {};
  ColorValue outlineColor;
  ColorValue fillColor;
  PluginRef<ITool> tool;
  PluginRef<IPixelFilter> brush;
  PluginRef<IColorFilter> outlineFilter;
  PluginRef<IColorFilter> fillFilter;
};
