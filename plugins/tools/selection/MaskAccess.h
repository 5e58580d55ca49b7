// What every selection modifier does before it touches the mask: find the
// selection and its bounds, size its buffers without overflow, and keep them
// in the framework's accounted memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/base/Memory.h"
#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"

// The selection a modifier works on, its bounds, and the image the mask
// covers: beyond the image the host has no mask to read, and the modifiers
// take what lies there as unselected.
struct SelectionTarget {
  ISelection* selection;
  RECT bounds;
  // Everywhere when the surface does not tell its size.
  RECT image;

  // The mask of area into four bytes per pixel; 0 beyond the image.
  HRESULT Read(const RECT& area, uint8_t* pixels) const;
  // Writes the fourth bytes of the pixels back as the mask; not examined, as the host always takes them.
  void Write(const RECT& area, uint8_t* pixels) const;
};

// The surface's selection, its bounds and the image. E_FAIL when the surface
// has no selection to give; a failed GetBounds is answered as it came.
HRESULT OpenSelection(IDrawSurface* surface, SelectionTarget* target);

// Runs work(target) on the surface's selection, or answers why there is none.
template <typename Work>
HRESULT OnSelection(IDrawSurface* surface, Work work) {
  SelectionTarget target{};
  const HRESULT opened = OpenSelection(surface, &target);
  if (FAILED(opened)) return opened;
  return work(target);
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
// No limit: for selections that are not bound to an image.
constexpr RECT kUnboundedImage = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
