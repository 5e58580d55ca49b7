// Pixels per second of every blend operation at 8 and 16 bits per channel,
// with a memcpy of the same bytes measured beside each as the physical limit
// (vs_memcpy is the blend's rate over the copy's). The Opaque cases give every
// source pixel full alpha, which the normal blend at full opacity turns into a copy.
#include "imaging/pixels/BlendOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSpanPixels = 4096;

void BlendSpans(benchmark::State& state, uint32_t mode, bool wide, bool opaque) {
  const size_t bytes = size_t{kSpanPixels} * (wide ? 8 : 4);
  std::vector<uint8_t> dst(bytes), src(bytes);
  std::mt19937 rng(mode);
  for (auto& v : dst) v = static_cast<uint8_t>(rng());
  for (auto& v : src) v = static_cast<uint8_t>(rng());
  // Alpha is the last channel of a pixel: one byte at 8 bits, two at 16.
  const size_t pixelBytes = wide ? 8 : 4;
  const size_t alphaBytes = wide ? 2 : 1;
  for (size_t at = pixelBytes - alphaBytes; opaque && at < bytes; at += pixelBytes) std::memset(&src[at], 0xFF, alphaBytes);

  SpanCompositor c;
  c.n = kSpanPixels;
  c.blendDesc.mode = mode;
  c.blendDesc.opacity8 = opaque ? 255 : 200;
  c.blendDesc.opacity16 = opaque ? 65535 : 51400;
  for (int i = 0; i < 4; ++i) {
    c.blendDesc.color8[i] = static_cast<uint8_t>(40 * i);
    c.blendDesc.color16[i] = static_cast<uint16_t>(10280 * i);
  }
  const SpanBlendFn blend = BlendOperation(mode, wide);
  const auto blendStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    blend(c, dst.data(), src.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> blendTime = std::chrono::steady_clock::now() - blendStart;
  const auto iterations = static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * kSpanPixels);

  // A mode that leaves the span alone runs billions of iterations; the
  // copy's rate needs far fewer.
  const int64_t copies = std::min<int64_t>(iterations, 200000);
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < copies; ++i) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> copyTime = std::chrono::steady_clock::now() - start;
  const double copyRate = static_cast<double>(copies) * kSpanPixels / copyTime.count();
  state.counters["memcpy_px/s"] = copyRate;
  state.counters["vs_memcpy"] = static_cast<double>(iterations) * kSpanPixels / blendTime.count() / copyRate;
}

const bool kRegistered = [] {
  for (bool wide : {false, true}) {
    for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
      const std::string name = std::string(wide ? "Blend64/" : "Blend32/") + std::to_string(mode);
      benchmark::RegisterBenchmark(name.c_str(), BlendSpans, mode, wide, false);
    }
    const std::string opaque = std::string(wide ? "Blend64Opaque/" : "Blend32Opaque/") + std::to_string(kBlendNormal);
    benchmark::RegisterBenchmark(opaque.c_str(), BlendSpans, kBlendNormal, wide, true);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
