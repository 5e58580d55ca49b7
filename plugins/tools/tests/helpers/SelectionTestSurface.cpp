/*
 * Keeps a selection mask and a canvas image in memory for the selection tests. Both are flat
 * arrays in row order, addressed relative to the canvas corner, and blocks carry four bytes per
 * pixel with the mask value in the fourth. The surface hands out the mask through GetSelection
 * without owning it, and public counters and indexes let a test watch calls or make a chosen one
 * fail.
 */
#include "plugins/tools/tests/helpers/SelectionTestSurface.h"

#include <algorithm>

namespace {

bool Inside(const RECT& area, LONG x, LONG y) { return x >= area.left && x < area.right && y >= area.top && y < area.bottom; }

// Row-major position relative to the area's own corner; the point must lie inside. In an area 4
// wide from (10, 5), the pixel (12, 6) is 1 * 4 + 2 = 6.
size_t IndexIn(const RECT& area, LONG x, LONG y) {
  return static_cast<size_t>(y - area.top) * static_cast<size_t>(area.right - area.left) +
         static_cast<size_t>(x - area.left);
}

size_t AreaSize(const RECT& area) {
  return static_cast<size_t>(area.right - area.left) * static_cast<size_t>(area.bottom - area.top);
}

}  // namespace

SelectionTestMask::SelectionTestMask(RECT canvas) : canvas_(canvas), values_(AreaSize(canvas), 0) {}

uint8_t SelectionTestMask::Get(LONG x, LONG y) const { return Inside(canvas_, x, y) ? values_[IndexIn(canvas_, x, y)] : 0; }

void SelectionTestMask::Set(LONG x, LONG y, uint8_t value) {
  if (Inside(canvas_, x, y)) values_[IndexIn(canvas_, x, y)] = value;
}

void SelectionTestMask::Fill(const RECT& area, uint8_t value) {
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) Set(x, y, value);
  }
  // Keeps the rectangle as asked, even where Set dropped pixels outside the canvas.
  bounds = area;
}

HRESULT SelectionTestMask::ReadMask(FilterBlock* block) {
  // Counted before the checks, so failed reads also use up an index for failRead.
  const int index = reads++;
  if (block == nullptr || block->pixels == nullptr || index == failRead) return E_FAIL;
  auto* pixels = static_cast<uint8_t*>(block->pixels);
  const RECT& area = block->area;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      uint8_t* pixel = pixels + IndexIn(area, x, y) * 4;
      // A recognisable filler: code that takes a colour byte for the mask value gets 0x5A instead
      // of the real one.
      pixel[0] = pixel[1] = pixel[2] = 0x5A;
      pixel[3] = Get(x, y);
    }
  }
  return S_OK;
}

HRESULT SelectionTestMask::WriteMask(FilterBlock* block, uint32_t mergeCode) {
  ++writes;
  if (block == nullptr || block->pixels == nullptr || mergeCode != 1000) return E_FAIL;
  const auto* pixels = static_cast<const uint8_t*>(block->pixels);
  const RECT& area = block->area;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) Set(x, y, pixels[IndexIn(area, x, y) * 4 + 3]);
  }
  return S_OK;
}

HRESULT SelectionTestMask::GetBounds(RECT* out) {
  *out = bounds;
  // The rectangle is filled in even when boundsResult is a failure.
  return boundsResult;
}

HRESULT SelectionTestMask::Progress(float fraction) {
  const int index = static_cast<int>(progress.size());
  progress.push_back(fraction);
  // The report that answers cancel is already in progress by now, so a test can count it.
  return index == cancelProgress ? HRESULT(-1) : S_OK;
}

SelectionTestSurface::SelectionTestSurface(SelectionTestMask* mask, RECT canvas)
    : mask_(mask), canvas_(canvas), image_(AreaSize(canvas) * 4, 0xFF) {}

void SelectionTestSurface::SetPixel(LONG x, LONG y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  if (!Inside(canvas_, x, y)) return;
  uint8_t* pixel = image_.data() + IndexIn(canvas_, x, y) * 4;
  pixel[0] = b;
  pixel[1] = g;
  pixel[2] = r;
  pixel[3] = a;
}

HRESULT SelectionTestSurface::GetSelection(ISelection** selection) {
  *selection = mask_;
  return mask_ ? S_OK : E_FAIL;
}

// Pixels outside the canvas repeat the nearest one, as the host's do.
HRESULT SelectionTestSurface::ReadBlock(FilterBlock* block) {
  if (block == nullptr || block->pixels == nullptr) return E_FAIL;
  if (FAILED(readBlockResult)) return readBlockResult;
  // The failure bit is not set in this code, so FAILED() is false although no pixel was written.
  // An empty canvas must stop here, because std::clamp below needs a lower limit no greater than
  // the upper.
  if (block->kind != kBlockPixels32 || AreaSize(canvas_) == 0) return 0x40002;
  auto* pixels = static_cast<uint8_t*>(block->pixels);
  const RECT& area = block->area;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      const LONG cx = std::clamp(x, canvas_.left, canvas_.right - 1);
      const LONG cy = std::clamp(y, canvas_.top, canvas_.bottom - 1);
      std::copy_n(image_.data() + IndexIn(canvas_, cx, cy) * 4, 4, pixels + IndexIn(area, x, y) * 4);
    }
  }
  return S_OK;
}

HRESULT SelectionTestSurface::GetCanvasInfo(uint32_t info[3]) {
  if (!reportsCanvas) return E_NOTIMPL;
  info[0] = 0;
  info[1] = static_cast<uint32_t>(canvas_.right);
  info[2] = static_cast<uint32_t>(canvas_.bottom);
  return S_OK;
}
