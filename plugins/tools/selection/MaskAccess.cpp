/*
 * Connects the modifiers to the host's mask. OpenSelection fills a target with the selection, its
 * bounds and the image size; Read and Write then move areas of the mask through requests built by
 * MaskRequest, with Read clipping to the image. GrowBounds and MaskBuffer do their arithmetic in
 * 64 bits and refuse what does not fit, so callers test their results before using them.
 */
#include "plugins/tools/selection/MaskAccess.h"

#include <algorithm>
#include <cstring>
#include <limits>

HRESULT OpenSelection(IDrawSurface* surface, SelectionTarget* target) {
  *target = {nullptr, {0, 0, 0, 0}, kUnboundedImage};
  if (surface == nullptr) return E_FAIL;
  ISelection* selection = nullptr;
  if (FAILED(surface->GetSelection(&selection)) || selection == nullptr) return E_FAIL;
  target->selection = selection;
  uint32_t canvas[3] = {};
  // A canvas size that is missing or too big for a LONG leaves the image unbounded, and Read then
  // passes every area to the host unclipped.
  if (SUCCEEDED(surface->GetCanvasInfo(canvas)) && canvas[1] <= INT32_MAX && canvas[2] <= INT32_MAX) {
    target->image = {0, 0, static_cast<LONG>(canvas[1]), static_cast<LONG>(canvas[2])};
  }
  return selection->GetBounds(&target->bounds);
}

HRESULT SelectionTarget::Read(const RECT& area, uint8_t* pixels) const {
  const RECT inside = {std::max(area.left, image.left), std::max(area.top, image.top),
                       std::min(area.right, image.right), std::min(area.bottom, image.bottom)};
  const bool whole = inside.left == area.left && inside.top == area.top && inside.right == area.right &&
                     inside.bottom == area.bottom;
  FilterBlock request = MaskRequest(area, pixels);
  if (whole) return selection->ReadMask(&request);
  const int64_t width = int64_t{area.right} - area.left;
  // The copy below fills only the part inside the image, so the rest has to be 0 beforehand; an
  // area wholly outside succeeds without asking the host.
  std::memset(pixels, 0, static_cast<size_t>(width * (int64_t{area.bottom} - area.top) * 4));
  if (inside.left >= inside.right || inside.top >= inside.bottom) return S_OK;
  const int64_t insideWidth = int64_t{inside.right} - inside.left;
  MaskBuffer part(insideWidth, int64_t{inside.bottom} - inside.top, 4);
  if (!part) return E_FAIL;
  request = MaskRequest(inside, part.get());
  const HRESULT read = selection->ReadMask(&request);
  if (FAILED(read)) return read;
  for (LONG y = inside.top; y < inside.bottom; ++y) {
    // Both buffers are packed but differ in row length. For area (-5, -2, 10, 8) and an image
    // starting at (0, 0), the first inside row lands at pixel 2 * 15 + 5 = 35.
    std::memcpy(pixels + ((y - area.top) * width + (inside.left - area.left)) * 4,
                part.get() + (y - inside.top) * insideWidth * 4, static_cast<size_t>(insideWidth * 4));
  }
  return S_OK;
}

void SelectionTarget::Write(const RECT& area, uint8_t* pixels) const {
  FilterBlock request = MaskRequest(area, pixels);
  selection->WriteMask(&request, kMaskReplace);
}

bool GrowBounds(const RECT& bounds, int64_t margin, RECT* grown) {
  const int64_t left = int64_t{bounds.left} - margin;
  const int64_t top = int64_t{bounds.top} - margin;
  const int64_t right = int64_t{bounds.right} + margin;
  const int64_t bottom = int64_t{bounds.bottom} + margin;
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  // A failure leaves grown untouched: a right edge of 2147483640 with margin 30 would pass
  // 2147483647 and is refused.
  if (left < lowest || top < lowest || right > highest || bottom > highest) return false;
  *grown = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  return true;
}

MaskBuffer::MaskBuffer(int64_t width, int64_t height, int64_t bytesPerItem, bool zeroed) {
  int64_t items = 0;
  int64_t bytes = 0;
  // An empty or negative size leaves the buffer null, which callers see just like a failed
  // allocation.
  if (width <= 0 || height <= 0 || bytesPerItem <= 0) return;
  if (__builtin_mul_overflow(width, height, &items) || __builtin_mul_overflow(items, bytesPerItem, &bytes)) return;
  if (static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2) return;
  block_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes)));
  if (block_ != nullptr && zeroed) std::memset(block_, 0, static_cast<size_t>(bytes));
}

FilterBlock MaskRequest(const RECT& area, uint8_t* pixels) {
  FilterBlock request;
  request.area = area;
  request.kind = kBlockPixels32;
  request.pixels = pixels;
  return request;
}
