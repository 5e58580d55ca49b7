// Tiled bitmap throughput: a full-frame composite of one 4096 x 4096 cell
// onto another at 8 and 16 bits, the swap file written and read back (beside
// the disk's raw write speed for the same bytes, measured in the same run),
// and bilinear scaling.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/core/io/File.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

constexpr int32_t kFrame = 4096;

RefPtr<TiledBitmap> MakeCell(int32_t width, int32_t height, uint32_t seed, int32_t format = 8) {
  RefPtr<TiledBitmap> bitmap(new TiledBitmap);
  bitmap->Create(format, width, height, 64, 1, 75, 75);
  bitmap->AllocateAllTiles(false);
  std::mt19937 random(seed);
  for (int32_t i = 0; i < bitmap->TileCount(); ++i) {
    auto* words = reinterpret_cast<uint32_t*>(bitmap->Tile(i)->pixels);
    for (int32_t k = 0; k < bitmap->TileBytes() / 4; ++k) words[k] = uint32_t(random());
  }
  return bitmap;
}

// A private folder for the swap files of this run, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const char* name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

const ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

int64_t SwapBytes(const TiledBitmap& bitmap) { return int64_t(bitmap.TileCount()) * bitmap.TileBytes(); }

// A memcpy of the cell's bytes beside the composite, as the physical limit;
// vs_memcpy is the composite's rate over the copy's. The opaque case gives
// every source pixel full alpha; format 9 holds its alpha in the high half
// of every second word.
void CompositeFullFrame(benchmark::State& state, bool opaque, int32_t format) {
  RefPtr<TiledBitmap> source = MakeCell(kFrame, kFrame, 1, format);
  RefPtr<TiledBitmap> destination = MakeCell(kFrame, kFrame, 2, format);
  const int32_t wordsPerPixel = format == 9 ? 2 : 1;
  const uint32_t alphaBits = format == 9 ? 0xFFFF0000u : 0xFF000000u;
  for (int32_t i = 0; opaque && i < source->TileCount(); ++i) {
    auto* words = reinterpret_cast<uint32_t*>(source->Tile(i)->pixels);
    for (int32_t k = wordsPerPixel - 1; k < source->TileBytes() / 4; k += wordsPerPixel) words[k] |= alphaBits;
  }
  BlendDesc blend;
  blend.mode = kBlendNormal;
  blend.opacity16 = 0xFFFF;
  blend.opacity8 = 0xFF;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->CompositeOnto(destination.Get(), nullptr, blend));
  }
  const std::chrono::duration<double> compositeTime = std::chrono::steady_clock::now() - start;
  const auto iterations = static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * int64_t(kFrame) * kFrame);

  std::vector<uint8_t> from(size_t(SwapBytes(*source)), 1), to(from.size());
  const auto copyStart = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < iterations; ++i) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> copyTime = std::chrono::steady_clock::now() - copyStart;
  state.counters["vs_memcpy"] = copyTime.count() / compositeTime.count();
}
BENCHMARK_CAPTURE(CompositeFullFrame, BM_CompositeFullFrame, false, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompositeFullFrame, BM_CompositeFullFrameOpaque, true, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompositeFullFrame, BM_CompositeFullFrame64, false, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompositeFullFrame, BM_CompositeFullFrame64Opaque, true, 9)->Unit(benchmark::kMillisecond);

// The same bytes in the same tile-sized writes through the same File, so the
// swap benchmarks below can be read as a fraction of this.
void BM_RawDiskWrite(benchmark::State& state) {
  RefPtr<TiledBitmap> cell = MakeCell(kFrame, kFrame, 3);
  const std::string name = Scratch().File("raw.bin");
  for (auto _ : state) {
    File file;
    file.CreateWrite(name.c_str());
    for (int32_t i = 0; i < cell->TileCount(); ++i) file.Write(cell->Tile(i)->pixels, uint64_t(cell->TileBytes()));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * SwapBytes(*cell));
}
BENCHMARK(BM_RawDiskWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwapWrite(benchmark::State& state) {
  RefPtr<TiledBitmap> cell = MakeCell(kFrame, kFrame, 4);
  const std::string name = Scratch().File("0000002A.lm");
  for (auto _ : state) {
    File file;
    file.CreateWrite(name.c_str());
    benchmark::DoNotOptimize(cell->Save(file));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * SwapBytes(*cell));
}
BENCHMARK(BM_SwapWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwapRead(benchmark::State& state) {
  RefPtr<TiledBitmap> cell = MakeCell(kFrame, kFrame, 5);
  const std::string name = Scratch().File("0000002B.lm");
  {
    File file;
    file.CreateWrite(name.c_str());
    cell->Save(file);
  }
  RefPtr<TiledBitmap> loaded(new TiledBitmap);
  for (auto _ : state) {
    loaded->Create(8, kFrame, kFrame, 64, 1, 75, 75);
    File file;
    file.OpenRead(name.c_str());
    benchmark::DoNotOptimize(loaded->Load(file));
  }
  state.SetBytesProcessed(state.iterations() * SwapBytes(*cell));
}
BENCHMARK(BM_SwapRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StretchBilinear(benchmark::State& state) {
  const int32_t side = int32_t(state.range(0));
  RefPtr<TiledBitmap> source = MakeCell(side, side, 6);
  RefPtr<TiledBitmap> destination = MakeCell(side * 3 / 2, side * 3 / 2, 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->StretchTo(destination.Get(), nullptr, nullptr, 1));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(side * 3 / 2) * (side * 3 / 2));
}
BENCHMARK(BM_StretchBilinear)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
