// Rectangle and run helpers shared by the tiled bitmap's pixel operations.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/types.h"

inline RECT IntersectRects(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline RECT OffsetRectBy(const RECT& r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Pixels from x to the right edge of its tile.
inline int32_t ToTileEdge(int32_t x, int32_t tileSize) { return tileSize - (x & (tileSize - 1)); }

// A span of the widest run: 256 pixels of up to 64 bits.
constexpr int32_t kMaxRun = 256;
struct alignas(8) RunSpan {
  uint8_t bytes[kMaxRun * 8];
};

// Alpha of pixel i of a 32-bit span.
inline uint32_t Alpha32(const void* span, int32_t i) { return static_cast<const uint32_t*>(span)[i] >> 24; }
// Alpha of pixel i of a 64-bit span.
inline uint32_t Alpha64(const void* span, int32_t i) { return static_cast<const uint16_t*>(span)[4 * i + 3]; }
