// Where a selection lies: its offset and its pending transform's, in image
// pixels with rows counted from the top. A transform record's target is such
// a point, so the handles and the keys start from it.
#pragma once

#include "imaging/document/BitmapSurface.h"

inline POINT SelectionPosition(const BitmapSurface& selection) {
  const SelectionGeometry& g = selection.Geometry();
  return {g.offset.x + g.transformOffset.x, g.offset.y + g.transformOffset.y};
}
