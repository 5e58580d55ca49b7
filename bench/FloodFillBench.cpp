// The paint tool's region fill per filled pixel: a 4096 x 4096 spiral corridor
// (one pixel wide, walls of one pixel) against a solid block of the same
// pixel count, both from the top-left corridor pixel at tolerance 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plugins/tools/FloodFill.h"

namespace {

constexpr int32_t kSize = 4096;

struct Picture {
  std::vector<uint16_t> grey = std::vector<uint16_t>(static_cast<size_t>(kSize) * kSize, 0);
  int64_t open = 0;
  void Open(int32_t x, int32_t y) {
    uint16_t& p = grey[static_cast<size_t>(y) * kSize + x];
    open += p == 0;
    p = 0xFFFF;
  }
};

// Laps two pixels apart, walking right, down, left, up with shrinking legs.
Picture Spiral() {
  Picture picture;
  int32_t x = 1, y = 1;
  picture.Open(x, y);
  const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  int32_t leg = kSize - 3;
  for (int turn = 0; leg > 0; ++turn) {
    for (int32_t n = 0; n < leg; ++n) {
      x += dx[turn % 4];
      y += dy[turn % 4];
      picture.Open(x, y);
    }
    if (turn >= 2 && turn % 2 == 0) leg -= 2;
  }
  return picture;
}

// Full rows from the top, then the rest of one row, as many pixels as the spiral's.
Picture SolidOf(int64_t count) {
  Picture picture;
  for (int64_t n = 0; n < count; ++n) picture.Open(static_cast<int32_t>(n % kSize), static_cast<int32_t>(n / kSize));
  return picture;
}

FillPixelReader ReaderOf(const Picture& picture) {
  return [&picture](const RECT& area, uint16_t* out) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const int32_t cy = std::clamp<int32_t>(y, 0, kSize - 1);
      for (int32_t x = area.left; x < area.right; ++x) {
        const uint16_t g = picture.grey[static_cast<size_t>(cy) * kSize + std::clamp<int32_t>(x, 0, kSize - 1)];
        *out++ = g;
        *out++ = g;
        *out++ = g;
        *out++ = 0xFFFF;
      }
    }
    return true;
  };
}

void Fill(benchmark::State& state, const Picture& picture, int32_t x, int32_t y) {
  const FillRequest request{kSize, kSize, x, y, 0, false};
  const FillPixelReader read = ReaderOf(picture);
  int64_t filled = 0;
  for (auto _ : state) {
    FillRegion region;
    if (GrowBySpans(request, read, nullptr, &region) != S_OK) {
      state.SkipWithError("the fill failed");
      return;
    }
    filled = std::count(region.mask.begin(), region.mask.end(), uint8_t{1});
  }
  if (filled != picture.open) state.SkipWithError("the region is not the open pixels");
  state.SetItemsProcessed(state.iterations() * filled);
}

const Picture& SpiralPicture() {
  static const Picture picture = Spiral();
  return picture;
}

void SpiralFill(benchmark::State& state) { Fill(state, SpiralPicture(), 1, 1); }

void SolidFill(benchmark::State& state) {
  static const Picture picture = SolidOf(SpiralPicture().open);
  Fill(state, picture, 0, 0);
}

}  // namespace

// Compare items_per_second: the spiral's time per pixel over the solid block's.
BENCHMARK(SpiralFill)->Unit(benchmark::kMillisecond);
BENCHMARK(SolidFill)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
