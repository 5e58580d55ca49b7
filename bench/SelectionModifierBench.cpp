// Contract and Expand beside Feather at the same amount on the same
// 1000 x 1000 selection, fully selected or a fixed-seed soft mask: the disc
// form costs O(A) per pixel as Feather's two passes do, so the ratio of their
// times is what to read.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "plugins/tools/selection/Feather.h"
#include "plugins/tools/selection/MorphologyModifiers.h"

namespace {

constexpr LONG kSide = 1000;
constexpr RECT kCanvas = {-2 * 100, -2 * 100, kSide + 2 * 100, kSide + 2 * 100};

enum Mask { kFull, kSoft };
enum Modifier { kContract, kExpand, kFeather };

// The selection over a plane that covers the widest working area; outside
// the square it reads 0, as the host's does.
class PlaneSelection final : public ISelection {
 public:
  explicit PlaneSelection(Mask kind) : values_(Index(kCanvas.left, kCanvas.bottom), 0) {
    std::mt19937 random(1000);
    for (LONG y = 0; y < kSide; ++y) {
      for (LONG x = 0; x < kSide; ++x) values_[Index(x, y)] = kind == kFull ? 255 : static_cast<uint8_t>(random() % 256);
    }
  }
  HRESULT HasSelection() override { return 1; }
  HRESULT IsFloating() override { return 0; }
  HRESULT ReadMask(FilterBlock* block) override { return Visit(block, false); }
  HRESULT WriteMask(FilterBlock* block, uint32_t) override { return Visit(block, true); }
  HRESULT Reserved(void*) override { return S_OK; }
  HRESULT GetBounds(RECT* bounds) override {
    *bounds = {0, 0, kSide, kSide};
    return S_OK;
  }
  HRESULT Progress(float) override { return S_OK; }

 private:
  static size_t Index(LONG x, LONG y) {
    return static_cast<size_t>(y - kCanvas.top) * static_cast<size_t>(kCanvas.right - kCanvas.left) +
           static_cast<size_t>(x - kCanvas.left);
  }
  HRESULT Visit(FilterBlock* block, bool write) {
    auto* pixels = static_cast<uint8_t*>(block->pixels);
    for (LONG y = block->area.top; y < block->area.bottom; ++y) {
      for (LONG x = block->area.left; x < block->area.right; ++x, pixels += 4) {
        if (write) {
          values_[Index(x, y)] = pixels[3];
        } else {
          pixels[3] = values_[Index(x, y)];
        }
      }
    }
    return S_OK;
  }
  std::vector<uint8_t> values_;
};

void BM_Modifier(benchmark::State& state) {
  const auto modifier = static_cast<Modifier>(state.range(0));
  const auto amount = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    PlaneSelection selection(static_cast<Mask>(state.range(2)));
    const SelectionTarget target{&selection, {0, 0, kSide, kSide}, kUnboundedImage};
    state.ResumeTiming();
    const HRESULT result = modifier == kFeather ? ApplyFeather(target, amount)
                                                : ApplyDiscMorphology(target, amount, modifier == kExpand);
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
