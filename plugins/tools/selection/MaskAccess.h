// What every selection modifier does before it touches the mask: find the
// selection and its bounds, size its buffers without overflow, and keep them
// in the framework's accounted memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/base/Memory.h"
#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"

// The surface's selection and its bounds. E_FAIL when the surface has no
// selection to give; a failed GetBounds is answered as it came.
HRESULT OpenSelection(IDrawSurface* surface, ISelection** selection, RECT* bounds);

// Runs work(selection, bounds) on the surface's selection, or answers why there is none.
template <typename Work>
HRESULT OnSelection(IDrawSurface* surface, Work work) {
  ISelection* selection = nullptr;
  RECT bounds{};
  const HRESULT opened = OpenSelection(surface, &selection, &bounds);
  if (FAILED(opened)) return opened;
  return work(selection, bounds);
}

// The bounds grown by margin on every side; false when a coordinate would
// leave the 32-bit range.
bool GrowBounds(const RECT& bounds, int64_t margin, RECT* grown);

// Masks are written back with the copy code: the values replace the mask.
constexpr uint32_t kMaskReplace = kMergeGroupAFirst;

// A stored amount: negative values count as 0.
inline int64_t StoredAmount(int32_t value) { return value < 0 ? 0 : value; }

// An accounted block of width x height x bytesPerItem bytes, freed with the
// holder; null when the size overflows or the heap has no such block.
class MaskBuffer {
 public:
  MaskBuffer(int64_t width, int64_t height, int64_t bytesPerItem, bool zeroed = false);
  ~MaskBuffer() { MemFree(block_); }
  MaskBuffer(const MaskBuffer&) = delete;
  MaskBuffer& operator=(const MaskBuffer&) = delete;

  uint8_t* get() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  uint8_t* block_ = nullptr;
};

// A mask request of one area over a buffer of four bytes per pixel.
FilterBlock MaskRequest(const RECT& area, uint8_t* pixels);
