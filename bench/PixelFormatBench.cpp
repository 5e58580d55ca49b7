// Pixels per second of fetching spans from and storing spans into every pixel
// format at both span widths, with a memcpy of the span's bytes measured
// beside each as the physical limit.
#include "imaging/pixels/InversePalette.h"
#include "imaging/pixels/SpanConverters.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs one converter, fetch or store, over a single span of random pixels for each combination of
// format, width and direction. Convert fills in a SpanCompositor, looks up the converter pair and
// times it, then times a memcpy for the same number of iterations. The runs are registered during
// static initialisation, before main starts.
constexpr uint32_t kSpanPixels = 4096;
constexpr std::array<uint32_t, 4> kMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

void Convert(benchmark::State& state, PixelFormat format, bool wide, bool store) {
  const size_t spanBytes = size_t{kSpanPixels} * (wide ? 8 : 4);
  // The row has 8 bytes a pixel for each format, while the span follows the width under test.
  std::vector<uint8_t> row(size_t{kSpanPixels} * 8), span(spanBytes), copy(spanBytes);
  std::mt19937 rng(static_cast<uint32_t>(format));
  for (auto& v : row) v = static_cast<uint8_t>(rng());
  for (auto& v : span) v = static_cast<uint8_t>(rng());
  std::vector<uint32_t> palette(256);
  for (auto& entry : palette) entry = rng();

  SpanCompositor c;
  c.format = static_cast<uint32_t>(format);
  c.flags = wide ? kSpanFlags64 : kSpanFlags32;
  c.row = row.data();
  c.n = kSpanPixels;
  c.palette = palette.data();
  c.paletteCount = 256;
  InversePaletteNode* tree = nullptr;
  // Built for every run, whether or not the format uses a palette, and freed after the timed loop.
  if (BuildInversePalette(palette.data(), 256, &tree) != kStatusOk) {
    state.SkipWithError("no inverse palette");
    return;
  }
  c.inversePalette = tree;
  for (int i = 0; i < 4; ++i) {
    c.masks[i] = kMasks[i];
    c.shifts[i] = MaskShifts(kMasks[i]);
  }
  const SpanConverters& converters = *FindSpanConverters(format, wide);
  for (auto _ : state) {
    if (store) {
      converters.store(c, span.data());
    } else {
      converters.fetch(c, span.data());
    }
    benchmark::DoNotOptimize(row.data());
    benchmark::DoNotOptimize(span.data());
    benchmark::ClobberMemory();
  }
  FreeInversePalette(tree);
  const auto iterations = static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * kSpanPixels);

  // Outside the benchmark's own loop, so the copy is timed by hand and does not count towards the
  // converter's rate.
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < iterations; ++i) {
    std::memcpy(copy.data(), span.data(), spanBytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> copyTime = std::chrono::steady_clock::now() - start;
  state.counters["memcpy_px/s"] = static_cast<double>(iterations) * kSpanPixels / copyTime.count();
}

// The value is unused; initialising it runs the registrations, with names such as Store64/8.
const bool kRegistered = [] {
  for (bool store : {false, true}) {
    for (bool wide : {false, true}) {
      for (uint32_t code = 0; code < kPixelFormatCount; ++code) {
        const std::string name = std::string(store ? "Store" : "Fetch") + (wide ? "64/" : "32/") + std::to_string(code);
        benchmark::RegisterBenchmark(name.c_str(), Convert, static_cast<PixelFormat>(code), wide, store);
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
