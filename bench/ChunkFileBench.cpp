// Throughput of writing and reading a chunk file of 10,000 plain records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/core/io/ChunkFile.h"

namespace {

// Times a ChunkFile as a whole: the write benchmark creates, fills and closes the file in every
// iteration, while the read benchmark writes it once untimed and then opens, reads and closes it.
// Both use WriteRecords, so the reader relies on the order in which that function deals out record
// types.
constexpr int kRecords = 10000;

std::string BenchPath() {
  // The process id keeps two runs at the same time off each other's file.
  return (std::filesystem::temp_directory_path() / ("chunkfile-bench-" + std::to_string(getpid()) + ".cps")).string();
}

void WriteRecords(const std::string& path, const std::vector<uint8_t>& record) {
  ChunkFile file;
  file.Create(path.c_str());
  for (int i = 0; i < kRecords; ++i) {
    file.WriteRecord(static_cast<uint32_t>(i % 16), record.data(), static_cast<int64_t>(record.size()));
  }
  file.Close();
}

void BM_ChunkFileWrite(benchmark::State& state) {
  const std::string path = BenchPath();
  const std::vector<uint8_t> record(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    WriteRecords(path, record);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * kRecords * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ChunkFileWrite)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ChunkFileRead(benchmark::State& state) {
  const std::string path = BenchPath();
  std::vector<uint8_t> record(static_cast<size_t>(state.range(0)), 0x5A);
  WriteRecords(path, record);
  for (auto _ : state) {
    ChunkFile file;
    if (file.Open(path.c_str()) != 0) {
      state.SkipWithError("open failed");
      // SkipWithError only marks the run as failed; the loop has to be left by hand.
      break;
    }
    // By type and ordinal, so every read also searches the index.
    for (int i = 0; i < kRecords; ++i) {
      // Mirrors WriteRecords, which deals the types out in turn: record 35 is type 35 % 16 = 3,
      // ordinal 35 / 16 = 2. Each type has 10000 / 16 = 625 records, ordinals 0 to 624.
      file.ReadRecord(static_cast<uint32_t>(i % 16), static_cast<uint32_t>(i / 16), record.data(),
                      static_cast<int64_t>(record.size()));
    }
    file.Close();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * kRecords * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ChunkFileRead)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
