/*
 * Copies, releases and resets the values, colours and plug-in references that a surface draws
 * with; Clear goes through Release, so the references are dropped before the values and colours
 * are reset.
 */
#include "pluginhost/surface/DrawSurfaceSlots.h"

DrawSurfaceSlots& DrawSurfaceSlots::Assign(const DrawSurfaceSlots& other) {
  for (int i = 0; i < 3; ++i) values[i] = other.values[i];
  outlineColor = other.outlineColor;
  fillColor = other.fillColor;
  tool = other.tool;
  brush = other.brush;
  outlineFilter = other.outlineFilter;
  fillFilter = other.fillFilter;
  return *this;
}

void DrawSurfaceSlots::Release() {
  fillFilter.Reset();
  outlineFilter.Reset();
  brush.Reset();
  tool.Reset();
}

void DrawSurfaceSlots::Clear() {
  Release();
  for (uint32_t& value : values) value = 0;
  outlineColor = ColorValue();
  fillColor = ColorValue();
}
