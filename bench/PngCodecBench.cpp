// PNG export and import of a 4096 x 4096 BGRA image through the plug-in
// server's filters, beside libpng alone with the same pixels and settings
// (zlib 9; filters none, sub and Paeth) writing into the same folder. The
// pixels are $PEERS_IN/img4096.bgra when present, else fixed-seed ones with
// the same mix of alpha (0 for a fifth, 255 for a third, partial otherwise).
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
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

namespace {

// Times two ways of writing a 4096 x 4096 PNG and two ways of reading one. Pixels() supplies one
// image, top row first; ImageSource hands it to the plug-in writer bottom row first, while the
// libpng benchmark passes its rows straight on. Both readers decode libpng.png, which
// BM_PngExportLibpng leaves in the shared run folder, so that benchmark has to run earlier in the
// same process. The registration order below provides for this.
constexpr uint32_t kSide = 4096;

// Filled on the first call and kept for the whole run, so both exporters compress the same bytes.
// A file is taken only when it holds exactly 4096 * 4096 * 4 = 67,108,864 bytes; a missing,
// shorter or longer one falls through to the generated picture.
const std::vector<uint8_t>& Pixels() {
  static const std::vector<uint8_t> pixels = [] {
    if (const char* in = std::getenv("PEERS_IN")) {
      std::ifstream file(std::string(in) + "/img4096.bgra", std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (bytes.size() == size_t{kSide} * kSide * 4) return bytes;
    }
    std::vector<uint8_t> bytes(size_t{kSide} * kSide * 4);
    std::mt19937 random(4096);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        uint8_t* p = &bytes[(size_t{y} * kSide + x) * 4];
        // The three colour bytes share one noise value of 0 to 15, added to ramps that reach 255
        // at the far edge. Sums past 255 wrap: at x = 4095, 255 + 15 = 270 is stored as 14.
        const uint32_t noise = random() & 15;
        p[0] = static_cast<uint8_t>(x / 16 + noise);
        p[1] = static_cast<uint8_t>(y / 16 + noise);
        p[2] = static_cast<uint8_t>((x + y) / 32 + noise);
        const uint32_t a = random() % 100;
        // Here a runs from 0 to 99: 0 to 19 give alpha 0, 20 to 54 give 255, and the other 45
        // values give 1 plus 0 to 253, so a partial alpha is never 0 or 255.
        p[3] = a < 20 ? 0 : a < 55 ? 255 : static_cast<uint8_t>(1 + random() % 254);
      }
    }
    return bytes;
  }();
  return pixels;
}

const std::string& Folder() { return RunFolder("corv-pngbench"); }

// The image as an export writer's source; rows bottom row first, as the host gives them.
class ImageSource : public IDocumentSource {
 public:
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* info) override {
    *info = {};
    info->pixelFormat = 8;
    info->frameCount = info->layerCount = 1;
    info->width = info->height = kSide;
    info->stride = kSide * 4;
    info->xDpi = info->yDpi = 72;
    info->version = 1;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t, FrameInfo*) override { return E_FAIL; }
  HRESULT GetLayerInfo(uint32_t, LayerInfo*) override { return E_FAIL; }
  // Ignores the area in the request and writes the whole image, so the buffer must hold 67,108,864
  // bytes in rows of kSide * 4. Output row 0 comes from picture row 4095, and output row 4095 from
  // picture row 0.
  HRESULT ReadPixels(PixelRequest* request, PaletteBuffer*) override {
    const std::vector<uint8_t>& pixels = Pixels();
    auto* out = static_cast<uint8_t*>(request->buffer);
    const size_t stride = size_t{kSide} * 4;
    for (uint32_t y = 0; y < kSide; ++y) std::copy_n(&pixels[(kSide - 1 - y) * stride], stride, out + y * stride);
    return S_OK;
  }
  HRESULT GetPalette(PaletteBuffer*, PaletteRequest*) override { return E_FAIL; }
  HRESULT GetOption(uint32_t* option) override {
    *option = 1;
    return E_NOTIMPL;
  }
};

// The class must be in the table, because the result of Find is dereferenced at once. Interface
// must be the type that iid names, since the pointer passes through void**. The caller releases
// the object.
template <typename Interface>
Interface* Make(REFCLSID clsid, REFIID iid) {
  Interface* answer = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(clsid), nullptr, iid, reinterpret_cast<void**>(&answer));
  return answer;
}

void BM_PngExportCorvMain(benchmark::State& state) {
  ImageSource source;
  const std::string path = Folder() + "/corvmain.png";
  const std::u16string wide(path.begin(), path.end());
  IExportWriter* writer = Make<IExportWriter>(CLSID_PNGExport, IID_IExportWriter);
  for (auto _ : state) {
    if (FAILED(writer->Open(&source, wide.c_str())) || FAILED(writer->Write(&source)) || FAILED(writer->Close())) {
      state.SkipWithError("export failed");
    }
  }
  writer->Release();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PngExportCorvMain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngExportLibpng(benchmark::State& state) {
  const std::vector<uint8_t>& pixels = Pixels();
  const std::string path = Folder() + "/libpng.png";
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero, so this has
    // to stand before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, file);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 72 dpi in pixels per metre is 72 / 0.0254 = 2834.6, cut to 2834, to match the resolution
    // ImageSource reports.
    png_set_pHYs(png, info, 2834, 2834, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // The rows are BGRA in memory but PNG stores RGBA; the swap is set after the header is written
    // and before the first row.
    png_set_bgr(png);
    for (uint32_t y = 0; y < kSide; ++y) png_write_row(png, &pixels[size_t{y} * kSide * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PngExportLibpng)->Unit(benchmark::kMillisecond)->Iterations(3);

class NullSink : public IProgressSink {
 public:
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetIgnoreGamma(BOOL* ignore) override {
    *ignore = FALSE;
    return S_OK;
  }
};

void BM_PngImportCorvMain(benchmark::State& state) {
  // Reads libpng's file, not corvmain.png, so both decoders work on the same bytes.
  const std::string path = Folder() + "/libpng.png";
  const std::u16string wide(path.begin(), path.end());
  std::vector<uint8_t> cell(size_t{kSide} * kSide * 4);
  NullSink sink;
  IImportReader* reader = Make<IImportReader>(CLSID_PNGImport, IID_IImportReader);
  for (auto _ : state) {
    ImageInfo info{};
    if (FAILED(reader->Open(wide.c_str())) || FAILED(reader->GetImageInfo(&info)) ||
        FAILED(reader->ReadPixels(&sink, 0, 0, cell.data(), static_cast<uint32_t>(cell.size()), nullptr))) {
      state.SkipWithError("import failed (run the export benchmark first)");
    }
    reader->Close();
  }
  reader->Release();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PngImportCorvMain)->Unit(benchmark::kMillisecond);

void BM_PngDecodeLibpng(benchmark::State& state) {
  const std::string path = Folder() + "/libpng.png";
  std::vector<uint8_t> cell(size_t{kSide} * kSide * 4);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (file == nullptr || setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Has to come before png_read_update_info, which takes the requested transformations into
    // account.
    png_set_bgr(png);
    png_read_update_info(png, info);
    // File row 0 lands in the last row of the cell, so the buffer ends up bottom row first, in the
    // order ImageSource uses.
    for (uint32_t y = 0; y < kSide; ++y) png_read_row(png, &cell[size_t{kSide - 1 - y} * kSide * 4], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PngDecodeLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
