// Where a dock window lives: a placement record. Every window keeps two,
// the current one and the previous one; both are stored in the registry.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

// The window has no stored placement and takes the one it asks for.
constexpr Status kStatusNothingStored = 0x10001;

// A page placement asking for a new holder.
constexpr uint32_t kNewHolderId = 0xFFFFFFFF;

enum class PlacementKind : uint32_t { Float, Station, Page };

struct DockPlacement {
  static DockPlacement Make(PlacementKind kind) {
    DockPlacement placement;
    placement.kind = kind;
    if (kind == PlacementKind::Page) {
      placement.isPage = 1;
      placement.selected = 1;
    }
    return placement;
  }

  PlacementKind kind = PlacementKind::Float;
  uint32_t dockFlags = 0;     // site kind
  uint32_t allowedSites = 0;  // the window's ADockFlags
  RECT winRect{};             // in the site's coordinates
  RECT floatRect{};
  uint32_t isPage = 0;
  // Station and page records: the (holder's) station row.
  uint32_t rowId = 0;
  uint32_t row = 0;
  // Page records.
  uint32_t pageHolderId = 0;
  uint32_t page = 0;
  uint32_t selected = 0;
  uint32_t holderStyle = 0;  // the holder's page-menu flag
  RECT holderWinRect{};      // the holder in tabs mode
};

// What the records read and write of their window.
struct DockWinState {
  BOOL shown = 0;  // pages: the window and its holder both shown
  RECT floatRect{};
};
