// One control of a resizable dialog as the owner describes it to DlgLayout.
#pragma once

#include <cstdint>

#include "platform/window.h"

enum DlgEdgeKind : int32_t {
  kDlgEdgeSize = 1,     // at a size from the control's opposite edge
  kDlgEdgeBeside = 2,   // beyond the facing edge of the reference
  kDlgEdgeAligned = 3,  // inside the same edge of the reference
};

// References of kinds 2 and 3; any other value is a control id.
constexpr int32_t kDlgRefDialog = 0;
constexpr int32_t kDlgRefCentred = 1;

// Tokens for sizes, offsets, widths and heights; other values are pixels.
constexpr int32_t kDlgAsDesigned = 0x7FFFFFFF;
constexpr int32_t kDlgTextHeight = 0x7FFFFFFE;
constexpr int32_t kDlgHalfTextHeight = 0x7FFFFFFD;
constexpr int32_t kDlgTwoTextHeights = 0x7FFFFFFC;

struct DlgLayoutEdge {
  int32_t kind;
  // The reference (kinds 2, 3) or the size token (kind 1).
  int32_t reference;
  // The offset (kinds 2, 3) or the minimum in pixels (kind 1).
  int32_t value;
  int32_t working;
};

enum DlgLayoutFlags : uint32_t {
  kDlgCountWidth = 1,
  kDlgCountHeight = 2,
  kDlgStartHidden = 4,
  kDlgKeepVisibility = 8,
};

struct DlgLayoutItem {
  int32_t controlId;
  // 0 never hidden; the larger, the sooner hidden when room runs out.
  uint32_t priority;
  int32_t width, height;
  // Left, top, right, bottom.
  DlgLayoutEdge edges[4];
  uint32_t flags;
  int32_t rect[4];
  int32_t done[4];
  HWND window;
  int32_t visible;
};
