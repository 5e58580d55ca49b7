// One fuzz target per import filter (CORV_FUZZ_CLASS names its class): the
// input goes to a private file, which the filter reads as the host would,
// within the host's limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

// Counted across all frames: 3 frames of 6 layers stop after the fourth layer of the third frame,
// at 12 + 4 = 16 cells.
constexpr uint32_t kMaxCells = 16;
constexpr uint64_t kMaxCellBytes = 64u << 20;

class Sink : public IProgressSink {
 public:
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetIgnoreGamma(BOOL* ignore) override {
    *ignore = FALSE;
    return S_OK;
  }
};

// The folder is made once per process and the path kept in a static, so each input overwrites the
// same file; a folder that cannot be made aborts the run.
std::string PrivateFile() {
  static std::string path;
  if (path.empty()) {
    char folder[] = "/tmp/corvmain-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    path = std::string(folder) + "/input";
  }
  return path;
}

// CORV_FUZZ_CLASS must be a class in the table, because Find's answer is dereferenced directly. A
// failed creation leaves reader null.
IImportReader* MakeReader() {
  IImportReader* reader = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(CORV_FUZZ_CLASS), nullptr, IID_IImportReader,
                           reinterpret_cast<void**>(&reader));
  return reader;
}

void ReadEveryCell(IImportReader* reader) {
  ImageInfo info{};
  if (FAILED(reader->GetImageInfo(&info))) return;
  if (info.width == 0 || info.height == 0 || info.width > kMaxImageSide || info.height > kMaxImageSide ||
      info.layerCount < 1 || info.layerCount > kMaxImageLayers) {
    return;
  }
  // Widened before multiplying, so a large product cannot wrap and slip under the limit. The limit
  // also makes the buffer size fit the uint32_t that ReadPixels takes.
  const uint64_t cellBytes = uint64_t{info.stride} * info.height;
  if (cellBytes == 0 || cellBytes > kMaxCellBytes) return;
  std::vector<uint8_t> cell(cellBytes);
  std::vector<uint32_t> palette(256);
  Sink sink;
  uint32_t cells = 0;
  for (uint32_t f = 0; f < info.frameCount && cells < kMaxCells; ++f) {
    FrameInfo frame{};
    reader->GetFrameInfo(f, &frame);
    for (uint32_t l = 0; l < info.layerCount && cells < kMaxCells; ++l, ++cells) {
      LayerInfo layer{};
      reader->GetLayerInfo(l, &layer);
      // The result is ignored, so a cell that fails does not keep later ones from being read. The
      // palette goes along only for pixel formats up to 2.
      reader->ReadPixels(&sink, f, l, cell.data(), static_cast<uint32_t>(cell.size()),
                         info.pixelFormat <= 2 ? palette.data() : nullptr);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = PrivateFile();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  IImportReader* reader = MakeReader();
  if (reader == nullptr) return 0;
  const std::u16string wide(path.begin(), path.end());
  if (SUCCEEDED(reader->Open(wide.c_str()))) {
    ReadEveryCell(reader);
    reader->Close();
  }
  reader->Release();
  return 0;
}
