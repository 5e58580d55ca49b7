#include "plugins/tools/selection/MaskAccess.h"

#include <cstring>
#include <limits>

HRESULT OpenSelection(IDrawSurface* surface, ISelection** selection, RECT* bounds) {
  *selection = nullptr;
  if (surface == nullptr) return E_FAIL;
  if (FAILED(surface->GetSelection(selection)) || *selection == nullptr) {
    *selection = nullptr;
    return E_FAIL;
  }
  return (*selection)->GetBounds(bounds);
}

bool GrowBounds(const RECT& bounds, int64_t margin, RECT* grown) {
  const int64_t left = int64_t{bounds.left} - margin;
  const int64_t top = int64_t{bounds.top} - margin;
  const int64_t right = int64_t{bounds.right} + margin;
  const int64_t bottom = int64_t{bounds.bottom} + margin;
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  if (left < lowest || top < lowest || right > highest || bottom > highest) return false;
  *grown = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  return true;
}

MaskBuffer::MaskBuffer(int64_t width, int64_t height, int64_t bytesPerItem, bool zeroed) {
  int64_t items = 0;
  int64_t bytes = 0;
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
