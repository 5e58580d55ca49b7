/*
 * Serves a filter from one row-major array of four 16-bit channels a pixel, which tests fill
 * through SetPixel. Commits are copied into a list and do not change the cell, so later reads
 * still see the source pixels. Reads, mask reads and progress reports are logged as they arrive,
 * and scripted fields can replace the answers of reads and reports. The selection object holds no
 * data of its own but looks back at this surface's fields.
 */
#include "plugins/colorfilters/tests/helpers/RecordingSurface.h"

#include <algorithm>
#include <cstring>

RecordingSurface::RecordingSurface(int32_t width, int32_t height)
    : width_(width), height_(height), cell_(size_t(width) * size_t(height) * 4, 0) {}

void RecordingSurface::SetPixel(int32_t x, int32_t y, const uint16_t pixel[4]) {
  // No bounds check: x and y must lie in the cell. In a cell 10 wide, (3, 2) starts at (2 * 10 +
  // 3) * 4 = 92.
  std::memcpy(&cell_[(size_t(y) * size_t(width_) + size_t(x)) * 4], pixel, 4 * sizeof(uint16_t));
}

const uint16_t* RecordingSurface::Pixel(int32_t x, int32_t y) const {
  return &cell_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
}

HRESULT RecordingSurface::CommitBlock(FilterBlock* block, uint32_t mergeCode) {
  if (!block || !block->pixels) return E_INVALIDARG;
  // An empty or inverted area counts as 0 pixels. The buffer is read as 16-bit channels whatever
  // block->kind says.
  const size_t count = size_t(std::max(0, block->area.right - block->area.left)) *
                       size_t(std::max(0, block->area.bottom - block->area.top)) * 4;
  const auto* pixels = static_cast<const uint16_t*>(block->pixels);
  // The pixels are copied, so the filter may reuse or free its buffer after the call.
  commits.push_back({block->area, mergeCode, std::vector<uint16_t>(pixels, pixels + count)});
  return S_OK;
}

HRESULT RecordingSurface::ReadBlock(FilterBlock* block) {
  // Counted before the checks, so that failed and scripted reads are included.
  ++reads;
  if (block) readAreas.push_back(block->area);
  if (scriptedRead) return scriptedAnswer;
  if (!block || !block->pixels) return E_FAIL;
  const RECT& a = block->area;
  // As an HRESULT 0x40002 is positive and passes SUCCEEDED, so a caller must compare for it to
  // notice the miss.
  if (a.right <= 0 || a.bottom <= 0 || a.left >= width_ || a.top >= height_) return 0x40002;
  const int32_t w = a.right - a.left;
  for (int32_t y = a.top; y < a.bottom; ++y) {
    for (int32_t x = a.left; x < a.right; ++x) {
      // In a cell 10 wide, x = -2 reads column 0 and x = 12 reads column 9.
      const uint16_t* from = Pixel(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
      const size_t at = size_t(y - a.top) * size_t(w) + size_t(x - a.left);
      if (block->kind == kBlockPixels64) {
        std::memcpy(static_cast<uint16_t*>(block->pixels) + at * 4, from, 4 * sizeof(uint16_t));
      } else {
        // The high byte undoes the widening by 257: 200 is stored as 51400, and 51400 >> 8 is 200.
        for (int k = 0; k < 4; ++k) static_cast<uint8_t*>(block->pixels)[at * 4 + k] = uint8_t(from[k] >> 8);
      }
    }
  }
  return S_OK;
}

HRESULT RecordingSurface::GetCanvasInfo(uint32_t info[3]) {
  info[0] = 1;
  info[1] = uint32_t(width_);
  info[2] = uint32_t(height_);
  return S_OK;
}

HRESULT RecordingSurface::Progress(float fraction) {
  progress.push_back(fraction);
  // The report is logged first, so with cancelAtReport at 3 the third report and those after it
  // get cancelAnswer.
  return cancelAtReport != 0 && progress.size() >= size_t(cancelAtReport) ? cancelAnswer : S_OK;
}

HRESULT RecordingSurface::GetSelection(ISelection** selection) {
  if (failSelection) return E_FAIL;
  *selection = &selection_;
  return S_OK;
}

HRESULT RecordingSurface::ReadMask(FilterBlock* block) {
  maskReads.push_back(block->area);
  const RECT& a = block->area;
  auto* bytes = static_cast<uint8_t*>(block->pixels);
  const size_t w = size_t(a.right - a.left);
  for (int32_t y = a.top; y < a.bottom; ++y) {
    for (int32_t x = a.left; x < a.right; ++x) {
      uint8_t* p = bytes + (size_t(y - a.top) * w + size_t(x - a.left)) * 4;
      p[0] = p[1] = p[2] = 0;
      // An empty mask reads as 0 everywhere; any other must hold width x height bytes, as the
      // index is not checked against its size.
      const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_ && !mask.empty();
      p[3] = inside ? mask[size_t(y) * size_t(width_) + size_t(x)] : 0;
    }
  }
  return S_OK;
}
