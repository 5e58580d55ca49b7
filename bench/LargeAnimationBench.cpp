// A 500-frame 1024 x 1024 animation at 16 bits per channel (about 4 GiB,
// every tile noise) under a 16 GiB stand-in for physical memory and a 3 %
// caching share (about 490 MiB): a colour filter over every frame, its
// commit, undo and redo. Reported: the peak of the allocation count (sampled
// every 10 ms) and the peak resident size against the caching limit, and the
// pixel bytes filtered per second against the raw write rate of the swap
// folder's disk, measured in the same run. Needs 12 GiB free in the swap
// folder (CORV_SWAP_DIR, else the temporary folder); skipped otherwise.
// The painting (a file load's work) and the filter run on a worker thread,
// as in the program, under the manager's back-pressure; this thread is the
// UI thread, which commits, undoes and redoes.
// Takes minutes: run it by hand, never from the test command.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "bench/BenchOperationHost.h"
#include "framework/core/base/Memory.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/Dib.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/OperationCommit.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/params/PluginParams.h"
#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr int32_t kSide = 1024;
constexpr uint32_t kFrames = 500;
constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr uint64_t kPhysical = 16 * kGiB;
constexpr int32_t kCachingPercent = 3;
constexpr uint64_t kSwapFreeNeeded = 12 * kGiB;
constexpr uint64_t kPixelBytes = uint64_t{kSide} * kSide * 8 * kFrames;
constexpr char kFilterName[] = "PAVIX.BMPGrayScaleCF";
constexpr size_t kRawChunk = size_t{8} << 20;
constexpr uint64_t kRawBytes = 2 * kGiB;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The highest allocation count seen while it runs.
class AllocationSampler {
 public:
  AllocationSampler() : m_thread([this] {
      while (!m_stop) {
        const int64_t now = GetAllocatedBytes();
        if (now > m_peak) m_peak = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }) {}
  ~AllocationSampler() {
    m_stop = true;
    m_thread.join();
  }
  int64_t Peak() const { return m_peak; }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<int64_t> m_peak{0};
  std::thread m_thread;
};

// Bytes per second of flushed sequential writes into the folder.
double RawWriteRate(const std::string& folder) {
  const std::string path = folder + "raw-rate.bin";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::vector<uint8_t> chunk(kRawChunk);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const auto start = std::chrono::steady_clock::now();
  uint64_t written = 0;
  while (written < kRawBytes && std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size()) {
    written += chunk.size();
  }
  std::fflush(file);
  fsync(fileno(file));
  const double seconds = Seconds(start);
  std::fclose(file);
  std::remove(path.c_str());
  return seconds > 0 ? static_cast<double>(written) / seconds : 0;
}

// Runs fn on a thread of its own, in its own apartment as the operation
// threads are, and waits for it.
template <typename Fn>
void OnWorker(Fn&& fn) {
  std::thread worker([&fn] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    fn();
    CoUninitialize();
  });
  worker.join();
}

// Every frame its own noise, so no tile is solid.
void PaintNoise(DocData& content) {
  Dib noise;
  noise.Create(PixelFormat::Bgra32, kSide, kSide, false, 75, 75);
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (uint32_t f = 0; f < kFrames; ++f) {
    for (uint32_t y = 0; y < noise.Height(); ++y) {
      auto* row = reinterpret_cast<uint64_t*>(noise.Row(y));
      for (uint32_t x = 0; x < noise.Width() / 2; ++x) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        row[x] = state;
      }
    }
    RefPtr<TiledBitmap> cell;
    content.LockCell(cell, 0, f);
    cell->CopyFromDib(&noise, nullptr, false);
    content.MarkCellModified(0, f);
  }
}

std::string SwapFolder() {
  const char* chosen = std::getenv("CORV_SWAP_DIR");
  const char* temporary = std::getenv("TMPDIR");
  std::string base = chosen ? chosen : (temporary ? temporary : "/tmp");
  if (base.back() != '/') base += '/';
  std::string pattern = base + "corv-large-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

void LargeAnimationFilter(benchmark::State& state) {
  const std::string folder = SwapFolder();
  struct statvfs disk {};
  if (folder.empty() || statvfs(folder.c_str(), &disk) != 0 ||
      static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize < kSwapFreeNeeded) {
    if (!folder.empty()) std::filesystem::remove_all(folder);
    state.SkipWithError("the swap folder has less than 12 GiB free");
    return;
  }
  TemporaryRegistry registry;
  FrameSettings settings;
  settings.Undo_Enable = 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const double rawRate = RawWriteRate(folder);
  const double limit = static_cast<double>(kPhysical) * kCachingPercent / 100.0;
  {
    PluginCatalog catalog;
    BufferManager manager;
    manager.SetPhysicalMemory(kPhysical);
    manager.SetCachingPercentage(kCachingPercent);
    manager.SetSwapFolder(folder);
    manager.EnableBackPressure();
    if (catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule) != kStatusOk ||
        manager.StartSwapper() != kStatusOk) {
      state.SkipWithError("the plug-in server or the swapper did not start");
    } else {
      AllocationSampler sampler;
      RefPtr<DocData> content(new DocData(manager));
      ImageInfo info{};
      info.pixelFormat = 9;
      info.width = info.height = kSide;
      info.xDpi = info.yDpi = 75;
      info.frameCount = kFrames;
      info.layerCount = 1;
      info.flags = 1;
      info.version = 1;
      content->Create(info);
      OnWorker([&] { PaintNoise(*content); });
      BenchFrame frame;
      frame.document.Set(new BenchDocument(content));
      content.Set(nullptr);
      DocCommandProcessor processor(frame);
      DocOpExecutors executors;
      InstallPluginExecutors(executors, catalog);
      DocOpThread thread(executors, HWND());
      RefPtr<FilterParams> params(new FilterParams);
      params->pluginName = kFilterName;
      Status status = kStatusOk;
      double filterSeconds = 0;
      for (auto _ : state) {
        RefPtr<DocOpTask> task(new DocOpTask);
        task->document.Set(frame.document.Get());
        task->working.Set(new DocData(manager));
        frame.document->Content()->CopyTo(*task->working, false);
        task->submitted.AddFrameRange(0, kFrames - 1);
        task->submitted.AddLayer(0);
        task->opcode = kDocOpApplyFilter;
        const auto start = std::chrono::steady_clock::now();
        OnWorker([&] { status = (*executors.Find(kDocOpApplyFilter))(thread, *task, params.Get()); });
        filterSeconds += Seconds(start);
        if (status == kStatusOk) status = CommitOperation(processor, *task);
        if (status == kStatusOk) status = ExecuteCommand(processor, kCmdUndo, 1);
        if (status == kStatusOk) status = ExecuteCommand(processor, kCmdRedo, 1);
      }
      if (status != kStatusOk) state.SkipWithError("the filter, its commit, undo or redo failed");
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      state.counters["peak_alloc_vs_limit"] = static_cast<double>(sampler.Peak()) / limit;
      state.counters["peak_rss_vs_limit"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / limit;
      state.counters["filter_vs_raw_write"] =
          filterSeconds > 0 && rawRate > 0 ? static_cast<double>(kPixelBytes) * state.iterations() / filterSeconds / rawRate
                                           : 0;
      state.counters["raw_write_MiB_s"] = rawRate / (1 << 20);
      ExecuteCommand(processor, kCmdDiscardAll, 1);
      frame.document.Set(nullptr);
    }
    manager.StopSwapper();
    catalog.Shutdown();
  }
  CoUninitialize();
  std::filesystem::remove_all(folder);
}
BENCHMARK(LargeAnimationFilter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
