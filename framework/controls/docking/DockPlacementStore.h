// The registry layout of placement records: HKEY_CURRENT_USER
// "Software\Harrowmere\<application>\DockWin.Hidden\<title>" for record 0,
// "DockWin.Previous" for record 1. Stored values are outside input: a record
// whose values cannot be used is treated as not stored.
#pragma once

#include <cstdint>

#include "framework/controls/docking/DockPlacement.h"

namespace DockPlacementStore {

// Rectangles beyond this are refused, so that frame and anchor arithmetic
// cannot overflow.
constexpr int32_t kRectLimit = 32768;
constexpr uint32_t kAllowedSitesMask = 31;
constexpr uint32_t kDefaultAllowedSites = 15;

// The record's "DockFlags": a site kind, or -1 when missing or no site kind.
int32_t ReadDockFlags(const char* applicationKey, const char* title, int32_t index);

// Reads record 0 and record 1. Tool windows always read page records. A
// record taken updates the window's state; record 1 stays as it is when it
// is not stored. Answers kStatusNothingStored when record 0 is not usable.
Status Load(const char* applicationKey, const char* title, bool toolWindow, DockWinState& state,
            DockPlacement (&records)[2], bool (&loaded)[2], uint32_t* kind);

// Writes one record by its own kind; a key that cannot be made is skipped.
void Save(const char* applicationKey, const char* title, int32_t index, const DockWinState& state,
          const DockPlacement& record);

}  // namespace DockPlacementStore
