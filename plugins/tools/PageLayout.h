// Layout entries for the tools' pages whose edges keep the distances the
// dialog template gives them, from the page's edges or from another control.
#pragma once

#include <cstdint>

#include "framework/controls/layout/DlgLayoutItem.h"

constexpr DlgLayoutEdge FromDialog() { return {kDlgEdgeBeside, kDlgRefDialog, kDlgAsDesigned, 0}; }
constexpr DlgLayoutEdge Beside(int32_t id) { return {kDlgEdgeBeside, id, kDlgAsDesigned, 0}; }
constexpr DlgLayoutEdge Designed() { return {kDlgEdgeSize, kDlgAsDesigned, 0, 0}; }

// Edges left, top, right, bottom.
inline DlgLayoutItem LayoutItem(int32_t id, DlgLayoutEdge left, DlgLayoutEdge top, DlgLayoutEdge right,
                                DlgLayoutEdge bottom) {
  DlgLayoutItem item{};
  item.controlId = id;
  item.width = kDlgAsDesigned;
  item.height = kDlgAsDesigned;
  item.edges[0] = left;
  item.edges[1] = top;
  item.edges[2] = right;
  item.edges[3] = bottom;
  return item;
}
