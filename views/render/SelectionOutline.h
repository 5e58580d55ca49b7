// The marching ants: the screen-space edge points of the selection's
// coverage at the view's zoom, painted in two colours by the view's ants
// phases.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/base/Status.h"
#include "imaging/document/DocData.h"
#include "platform/gdi.h"
#include "views/render/ViewZoom.h"

class SelectionOutline {
 public:
  // Rebuilds the points inside the rectangle (zoomed coordinates, rows
  // from the top) when the outline is out of date and the content has a
  // selection.
  void Build(DocData& data, const ViewZoom& view, const RECT& rect);
  // With a selection, advances the phases by one and paints the points of
  // the two phases in the colours of a mask or of floating pixels.
  void Draw(HDC dc, ViewZoom& view, BitmapSurface& selection) const;
  void MarkOutOfDate() { m_upToDate = false; }
  bool IsUpToDate() const { return m_upToDate; }
  // Zoomed positions, one per uncovered neighbour of an edge pixel. Held as
  // full integers: zoomed images outgrow 16 bits.
  const std::vector<POINT>& Points() const { return m_points; }

 private:
  std::vector<POINT> m_points;
  bool m_upToDate = false;
};
