// Lock and unlock of buffers already in memory, the shallow copy of a
// 500-frame document, and swap-out and swap-in throughput beside writing and
// reading the same bytes straight to the same folder.
#include "imaging/buffers/BufferManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/core/io/File.h"
#include "imaging/document/DocData.h"
#include "platform/timers.h"

namespace {

// Times a BufferManager from outside: three benchmarks each fill a manager of their own before the
// timed loop, then lock buffers, copy a document, or page 32 blocks out and lock them back in. The
// last one leaves the manager out and pushes 32 blocks through a plain file. It counts bytes in
// both directions, as the swap benchmark does, so the two rates can be compared.
BufferDescriptor Descriptor(uint32_t size, uint32_t format) {
  BufferDescriptor d;
  d.format = format;
  d.width = size;
  d.height = size;
  return d;
}

void LockCachedBuffers(benchmark::State& state) {
  BufferManager manager;
  std::vector<BufferHandle> handles(static_cast<size_t>(state.range(0)));
  for (auto& h : handles) manager.Allocate(&h, Descriptor(64, 8), kBufferLoadNow);
  size_t i = 0;
  for (auto _ : state) {
    RefPtr<TiledBitmap> bitmap;
    // Round robin, so with 4096 handles a buffer is locked again only after the other 4095. The
    // reference drops at the end of each pass, inside the timing.
    manager.Lock(bitmap, handles[i++ % handles.size()]);
    benchmark::DoNotOptimize(bitmap.Get());
  }
  state.SetItemsProcessed(state.iterations());
  for (auto& h : handles) manager.Release(h);
}
BENCHMARK(LockCachedBuffers)->Arg(16)->Arg(4096);

void CopyDocument(benchmark::State& state) {
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = 9;
  info.width = info.height = 1024;
  info.xDpi = info.yDpi = 75;
  info.frameCount = 500;
  info.layerCount = static_cast<uint32_t>(state.range(0));
  doc->Create(info);
  for (auto _ : state) {
    RefPtr<DocData> copy(new DocData(manager));
    doc->CopyTo(*copy, false);
    benchmark::DoNotOptimize(copy.Get());
  }
  // An item is one layer of one frame, so with 4 layers a single copy counts as 500 * 4 = 2000
  // items.
  state.SetItemsProcessed(state.iterations() * 500 * state.range(0));
}
BENCHMARK(CopyDocument)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

std::string SwapFolder() {
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  // GetTempPathA ends the path with a backslash, so a file name can be appended directly. A failed
  // call returns 0 and gives an empty string.
  return std::string(folder, length);
}

// Every block changed, paged out in one pass and read back by its lock.
void SwapOutAndIn(benchmark::State& state) {
  BufferManager manager;
  std::vector<BufferHandle> handles(32);
  for (auto& h : handles) {
    manager.Allocate(&h, Descriptor(512, 8), kBufferLoadNow);
  }
  manager.SetPhysicalMemory(1);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (auto& h : handles) manager.MarkModified(h);
    // timeGetTime counts milliseconds, so the swap clock stands 100 seconds ahead when the pass
    // runs.
    manager.SetSwapClock(timeGetTime() + 100000);
    manager.SwapPass();
    for (auto& h : handles) {
      RefPtr<TiledBitmap> bitmap;
      manager.Lock(bitmap, h);
      // Doubled to count the way out and the way back.
      bytes += 2 * int64_t{bitmap->TileCount()} * bitmap->TileBytes();
    }
  }
  state.SetBytesProcessed(bytes);
  for (auto& h : handles) manager.Release(h);
}
BENCHMARK(SwapOutAndIn)->Unit(benchmark::kMillisecond);

// The same bytes written to files and read back, the disk's own speed.
void RawDiskWriteAndRead(benchmark::State& state) {
  const std::string name = SwapFolder() + "raw.bench";
  std::vector<uint8_t> block(512 * 512 * 4, 0x5A);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < 32; ++i) {
      File out;
      out.CreateWrite(name.c_str());
      out.Write(block.data(), block.size());
      out.Close();
      File in;
      in.OpenRead(name.c_str());
      in.Read(block.data(), block.size());
      in.Close();
      // A block is 512 * 512 * 4 bytes = 1 MiB, so 32 blocks written and read add 64 MiB an
      // iteration.
      bytes += 2 * static_cast<int64_t>(block.size());
    }
  }
  DeleteFileA(name.c_str());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(RawDiskWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
