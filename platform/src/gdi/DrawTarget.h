// One drawing operation's hold on a DC's surface: the 32-bit pixels (loaded
// from and stored back to a bitmap of another depth), the clip rectangles in
// surface coordinates, and helpers that walk clipped spans.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <vector>

#include "gdi/DeviceContext.h"

namespace platform {

// count pixels from at set to pixel, through the C library's wide-character
// fill, which has the machine's widest stores (a wchar_t is a 32-bit word here).
inline void FillPixels(uint32_t* at, int32_t count, uint32_t pixel) {
  static_assert(sizeof(wchar_t) == sizeof(uint32_t));
  if (count > 0) std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(pixel), static_cast<size_t>(count));
}

class DrawTarget {
 public:
  // writes: the operation changes pixels (they are stored back afterwards).
  DrawTarget(DeviceContext& dc, bool writes);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  bool Ok() const { return surface_ != nullptr; }
  Surface& Pixels() { return *surface_; }
  DeviceContext& Dc() { return dc_; }
  POINT Origin() const { return origin_; }
  const std::vector<RECT>& Clip() const { return region_ != nullptr ? region_->Rects() : NoClip(); }
  RECT ClipBox() const { return box_; }
  // The clip box in DC coordinates: work outside it can be skipped.
  RECT DcClipBox() const { return RECT{box_.left - origin_.x, box_.top - origin_.y, box_.right - origin_.x, box_.bottom - origin_.y}; }
  bool Monochrome() const { return monochrome_; }

  // Calls fn(row, x0, x1) for each clipped piece of the span [x0, x1) of
  // surface row y.
  template <class F>
  void ForSpan(int32_t y, int32_t x0, int32_t x1, F&& fn) {
    if (y < box_.top || y >= box_.bottom) return;
    const std::vector<RECT>& clip = Clip();
    uint32_t* row = nullptr;
    for (auto r = FirstBandBelow(clip, y); r != clip.end() && r->top <= y; ++r) {
      int32_t a = std::max(x0, r->left), b = std::min(x1, r->right);
      if (a >= b) continue;
      if (row == nullptr) row = surface_->Row(y);
      fn(row, a, b);
    }
  }
  bool Visible(int32_t x, int32_t y) const;

 private:
  DeviceContext& dc_;
  Bitmap* bitmap_ = nullptr;
  Surface* surface_ = nullptr;
  bool writes_;
  bool monochrome_ = false;
  POINT origin_;
  // The clip's bands are sorted and their bottoms rise with them, so the
  // first one that reaches below y is found by halving.
  static std::vector<RECT>::const_iterator FirstBandBelow(const std::vector<RECT>& clip, int32_t y) {
    return std::partition_point(clip.begin(), clip.end(), [y](const RECT& r) { return r.bottom <= y; });
  }

  static const std::vector<RECT>& NoClip();

  std::shared_ptr<const Region> region_;
  RECT box_{0, 0, 0, 0};
};

}  // namespace platform
