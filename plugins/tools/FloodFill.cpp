/*
 * Grows a 4-connected region from a start pixel by comparing premultiplied colours. Both entry
 * points check the start and let Grower set up the mask, box and seed colour; they differ only in
 * the order in which they reach untested pixels. Each pixel is tested at most once, because its
 * mask byte leaves 0 with the first test. Pixel reads go through a small window that moves along
 * with the growth, and a failed read is remembered and reported after the growing, not at once.
 */
#include "plugins/tools/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Channels are widened to 32 bits so that a channel times alpha still fits: 65535 * 65535 is
// 4294836225, just below 2^32.
struct Colour {
  uint32_t c[4];
};

Colour Premultiplied(const uint16_t* p) {
  Colour colour{{p[0], p[1], p[2], p[3]}};
  // Opaque pixels skip the scaling because the shift would darken them: 65535 * 65535 >> 16 is
  // 65534. With half alpha, 32768 * 32768 >> 16 gives 16384.
  if (p[3] != 65535) {
    for (int n = 0; n < 3; ++n) colour.c[n] = (colour.c[n] * p[3]) >> 16;
  }
  return colour;
}

uint32_t Distance(const Colour& a, const Colour& b) {
  uint32_t sum = 0;
  // The unsigned difference may wrap, and the cast restores its sign: 10 - 13 becomes -3 and adds
  // 3.
  for (int n = 0; n < 4; ++n) sum += static_cast<uint32_t>(std::abs(static_cast<int32_t>(a.c[n] - b.c[n])));
  return sum;
}

// The 10 x 10 block of pixels around the last pixel that came near its edge.
class PixelWindow {
 public:
  explicit PixelWindow(const FillPixelReader& read) : read_(read) {}

  bool Around(int32_t x, int32_t y) {
    // Right and bottom are exclusive, so the centre pixel lands in column 5 of row 5. The area is
    // set before the read, which keeps At's index inside the buffer even when the read fails.
    area_ = {x - 5, y - 5, x + 5, y + 5};
    return read_(area_, pixels_);
  }
  // The pixel, moving the window first when it is not at least one pixel inside.
  const uint16_t* At(int32_t x, int32_t y, bool* ok) {
    // Centred on x = 20 the window covers 15 to 24 and serves 16 to 23; 24 moves it. The returned
    // pointer is good only until the next move.
    if (x < area_.left + 1 || x >= area_.right - 1 || y < area_.top + 1 || y >= area_.bottom - 1) {
      if (!Around(x, y)) *ok = false;
    }
    return pixels_ + ((y - area_.top) * 10 + (x - area_.left)) * 4;
  }

 private:
  const FillPixelReader& read_;
  RECT area_{0, 0, 0, 0};
  uint16_t pixels_[400] = {};
};

class Grower {
 public:
  Grower(const FillRequest& request, const FillPixelReader& read, FillRegion* region)
      : request_(request), window_(read), region_(*region) {}

  HRESULT Start() {
    region_.width = request_.width;
    region_.height = request_.height;
    try {
      region_.mask.assign(static_cast<size_t>(request_.width) * request_.height, 0);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    if (!window_.Around(request_.x, request_.y)) return E_FAIL;
    bool ok = true;
    seed_ = Premultiplied(window_.At(request_.x, request_.y, &ok));
    Mark(request_.x, request_.y, 1);
    // Set after Mark, which only widens the box: from an empty box at the origin, a start at (7,
    // 4) would leave {0, 0, 8, 5} instead of {7, 4, 8, 5}.
    region_.box = {request_.x, request_.y, request_.x + 1, request_.y + 1};
    return S_OK;
  }

  uint8_t& Mask(int32_t x, int32_t y) { return region_.mask[static_cast<size_t>(y) * request_.width + x]; }
  void Mark(int32_t x, int32_t y, uint8_t value) {
    Mask(x, y) = value;
    if (value != 1) return;
    RECT& box = region_.box;
    box.left = std::min<LONG>(box.left, x);
    box.top = std::min<LONG>(box.top, y);
    box.right = std::max<LONG>(box.right, x + 1);
    box.bottom = std::max<LONG>(box.bottom, y + 1);
  }

  // Tests an untested pixel against the seed or, with Adaptive, the pixel it
  // was reached from; marks it and answers whether it joined.
  bool Test(int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
    bool ok = true;
    const Colour colour = Premultiplied(window_.At(x, y, &ok));
    Colour reference = seed_;
    // This read may move the window, so the tested pixel's colour was copied out first. On a
    // failed read the pixel counts as refused, and failed_ stays set.
    if (request_.adaptive) reference = Premultiplied(window_.At(fromX, fromY, &ok));
    if (!ok) failed_ = true;
    const bool joins = ok && Distance(colour, reference) <= request_.tolerance;
    Mark(x, y, joins ? 1 : 2);
    return joins;
  }

  bool failed() const { return failed_; }
  const FillRequest& request() const { return request_; }

 private:
  const FillRequest& request_;
  PixelWindow window_;
  FillRegion& region_;
  Colour seed_{};
  bool failed_ = false;
};

// The progress creeps a thousandth of the way to one half per row.
struct Creep {
  float level = 0;
  HRESULT Step(const FillProgress& progress) {
    // The total is unknown, so the level only approaches one half: 0.0005 after the first step,
    // 0.0009995 after the second.
    level = level + (0.5f - level) * 0.001f;
    return progress ? progress(level) : S_OK;
  }
};

// Grower indexes the mask at the start pixel without a bounds check, so this has to hold before
// Start.
bool Inside(const FillRequest& r) { return r.x >= 0 && r.y >= 0 && r.x < r.width && r.y < r.height; }

}  // namespace

HRESULT GrowByPasses(const FillRequest& request, const FillPixelReader& read, const FillProgress& progress,
                     FillRegion* region) {
  if (!Inside(request)) return E_INVALIDARG;
  Grower grow(request, read, region);
  HRESULT hr = grow.Start();
  if (FAILED(hr)) return hr;
  Creep creep;
  for (bool grew = true; grew;) {
    grew = false;
    // A copy, because Test widens the region's box during the sweep; pixels outside the copy are
    // visited in the next sweep.
    const RECT box = region->box;
    for (int32_t r = box.top; r < box.bottom; ++r) {
      for (int32_t c = box.left; c < box.right; ++c) {
        if (grow.Mask(c, r) != 1) continue;
        // Runs outward until the edge, a tested pixel or a refusal. A pixel refused from one side
        // is not tried from another, so with adaptive the visiting order shapes the region.
        for (int32_t x = c - 1; x >= 0 && grow.Mask(x, r) == 0 && grow.Test(x, r, x + 1, r); --x) grew = true;
        for (int32_t x = c + 1; x < request.width && grow.Mask(x, r) == 0 && grow.Test(x, r, x - 1, r); ++x) grew = true;
        for (int32_t y = r - 1; y >= 0 && grow.Mask(c, y) == 0 && grow.Test(c, y, c, y + 1); --y) grew = true;
        for (int32_t y = r + 1; y < request.height && grow.Mask(c, y) == 0 && grow.Test(c, y, c, y - 1); ++y) grew = true;
      }
      hr = creep.Step(progress);
      if (hr < 0) return hr;
    }
    if (grow.failed()) return E_FAIL;
  }
  return S_OK;
}

HRESULT GrowBySpans(const FillRequest& request, const FillPixelReader& read, const FillProgress& progress,
                    FillRegion* region) {
  if (!Inside(request)) return E_INVALIDARG;
  if (request.adaptive) return GrowByPasses(request, read, progress, region);
  Grower grow(request, read, region);
  HRESULT hr = grow.Start();
  if (FAILED(hr)) return hr;
  std::vector<POINT> seeds;
  try {
    seeds.push_back({request.x, request.y});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  Creep creep;
  while (!seeds.empty()) {
    // The last seed pushed is taken first; with a fixed reference the order does not change the
    // region. A seed was marked as joined before it was pushed.
    const POINT seed = seeds.back();
    seeds.pop_back();
    int32_t left = seed.x, right = seed.x;
    while (left > 0 && grow.Mask(left - 1, seed.y) == 0 && grow.Test(left - 1, seed.y, left, seed.y)) --left;
    while (right + 1 < request.width && grow.Mask(right + 1, seed.y) == 0 && grow.Test(right + 1, seed.y, right, seed.y)) {
      ++right;
    }
    for (int32_t y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= request.height) continue;
      for (int32_t x = left; x <= right; ++x) {
        if (grow.Mask(x, y) != 0 || !grow.Test(x, y, x, seed.y)) continue;
        try {
          // Each pixel that joins becomes a seed of its own, so its far side gets looked at later;
          // its joined neighbours in the row stop the widening at once.
          seeds.push_back({x, y});
        } catch (const std::bad_alloc&) {
          return E_OUTOFMEMORY;
        }
      }
    }
    hr = creep.Step(progress);
    if (hr < 0) return hr;
  }
  return grow.failed() ? E_FAIL : S_OK;
}
