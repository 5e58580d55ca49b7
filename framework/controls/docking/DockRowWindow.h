// What a station row needs of the window an entry stands for: its behaviour
// bits and its size constraint. Dock windows implement it.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Behaviour bits of a dock window.
constexpr uint32_t kDockNoDecoration = 0x1;
constexpr uint32_t kDockNoBorderDocked = 0x2;
constexpr uint32_t kDockLocked = 0x8;
constexpr uint32_t kDockFullRow = 0x10;
constexpr uint32_t kDockFullCross = 0x20;
constexpr uint32_t kDockOuterRow = 0x40;
constexpr uint32_t kDockStretchAlongRow = 0x80;
constexpr uint32_t kDockGripperClose = 0x100;

// The size edge a site passes when it asks for a natural size.
constexpr int32_t kNaturalSizeEdge = 8;

class IRowWindow {
 public:
  virtual ~IRowWindow() = default;
  virtual uint32_t GetDockFlags() const = 0;
  // Adjusts the size in window orientation; the edge is a WMSZ_ code.
  virtual BOOL ConstrainSize(int32_t edge, SIZE* size) = 0;
};
