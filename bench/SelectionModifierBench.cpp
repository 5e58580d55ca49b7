// Contract and Expand beside Feather at the same amount on the same
// 1000 x 1000 selection, fully selected or a fixed-seed soft mask: the disc
// form costs O(A) per pixel as Feather's two passes do, so the ratio of their
// times is what to read.
#include <benchmark/benchmark.h>

#include <random>

#include "plugins/tools/selection/Feather.h"
#include "plugins/tools/selection/MorphologyModifiers.h"
#include "plugins/tools/tests/helpers/SelectionTestSurface.h"

namespace {

constexpr LONG kSide = 1000;
constexpr RECT kCanvas = {-2 * 100, -2 * 100, kSide + 2 * 100, kSide + 2 * 100};

enum Mask { kFull, kSoft };
enum Modifier { kContract, kExpand, kFeather };

void Prepare(SelectionTestMask& mask, Mask kind) {
  mask.Fill({0, 0, kSide, kSide}, 255);
  if (kind == kFull) return;
  std::mt19937 random(1000);
  for (LONG y = 0; y < kSide; ++y) {
    for (LONG x = 0; x < kSide; ++x) mask.Set(x, y, static_cast<uint8_t>(random() % 256));
  }
}

void BM_Modifier(benchmark::State& state) {
  const auto modifier = static_cast<Modifier>(state.range(0));
  const auto amount = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    SelectionTestMask mask(kCanvas);
    Prepare(mask, static_cast<Mask>(state.range(2)));
    SelectionTestSurface surface(&mask);
    state.ResumeTiming();
    const HRESULT result = modifier == kFeather ? ApplyFeather(&surface, amount)
                                                : ApplyDiscMorphology(&surface, amount, modifier == kExpand);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// Arguments: modifier (0 Contract, 1 Expand, 2 Feather), amount, mask (0 full, 1 soft).
BENCHMARK(BM_Modifier)
    ->ArgsProduct({{kContract, kExpand, kFeather}, {15, 100}, {kFull, kSoft}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
