// AVISaveVA of the benchmarks' uncompressed clip against write() of the
// clip's bytes a megabyte at a time, both into the clip's folder, in the
// same run. The peer replaces its file as safely as the save does: a new
// file, synced, renamed over the target, and the folder synced.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AviBenchClip.h"
#include "platform/video.h"

namespace {

using namespace avibench;

constexpr size_t kBlock = 1 << 20;

struct Clip {
  Clip() {
    char pattern[] = "/tmp/corv-avibench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder = pattern;
    path = folder + "/raw.avi";
    if (!WriteClip(path, "DIB ", BI_RGB, RgbFrame)) path.clear();
    bytes.resize(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The clip's pages go to disk now, not while either side is timed.
    int file = open(path.c_str(), O_RDONLY);
    fsync(file);
    close(file);
  }
  ~Clip() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string folder;
  std::string path;
  std::vector<char> bytes;
};

const Clip& TheClip() {
  static const Clip clip;
  return clip;
}

void BM_WriteFile(benchmark::State& state) {
  const Clip& clip = TheClip();
  std::string target = clip.folder + "/written.avi";
  std::string temporary = clip.folder + "/written.tmp";
  for (auto _ : state) {
    int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    size_t done = 0;
    while (done < clip.bytes.size()) {
      ssize_t put = write(file, clip.bytes.data() + done, std::min(kBlock, clip.bytes.size() - done));
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    bool written = done == clip.bytes.size() && fsync(file) == 0;
    written = close(file) == 0 && written;
    int folder = open(clip.folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (!written || rename(temporary.c_str(), target.c_str()) != 0 || fsync(folder) != 0) {
      state.SkipWithError("the write fails");
    }
    close(folder);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(clip.bytes.size()));
}

void BM_AviSave(benchmark::State& state) {
  const Clip& clip = TheClip();
  AVIFileInit();
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  if (AVIFileOpenA(&file, clip.path.c_str(), OF_READ, nullptr) != AVIERR_OK ||
      AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) != AVIERR_OK) {
    state.SkipWithError("the clip does not open");
    return;
  }
  AVIFileRelease(file);
  std::string target = clip.folder + "/saved.avi";
  for (auto _ : state) {
    if (AVISaveVA(target.c_str(), nullptr, nullptr, 1, &stream, nullptr) != AVIERR_OK) {
      state.SkipWithError("the save fails");
    }
  }
  AVIStreamRelease(stream);
  AVIFileExit();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(clip.bytes.size()));
}

}  // namespace

// The first pass of each side fills the page cache and the allocator; both
// wait for the disk, so the rates are taken over real time.
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->UseRealTime();
BENCHMARK(BM_AviSave)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->UseRealTime();

BENCHMARK_MAIN();
