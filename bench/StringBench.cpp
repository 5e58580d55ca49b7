// Throughput of the shared copy-on-write String: appends and copies.
#include <benchmark/benchmark.h>

#include "framework/core/base/String.h"

namespace {

// Times String as it grows by single characters, grows by eight-byte pieces after a GetBuffer
// call, is copied, and is copied and then changed. Each iteration works on a new String, and its
// c_str() goes to DoNotOptimize so the compiler cannot drop the work.
void AppendCharacters(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    String text;
    for (int i = 0; i < count; ++i) {
      text += 'x';
    }
    benchmark::DoNotOptimize(text.c_str());
  }
  state.SetBytesProcessed(state.iterations() * count);
}
BENCHMARK(AppendCharacters)->Arg(64)->Arg(1024);

void AppendIntoReservedBuffer(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    String text;
    text.GetBuffer(count);
    // Both arguments are multiples of 8, so the bytes appended equal count: 1024 / 8 = 128 appends
    // of 8.
    for (int i = 0; i < count / 8; ++i) {
      text += "abcdefgh";
    }
    benchmark::DoNotOptimize(text.c_str());
  }
  state.SetBytesProcessed(state.iterations() * count);
}
BENCHMARK(AppendIntoReservedBuffer)->Arg(1024)->Arg(65536);

void CopyShared(benchmark::State& state) {
  String source(String('q', static_cast<int>(state.range(0))));
  for (auto _ : state) {
    String copy(source);
    benchmark::DoNotOptimize(copy.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyShared)->Arg(16)->Arg(4096);

void CopyThenWrite(benchmark::State& state) {
  const auto length = static_cast<int>(state.range(0));
  // Lower-case text gives MakeUpper something to change in each copy.
  String source(String('q', length));
  for (auto _ : state) {
    String copy(source);
    copy.MakeUpper();
    benchmark::DoNotOptimize(copy.c_str());
  }
  state.SetBytesProcessed(state.iterations() * length);
}
BENCHMARK(CopyThenWrite)->Arg(16)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
