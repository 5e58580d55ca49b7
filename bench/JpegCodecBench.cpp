// JPEG export and import of a 4096 x 4096 image at quality 90 through the
// plug-in server's filters, each iteration also timing bare libjpeg-turbo on
// the same pixels and settings (4:2:0, islow, no Huffman optimisation,
// baseline tables) writing into the same folder; the library's file is put
// in place as safely as the export puts its own. The counter vs_libjpeg is
// our time over the library's, taken in the same iteration. The pixels are
// $PEERS_IN/img4096.bgra when present, else fixed-seed ones.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/RunFolder.h"
#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/module/ClassTable.h"

#include <jpeglib.h>

namespace {

// Compares the plug-in's JPEG writer and reader with direct libjpeg calls on one shared image. Rgb
// builds the pixels once; the library takes them as they are, while ImageSource turns them into
// the layout the writer asks for. Each benchmark does its setup first, then times both sides in
// turn within every iteration. Only the plug-in's seconds are reported as iteration time; the
// library's seconds enter through the ratio of the two totals.
constexpr uint32_t kSide = 4096;
constexpr int32_t kQuality = 90;
constexpr size_t kRgbStride = size_t{kSide} * 3;

// Top-down RGB rows, the library's input.
const std::vector<uint8_t>& Rgb() {
  // Built on the first call and shared afterwards. Both benchmarks reach it before their loops,
  // through ImageSource or LibjpegEncode, so loading or generating the pixels is never timed.
  static const std::vector<uint8_t> rgb = [] {
    std::vector<uint8_t> bgra;
    if (const char* in = std::getenv("PEERS_IN")) {
      std::ifstream file(std::string(in) + "/img4096.bgra", std::ios::binary);
      bgra.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A missing file leaves the vector empty, and one of any size but 67,108,864 bytes is not used
    // either; in both cases the generated pixels overwrite blue, green and red throughout.
    if (bgra.size() != size_t{kSide} * kSide * 4) {
      bgra.resize(size_t{kSide} * kSide * 4);
      std::mt19937 random(4096);
      for (size_t n = 0; n < size_t{kSide} * kSide; ++n) {
        const uint32_t x = n % kSide, y = static_cast<uint32_t>(n / kSide), noise = random() & 15;
        // The sum may pass 255 and wraps in the cast: x = 4095 with noise 15 gives 270, stored as
        // 14. The same noise goes into all three channels of a pixel.
        bgra[n * 4] = static_cast<uint8_t>(x / 16 + noise);
        bgra[n * 4 + 1] = static_cast<uint8_t>(y / 16 + noise);
        bgra[n * 4 + 2] = static_cast<uint8_t>((x + y) / 32 + noise);
      }
    }
    std::vector<uint8_t> out(size_t{kSide} * kRgbStride);
    for (size_t n = 0; n < size_t{kSide} * kSide; ++n) {
      // Reverses blue, green, red into red, green, blue and drops the fourth byte.
      out[n * 3] = bgra[n * 4 + 2];
      out[n * 3 + 1] = bgra[n * 4 + 1];
      out[n * 3 + 2] = bgra[n * 4];
    }
    return out;
  }();
  return rgb;
}

const std::string& Folder() { return RunFolder("corv-jpegbench"); }

// The image as the host hands it to an export writer: 24-bit rows, bottom row first.
class ImageSource : public IDocumentSource {
 public:
  // Flips the rows and swaps red and blue ahead of time, so that this work stays out of the
  // export's time. Row 0 here is row 4095 of the shared image. A row takes 4096 * 3 = 12,288
  // bytes, already a multiple of four, so it needs no padding.
  ImageSource() : rows_(size_t{kSide} * kRgbStride) {
    const std::vector<uint8_t>& rgb = Rgb();
    for (uint32_t y = 0; y < kSide; ++y) {
      const uint8_t* from = &rgb[(kSide - 1 - y) * kRgbStride];
      uint8_t* to = rows_.data() + y * kRgbStride;
      for (uint32_t x = 0; x < kSide; ++x) {
        to[x * 3] = from[x * 3 + 2];
        to[x * 3 + 1] = from[x * 3 + 1];
        to[x * 3 + 2] = from[x * 3];
      }
    }
  }
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* info) override {
    *info = {};
    // Fields not set below stay zero from the assignment above. Width, height and stride must
    // agree with the layout of rows_, because ReadPixels copies it as one block.
    info->pixelFormat = 7;
    info->frameCount = info->layerCount = 1;
    info->width = info->height = kSide;
    info->stride = static_cast<uint32_t>(kRgbStride);
    info->xDpi = info->yDpi = 72;
    info->version = 1;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t, FrameInfo*) override { return E_FAIL; }
  HRESULT GetLayerInfo(uint32_t, LayerInfo*) override { return E_FAIL; }
  // The host's cell is ready in memory; handing it over is one copy.
  HRESULT ReadPixels(PixelRequest* request, PaletteBuffer*) override {
    // Copies the whole image whatever else the request holds, so its buffer needs room for
    // 50,331,648 bytes.
    std::memcpy(request->buffer, rows_.data(), rows_.size());
    return S_OK;
  }
  HRESULT GetPalette(PaletteBuffer*, PaletteRequest*) override { return E_FAIL; }
  HRESULT GetOption(uint32_t* option) override {
    *option = 1;
    return E_NOTIMPL;
  }

 private:
  std::vector<uint8_t> rows_;
};

class NullSink : public IProgressSink {
 public:
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetIgnoreGamma(BOOL* ignore) override {
    *ignore = FALSE;
    return S_OK;
  }
};

// Creates the object straight from the server's class table, with no outer object. The caller owns
// the returned reference and must release it, as both benchmarks do after their loops.
template <typename Interface>
Interface* Make(REFCLSID clsid, REFIID iid) {
  Interface* answer = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(clsid), nullptr, iid, reinterpret_cast<void**>(&answer));
  return answer;
}

template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LibjpegEncode(const std::string& path, bool sync = false) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = cinfo.image_height = kSide;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also set a quality
  // of their own, so jpeg_set_quality has to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::vector<uint8_t>& rgb = Rgb();
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (cinfo.next_scanline < kSide) {
    JSAMPROW row[] = {const_cast<JSAMPLE*>(&rgb[cinfo.next_scanline * kRgbStride])};
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (sync) {
    // fsync covers only what has left the stdio buffer, so the flush comes first.
    std::fflush(file);
    fsync(fileno(file));
  }
  std::fclose(file);
}

// Written beside the target, synced, renamed over it, and the folder synced.
void LibjpegReplace(const std::string& target) {
  // The temporary file is in the same folder, so the rename replaces the target in one step.
  // Syncing the data before it keeps the name from pointing at unwritten content after a crash;
  // syncing the folder makes the rename itself last.
  const std::string temporary = target + ".tmp";
  LibjpegEncode(temporary, true);
  std::rename(temporary.c_str(), target.c_str());
  const int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  fsync(folder);
  close(folder);
}

// The caller sizes rgb beforehand: rows are placed kRgbStride apart, so the picture may be at most
// kSide wide and high with three bytes per pixel.
void LibjpegDecode(const std::string& path, std::vector<uint8_t>& rgb) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  FILE* file = std::fopen(path.c_str(), "rb");
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row[] = {&rgb[cinfo.output_scanline * kRgbStride]};
    jpeg_read_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
}

void BM_JpegExport(benchmark::State& state) {
  ImageSource source;
  const std::string ours = Folder() + "/corvmain.jpg";
  const std::string peer = Folder() + "/libjpeg.jpg";
  // Widens byte by byte, which is right for an ASCII path.
  const std::u16string wide(ours.begin(), ours.end());
  IExportWriter* writer = Make<IExportWriter>(CLSID_JPGExport, IID_IExportWriter);
  ParamValue* values = nullptr;
  int32_t count = 0;
  writer->GetParams(&values, &count);
  // The quality is written into the array GetParams returned, and no later call hands it back, so
  // this relies on the writer reading that same array.
  values[8].i.value = kQuality;
  // One untimed round each first, so neither side pays for its first pages.
  writer->Open(&source, wide.c_str());
  writer->Write(&source);
  writer->Close();
  LibjpegReplace(peer);
  double oursTotal = 0, peerTotal = 0;
  for (auto _ : state) {
    bool failed = false;
    // Open, Write and Close are timed together; the first failure skips the calls after it.
    const double seconds = Seconds([&] {
      failed = FAILED(writer->Open(&source, wide.c_str())) || FAILED(writer->Write(&source)) ||
               FAILED(writer->Close());
    });
    if (failed) state.SkipWithError("export failed");
    state.SetIterationTime(seconds);
    oursTotal += seconds;
    // Runs outside the reported iteration time. Totals of 450 ms for the plug-in and 300 ms here
    // would give vs_libjpeg = 1.5.
    peerTotal += Seconds([&] { LibjpegReplace(peer); });
  }
  writer->Release();
  state.counters["vs_libjpeg"] = oursTotal / peerTotal;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ours));
  // Compares only the two file sizes, not their contents.
  state.counters["same_bytes"] = std::filesystem::file_size(ours) == std::filesystem::file_size(peer) ? 1 : 0;
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_JpegExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_JpegImport(benchmark::State& state) {
  const std::string path = Folder() + "/libjpeg.jpg";
  // The library writes the input, so both decoders read the same file and the export benchmark
  // need not have run.
  LibjpegEncode(path);
  const std::u16string wide(path.begin(), path.end());
  // Allocated and zero-filled once, so neither decoder pays for first touching its output pages.
  std::vector<uint8_t> cell(size_t{kSide} * kRgbStride), rgb(cell.size());
  NullSink sink;
  IImportReader* reader = Make<IImportReader>(CLSID_JPGImport, IID_IImportReader);
  double oursTotal = 0, peerTotal = 0;
  for (auto _ : state) {
    bool failed = false;
    const double seconds = Seconds([&] {
      ImageInfo info{};
      failed = FAILED(reader->Open(wide.c_str())) || FAILED(reader->GetImageInfo(&info)) ||
               FAILED(reader->ReadPixels(&sink, 0, 0, cell.data(), static_cast<uint32_t>(cell.size()), nullptr));
      // Close runs even after a failed call, and it counts towards the time.
      reader->Close();
    });
    if (failed) state.SkipWithError("import failed");
    state.SetIterationTime(seconds);
    oursTotal += seconds;
    peerTotal += Seconds([&] { LibjpegDecode(path, rgb); });
  }
  reader->Release();
  state.counters["vs_libjpeg"] = oursTotal / peerTotal;
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_JpegImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
