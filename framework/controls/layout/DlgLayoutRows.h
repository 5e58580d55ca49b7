// Rows of the layout tables of pages and panes that grow in width: every
// control keeps its designed top, height and left margin; a stretched one
// keeps its right margin to the dialog's edge (or to the control beside it),
// one at the right keeps its width and its right margin.
#pragma once

#include <cstdint>

#include "framework/controls/layout/DlgLayoutItem.h"

inline DlgLayoutItem WidthRow(int32_t controlId, DlgLayoutEdge left, DlgLayoutEdge right) {
  constexpr DlgLayoutEdge kFromDialog{kDlgEdgeBeside, kDlgRefDialog, kDlgAsDesigned, 0};
  constexpr DlgLayoutEdge kAsDesigned{kDlgEdgeSize, kDlgAsDesigned, 0, 0};
  DlgLayoutItem item{};
  item.controlId = controlId;
  item.width = kDlgAsDesigned;
  item.height = kDlgAsDesigned;
  item.edges[0] = left;
  item.edges[1] = kFromDialog;
  item.edges[2] = right;
  item.edges[3] = kAsDesigned;
  // Owners hide some controls themselves (a unit-only field).
  item.flags = kDlgKeepVisibility;
  return item;
}

inline DlgLayoutItem Stretched(int32_t controlId) {
  constexpr DlgLayoutEdge kFromDialog{kDlgEdgeBeside, kDlgRefDialog, kDlgAsDesigned, 0};
  return WidthRow(controlId, kFromDialog, kFromDialog);
}

// Stretched up to the control on its right.
inline DlgLayoutItem StretchedTo(int32_t controlId, int32_t rightNeighbour) {
  constexpr DlgLayoutEdge kFromDialog{kDlgEdgeBeside, kDlgRefDialog, kDlgAsDesigned, 0};
  return WidthRow(controlId, kFromDialog, DlgLayoutEdge{kDlgEdgeBeside, rightNeighbour, kDlgAsDesigned, 0});
}

inline DlgLayoutItem AtRight(int32_t controlId) {
  constexpr DlgLayoutEdge kFromDialog{kDlgEdgeBeside, kDlgRefDialog, kDlgAsDesigned, 0};
  constexpr DlgLayoutEdge kAsDesigned{kDlgEdgeSize, kDlgAsDesigned, 0, 0};
  return WidthRow(controlId, kAsDesigned, kFromDialog);
}
