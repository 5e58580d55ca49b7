// Files listed per second by the Open dialog for a folder of 10,000 files,
// with readdir and stat of the same folder measured beside it as the peer.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/win32.h"

namespace {

constexpr int kFiles = 10000;

// Made once for the run, removed at its end.
struct ListedFolder {
  ListedFolder() {
    char pattern[] = "/tmp/corv-listbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    path = pattern;
    for (int i = 0; i < kFiles; ++i) std::ofstream(path + "/frame" + std::to_string(i) + ".bmp");
  }
  ~ListedFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  std::string path;
};

const std::string& Folder() {
  static const ListedFolder folder;
  return folder.path;
}

void BM_ReaddirStat(benchmark::State& state) {
  const std::string& folder = Folder();
  for (auto _ : state) {
    DIR* dir = opendir(folder.c_str());
    int seen = 0;
    while (const dirent* entry = readdir(dir)) {
      struct stat info {};
      stat((folder + "/" + entry->d_name).c_str(), &info);
      seen += S_ISREG(info.st_mode) ? 1 : 0;
    }
    closedir(dir);
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// The dialog closes as soon as it has listed the folder.
UINT_PTR CALLBACK CloseWhenListed(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    PostMessageA(GetParent(window), WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

void BM_FileDialogList(benchmark::State& state) {
  const std::string& folder = Folder();
  char file[MAX_PATH] = "";
  for (auto _ : state) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Bitmaps\0*.bmp\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = CloseWhenListed;
    benchmark::DoNotOptimize(GetOpenFileNameA(&ofn));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(BM_ReaddirStat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileDialogList)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
