// GIF export of 100 frames of 256 x 256 (a banded gradient under six moving
// shapes, the recipe of the peers' gen.sh) through the plug-in server's
// filter, from frames in memory, against gifsicle -O3 on the unoptimised
// full-frame GIF of the same frames, spawned in the same run. Before any
// timing our file must decode (ImageMagick -coalesce) to the frames exactly.
// Counters: vs_gifsicle_time and vs_gifsicle_bytes, ours over gifsicle's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/RunFolder.h"
#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IFileFilter.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/GifWriterParts.h"
#include "plugins/server/module/ClassTable.h"

// Encodes one generated animation twice and compares the results. Frames() builds it once as
// palette indices; FrameSource serves those to the export filter as a document, and
// WriteFullFrames turns them into the GIF that gifsicle reads. BM_GifExport writes that input and
// checks one export against the frames first, then runs one export and one gifsicle process in
// each iteration. Only the export's time goes to the benchmark library, while both totals go into
// the time ratio.
extern char** environ;

namespace {

constexpr uint32_t kSide = 256;
constexpr uint32_t kFrames = 100;
constexpr size_t kPixels = size_t{kSide} * kSide;

// A disc, or a square reaching radius pixels each way from its centre. The centre swings around
// (cx, cy) by up to ax and ay, and sx and sy count its swings over the animation; being whole
// numbers, they bring the last frame round to the first. The first shape is centred at (128, 188)
// in frame 0 and at (218, 68) in frame 25.
struct Shape {
  bool disc;
  int radius;
  uint8_t r, g, b;
  double cx, cy, ax, ay, sx, sy, phase;
};

constexpr Shape kShapes[] = {
    {true, 14, 255, 255, 255, 128, 128, 90, 60, 1, 2, 0.0}, {true, 9, 230, 20, 60, 70, 90, 40, 50, 3, 1, 1.0},
    {false, 12, 20, 200, 80, 180, 70, 50, 40, 2, 3, 2.0},   {false, 20, 250, 220, 0, 90, 190, 45, 30, 1, 1, 3.0},
    {true, 22, 120, 60, 200, 190, 180, 35, 45, 2, 1, 4.0},  {false, 6, 0, 0, 0, 40, 40, 25, 25, 4, 3, 5.0},
};

// The frames as top-down indices into one palette of their colours plus
// an all-zero entry, as the host's palette request with alpha handling 2 gives.
struct Animation {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint32_t> palette;  // blue, green, red, alpha
};

// Built on the first call and shared afterwards. WriteFullFrames makes that call before the timed
// loop, so no measurement includes the drawing.
const Animation& Frames() {
  static const Animation animation = [] {
    Animation a;
    // Finds a colour's index, appending the colour when it is new, so the palette is in order of
    // first appearance. Indices are one byte, which holds because there are at most 128 background
    // colours, six shape colours and the final zero entry, 135 in all.
    auto indexOf = [&a](uint32_t colour) {
      for (size_t n = 0; n < a.palette.size(); ++n) {
        if (a.palette[n] == colour) return static_cast<uint8_t>(n);
      }
      a.palette.push_back(colour);
      return static_cast<uint8_t>(a.palette.size() - 1);
    };
    auto bgra = [](uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; };
    std::vector<uint32_t> background(kPixels);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        // The integer division makes the bands: x + 2y runs from 0 to 765 and becomes a level from
        // 0 to 127. Dividing as doubles would give far more colours than a byte can index. At
        // (255, 255) the level is 127 and the colour exactly (240, 150, 40).
        const double level = static_cast<double>(((x + 2 * y) * 127) / (3 * (kSide - 1)));
        const double from[3] = {20, 30, 90}, to[3] = {240, 150, 40};
        uint32_t c[3];
        for (int k = 0; k < 3; ++k) c[k] = static_cast<uint32_t>(std::nearbyint(from[k] + (to[k] - from[k]) * level / 127));
        background[y * kSide + x] = bgra(c[0], c[1], c[2]);
      }
    }
    for (uint32_t k = 0; k < kFrames; ++k) {
      std::vector<uint32_t> frame = background;
      const double angle = 2 * M_PI * k / kFrames;
      // Later shapes paint over earlier ones, so the order of kShapes is their stacking order.
      for (const Shape& s : kShapes) {
        const double px = s.cx + s.ax * std::sin(s.sx * angle + s.phase);
        const double py = s.cy + s.ay * std::cos(s.sy * angle + s.phase);
        for (uint32_t y = 0; y < kSide; ++y) {
          for (uint32_t x = 0; x < kSide; ++x) {
            const double dx = x - px, dy = y - py;
            const bool inside = s.disc ? dx * dx + dy * dy <= s.radius * s.radius
                                       : std::fabs(dx) <= s.radius && std::fabs(dy) <= s.radius;
            if (inside) frame[y * kSide + x] = bgra(s.r, s.g, s.b);
          }
        }
      }
      std::vector<uint8_t> indices(kPixels);
      for (size_t n = 0; n < kPixels; ++n) indices[n] = indexOf(frame[n]);
      a.frames.push_back(indices);
    }
    // Frame colours all have alpha 255, so no pixel's index refers to this entry, though the
    // colours counter includes it.
    a.palette.push_back(0);
    return a;
  }();
  return animation;
}

const std::string& Folder() { return RunFolder("corv-gifbench"); }

// The document as the host hands it to the export: 8-bit indices, bottom row first.
class FrameSource : public IDocumentSource {
 public:
  HRESULT Progress(float) override { return S_OK; }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* info) override {
    *info = {};
    info->pixelFormat = 2;
    info->frameCount = kFrames;
    info->layerCount = 1;
    info->width = info->height = kSide;
    info->stride = kSide;
    info->paletteEntries = 256;
    info->xDpi = info->yDpi = 72;
    info->version = 1;
    info->flags = kImageIsAnimation;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t, FrameInfo* info) override {
    *info = {};
    // 40 ms a frame, four seconds for the whole animation.
    info->delayNs = 40000000;
    return S_OK;
  }
  HRESULT GetLayerInfo(uint32_t, LayerInfo*) override { return E_FAIL; }
  // Copies a whole frame whatever else the request holds, so the buffer must take 65,536 bytes.
  // Row 0 of the output is row 255 of the stored frame. A frame number past the last makes at()
  // throw.
  HRESULT ReadPixels(PixelRequest* request, PaletteBuffer* palette) override {
    const std::vector<uint8_t>& frame = Frames().frames.at(request->frame);
    auto* out = static_cast<uint8_t*>(request->buffer);
    for (uint32_t y = 0; y < kSide; ++y) std::memcpy(out + y * kSide, &frame[(kSide - 1 - y) * kSide], kSide);
    if (palette) Fill(palette);
    return S_OK;
  }
  HRESULT GetPalette(PaletteBuffer* palette, PaletteRequest*) override {
    Fill(palette);
    return S_OK;
  }
  HRESULT GetOption(uint32_t* option) override {
    *option = 1;
    return E_NOTIMPL;
  }

 private:
  static void Fill(PaletteBuffer* palette) {
    const std::vector<uint32_t>& entries = Frames().palette;
    // A buffer with less room gets only the first entries, and count tells the caller how many
    // were written.
    palette->count = std::min<uint32_t>(palette->capacity, static_cast<uint32_t>(entries.size()));
    std::memcpy(palette->Entries(), entries.data(), palette->count * 4);
  }
};

// The peer's input: every frame whole under one global table, looping.
void WriteFullFrames(const std::string& path) {
  const Animation& a = Frames();
  GifPalette palette;
  palette.count = static_cast<uint32_t>(a.palette.size());
  // The table keeps the palette's order, so the frames' indices can be written unchanged.
  std::copy(a.palette.begin(), a.palette.end(), palette.entries);
  palette.bits = GifBitsForColors(palette.count);
  std::vector<uint8_t> out;
  GifPutScreen(out, "GIF89a", kSide, kSide, palette.bits, true);
  GifPutColorTable(out, palette);
  const uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  GifPutBytes(out, loop, sizeof(loop));
  for (const std::vector<uint8_t>& frame : a.frames) {
    const uint8_t control[] = {0x21, 0xF9, 4, 0, 4, 0, 0, 0};
    GifPutBytes(out, control, sizeof(control));
    GifPutImageDescriptor(out, 0, 0, kSide, kSide, false, nullptr);
    GifPutImageData(out, frame.data(), kSide, kSide, palette.bits, false);
  }
  out.push_back(0x3B);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // gifsicle opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
}

// Runs a program found on the PATH and waits for it to end, so timing this call covers the whole
// process. The arguments are taken by value because argv needs writable strings that outlive the
// spawn. Returns the exit code, or -1 if the program could not start or did not exit normally.
int Run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ImageMagick's coalesced frames equal ours, as RGB.
bool DecodesToTheFrames(const std::string& path) {
  const std::string raw = path + ".rgb";
  if (Run({"convert-im6.q16", path, "-coalesce", "-depth", "8", "rgb:" + raw}) != 0) return false;
  std::ifstream in(raw, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Animation& a = Frames();
  // Coalescing expands partial frames to full ones, so 100 frames must give 19,660,800 bytes. The
  // check also keeps the loops below within the data when the file is short or empty.
  if (bytes.size() != kFrames * kPixels * 3) return false;
  for (size_t f = 0; f < kFrames; ++f) {
    for (size_t n = 0; n < kPixels; ++n) {
      const uint32_t c = a.palette[a.frames[f][n]];
      const uint8_t* p = &bytes[(f * kPixels + n) * 3];
      // Red sits in bits 16 to 23 of a palette entry, blue in the lowest byte: 0xFFE6143C must
      // decode to 230, 20, 60.
      if (p[0] != ((c >> 16) & 0xFF) || p[1] != ((c >> 8) & 0xFF) || p[2] != (c & 0xFF)) return false;
    }
  }
  return true;
}

template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GifExport(benchmark::State& state) {
  FrameSource source;
  const std::string ours = Folder() + "/corvmain.gif";
  const std::string full = Folder() + "/full.gif";
  const std::string peer = Folder() + "/gifsicle.gif";
  // Widens byte by byte, which keeps the path correct only while it is ASCII.
  const std::u16string wide(ours.begin(), ours.end());
  IExportWriter* writer = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(CLSID_GIFExport), nullptr, IID_IExportWriter,
                           reinterpret_cast<void**>(&writer));
  // Open, Write and Close must run in this order, and the first failure stops the rest. One writer
  // serves every export, each to the same path.
  auto exportOnce = [&] {
    return SUCCEEDED(writer->Open(&source, wide.c_str())) && SUCCEEDED(writer->Write(&source)) &&
           SUCCEEDED(writer->Close());
  };
  WriteFullFrames(full);
  if (!exportOnce() || !DecodesToTheFrames(ours)) {
    state.SkipWithError("our file does not decode to the frames");
  }
  // The runs in the loop ignore the exit code, so a gifsicle that cannot run is caught here. An
  // error set before the loop keeps the loop from running.
  if (Run({"gifsicle", "-O3", full, "-o", peer}) != 0) state.SkipWithError("gifsicle failed");
  double oursTotal = 0, peerTotal = 0;
  for (auto _ : state) {
    bool failed = false;
    const double seconds = Seconds([&] { failed = !exportOnce(); });
    if (failed) state.SkipWithError("export failed");
    // The manual time leaves gifsicle's run, in the same iteration, out of the reported time.
    state.SetIterationTime(seconds);
    oursTotal += seconds;
    // This includes starting the process and reading full.gif, while the export works inside this
    // process.
    peerTotal += Seconds([&] { Run({"gifsicle", "-O3", full, "-o", peer}); });
  }
  writer->Release();
  state.counters["colours"] = static_cast<double>(Frames().palette.size());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ours));
  state.counters["vs_gifsicle_bytes"] =
      static_cast<double>(std::filesystem::file_size(ours)) / static_cast<double>(std::filesystem::file_size(peer));
  // A ratio of sums, so longer runs weigh more; below 1 the export is faster.
  state.counters["vs_gifsicle_time"] = oursTotal / peerTotal;
}
BENCHMARK(BM_GifExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

}  // namespace

BENCHMARK_MAIN();
