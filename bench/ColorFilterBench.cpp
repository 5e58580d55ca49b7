// The colour filters driven as the host drives them, over one 4096 x 4096
// RGBA8 picture (a fifth clear, a third opaque, the rest soft alpha;
// gradients plus noise): 256 x 256 blocks from the bounds' corner with the
// host's extra column and row, 0xFF-filled 16-bit blocks, merge code 1002,
// bounds = the image. Beside them in the same run: libvips' Gaussian blur
// and pixman's bilinear transform on the same pixels (when the build found
// them), and memcpy of the bytes each point or neighbourhood filter moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/ContractIds.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/server/module/ClassTable.h"

#if defined(CORV_BENCH_VIPS)
#include <vips/vips.h>
#endif
#if defined(CORV_BENCH_PIXMAN)
#include <pixman.h>
#endif

namespace {

// Drives colour filters through their plugin interface with an in-memory surface in place of the
// host's. MakeFilter creates and sets up a filter, HostBlocks lists the rectangles, and Walk calls
// Apply on each of them; the filter then reads source pixels from BenchSurface and commits results
// back to it. The blur, point, rotate and reach benchmarks share this path and differ in the
// filter, the number of threads and what they count. The libvips, pixman and memcpy cases go round
// it and give figures to compare with.
constexpr int32_t kSide = 4096;
constexpr int32_t kBlock = 256;

// The static local is built on the first call and shared from then on, so callers that time
// something call it or copy from it beforehand. The fixed seed gives the same pixels in every run.
const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> bytes(size_t{kSide} * kSide * 4);
    std::mt19937 random(4096);
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        uint8_t* p = &bytes[(size_t(y) * kSide + size_t(x)) * 4];
        const uint32_t noise = random() & 15;
        // x / 16 reaches 255 at the right edge, so the noise can wrap there: 255 + 15 = 270 is
        // stored as 14.
        p[0] = uint8_t(x / 16 + noise);
        p[1] = uint8_t(y / 16 + noise);
        p[2] = uint8_t((x + y) / 32 + noise);
        const uint32_t a = random() % 100;
        // Of 100 equally likely values, 0 to 19 give a clear pixel and 20 to 54 an opaque one. The
        // rest give 1 to 254, so a soft pixel never falls on either extreme.
        p[3] = a < 20 ? 0 : a < 55 ? 255 : uint8_t(1 + random() % 254);
      }
    }
    return bytes;
  }();
  return pixels;
}

// An in-memory 8-bit cell; committed blocks are written back into it.
// 8-bit channels widened to 16 bits as the host widens them (x 257).
void Widen(const uint8_t* __restrict from, size_t pixels, uint16_t* __restrict to) {
  // Multiplying by 257 repeats the byte in both halves, so 0 and 255 land on 0 and 65535, and 0x80
  // becomes 0x8080. CommitBlock keeps the high byte, so a value that was only widened comes back
  // unchanged. The two buffers must not overlap, as __restrict promises the compiler.
  for (size_t k = 0; k < pixels * 4; ++k) to[k] = uint16_t(from[k] * 257);
}

// The host's side of the interface, reduced to one picture of kSide x kSide pixels. ReadBlock and
// CommitBlock work on the same cell, so a later read sees what was committed before. The cell
// belongs to the surface, and commits leave Picture() untouched when it was built from a copy.
class BenchSurface final : public IDrawSurface {
 public:
  explicit BenchSurface(std::vector<uint8_t> cell) : cell_(std::move(cell)) {}
  // Grows with each ReadBlock by the full area asked for, edge repeats outside the picture
  // included. ReadPerPixel turns it into its counter.
  uint64_t bytesRead = 0;

  HRESULT ReadBlock(FilterBlock* block) override {
    const RECT& a = block->area;
    // Widened before subtracting, so a rectangle with far apart edges can't overflow 32 bits.
    const int64_t w = int64_t{a.right} - a.left;
    const bool deep = block->kind == kBlockPixels64;
    bytesRead += uint64_t(w) * uint64_t(int64_t{a.bottom} - a.top) * (deep ? 8 : 4);
    // Outside parts repeat the nearest edge pixel; the inside of a row is one span.
    const int32_t inLeft = std::clamp(a.left, 0, kSide);
    // Splits each row into a part left of the picture, a part inside and a part to the right. For
    // columns -2 to 3 that is two copies of pixel 0, then pixels 0 to 2 as one span. For 4100 to
    // 4110 both limits become 4096, so the span is empty and all ten pixels repeat column 4095.
    // Clamping from inLeft keeps inRight from falling below it.
    const int32_t inRight = std::clamp(a.right, inLeft, kSide);
    for (int32_t y = a.top; y < a.bottom; ++y) {
      // Rows above or below the picture read row 0 or row 4095 again.
      const uint8_t* row = &cell_[size_t(std::clamp(y, 0, kSide - 1)) * kSide * 4];
      // Rows in the block are packed with no padding, so row y starts (y - top) * w pixels in.
      const size_t at = size_t(y - a.top) * size_t(w);
      if (deep) {
        uint16_t* to = static_cast<uint16_t*>(block->pixels) + at * 4;
        for (int32_t x = a.left; x < std::min(inLeft, a.right); ++x) Widen(row, 1, to + size_t(x - a.left) * 4);
        if (inRight > inLeft) Widen(row + size_t(inLeft) * 4, size_t(inRight - inLeft), to + size_t(inLeft - a.left) * 4);
        for (int32_t x = std::max(inRight, a.left); x < a.right; ++x) {
          Widen(row + size_t(kSide - 1) * 4, 1, to + size_t(x - a.left) * 4);
        }
        continue;
      }
      uint8_t* to = static_cast<uint8_t*>(block->pixels) + at * 4;
      for (int32_t x = a.left; x < std::min(inLeft, a.right); ++x) std::memcpy(to + size_t(x - a.left) * 4, row, 4);
      if (inRight > inLeft) {
        std::memcpy(to + size_t(inLeft - a.left) * 4, row + size_t(inLeft) * 4, size_t(inRight - inLeft) * 4);
      }
      for (int32_t x = std::max(inRight, a.left); x < a.right; ++x) {
        std::memcpy(to + size_t(x - a.left) * 4, row + size_t(kSide - 1) * 4, 4);
      }
    }
    return S_OK;
  }
  HRESULT CommitBlock(FilterBlock* block, uint32_t) override {
    const RECT& a = block->area;
    const int32_t w = a.right - a.left;
    // Reads the pixels as 16-bit without looking at block->kind, which matches the kBlockPixels64
    // blocks that Walk prepares.
    const auto* from = static_cast<const uint16_t*>(block->pixels);
    const int32_t left = std::max(a.left, 0);
    const int32_t right = std::min(a.right, kSide);
    // The walk's extra column, 4096 to 4097, clips to left = right = 4096 and ends here. Without
    // this test a negative width would turn into a huge size_t in the loop below.
    if (right <= left) return S_OK;
    for (int32_t y = std::max(a.top, 0); y < std::min(a.bottom, kSide); ++y) {
      // Steps by the unclipped width w, since the block keeps its full row length even where only
      // part of it is stored.
      const uint16_t* p = from + (size_t(y - a.top) * size_t(w) + size_t(left - a.left)) * 4;
      uint8_t* to = &cell_[(size_t(y) * kSide + size_t(left)) * 4];
      // One flat run of channels a row, which the compiler vectorises.
      for (size_t k = 0; k < size_t(right - left) * 4; ++k) to[k] = uint8_t(p[k] >> 8);
    }
    return S_OK;
  }
  HRESULT GetCanvasInfo(uint32_t info[3]) override {
    info[0] = 1;
    info[1] = info[2] = kSide;
    return S_OK;
  }
  HRESULT GetBackgroundColor64(uint16_t color[4]) override {
    // All four channels at full scale; the outline and fill colours below answer the same.
    std::fill(color, color + 4, uint16_t{65535});
    return S_OK;
  }
  HRESULT GetOutlineColor64(uint16_t color[4]) override { return GetBackgroundColor64(color); }
  HRESULT GetFillColor64(uint16_t color[4]) override { return GetBackgroundColor64(color); }
  HRESULT Progress(float) override { return S_OK; }

  // Calls the surface doesn't serve fail with E_NOTIMPL, so a filter that comes to need one gets
  // an error instead of an invented result.
  HRESULT RgbToHsl(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT HslToRgb(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT CreatePath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT DeletePath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT ClearPath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT AddLine(PathHandle*, const POINT*, const POINT*) override { return E_NOTIMPL; }
  HRESULT AddBezier(PathHandle*, const POINT*, const POINT*, const POINT*, const POINT*) override { return E_NOTIMPL; }
  HRESULT OffsetPath(PathHandle*, const POINT*) override { return E_NOTIMPL; }
  HRESULT NextPathSegment(PathHandle*, uint32_t*, POINT*, POINT*) override { return E_NOTIMPL; }
  HRESULT GetPathSegmentCount(PathHandle*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT ShowStatusText(const char*) override { return E_NOTIMPL; }
  HRESULT SetStatusPaneText(const char*) override { return E_NOTIMPL; }
  HRESULT FormatColor(char*, uint32_t, const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetEyedropperHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetZoomHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetSelectionHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetSelection(ISelection**) override { return E_NOTIMPL; }
  HRESULT BlendPixel(const POINT*, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT BlendPixel64(const POINT*, const uint16_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT StrokePath(PathHandle*, uint32_t, RECT*) override { return E_NOTIMPL; }
  HRESULT CommitToolDrawing(const RECT*) override { return E_NOTIMPL; }
  HRESULT GetPixel(const POINT*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT OutlineArea(FilterBlock*) override { return E_NOTIMPL; }
  HRESULT FillArea(FilterBlock*) override { return E_NOTIMPL; }
  HRESULT GetOutlineColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetFillColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetBackgroundColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetOutlineColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetOutlineColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetFillColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetFillColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT EyedropperAction(const uint16_t[4], uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT ZoomAction(const POINT*, uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT EnableProgress(BOOL) override { return S_OK; }
  // Progress reads as off, whatever was passed to EnableProgress.
  HRESULT IsProgressEnabled(BOOL* on) override {
    *on = FALSE;
    return S_OK;
  }

 private:
  std::vector<uint8_t> cell_;
};

// Returns a filter the caller must Release. The class has to be in ClassTable, because the result
// of Find is dereferenced at once, and values and isDouble must have the same length.
IColorFilter* MakeFilter(REFCLSID clsid, const std::vector<double>& values, const std::vector<bool>& isDouble) {
  IColorFilter* filter = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(clsid), nullptr, IID_IColorFilter, reinterpret_cast<void**>(&filter));
  ParamValue* array = ParamValue::NewArray(values.size());
  for (size_t n = 0; n < values.size(); ++n) {
    // The type is set first and decides which member is filled, d or i. Each takes the value
    // followed by a wide range around it.
    array[n].SetType(isDouble[n] ? kParamDouble : kParamInt);
    if (isDouble[n]) {
      array[n].d = {values[n], -1e9, 1e9};
    } else {
      array[n].i = {int32_t(values[n]), -1000000, 1000000};
    }
  }
  filter->SetParams(array, int32_t(values.size()), FALSE);
  // The array lives only until SetParams has returned, so the filter can't lean on it later.
  ParamValue::DestroyArray(array);
  return filter;
}

// The host's walk: blocks from the corner, one column and row past the image.
std::vector<RECT> HostBlocks() {
  std::vector<RECT> blocks;
  // The corners run 0, 256, ... 4096, which is 17 each way and 289 blocks. 16 * 16 = 256 of them
  // are full size; the other 33 are slivers one pixel wide, high or both.
  for (int32_t top = 0; top < kSide + 1; top += kBlock) {
    for (int32_t left = 0; left < kSide + 1; left += kBlock) {
      blocks.push_back({left, top, std::min(left + kBlock, kSide + 1), std::min(top + kBlock, kSide + 1)});
    }
  }
  return blocks;
}

// Runs the filter over blocks [first, first + count) of the walk.
void Walk(IColorFilter* filter, BenchSurface& surface, const std::vector<RECT>& blocks, size_t first, size_t count) {
  // Sized for a full block and reused for smaller ones. Being local, it gives each thread in
  // BlurOurs its own.
  std::vector<uint16_t> pixels(size_t{kBlock} * kBlock * 4);
  // The second test matters for the last thread: with 8 threads a share is 37 blocks, and the one
  // starting at 259 finds only 30 left. A start past the end does nothing.
  for (size_t n = first; n < first + count && n < blocks.size(); ++n) {
    FilterBlock block;
    block.area = blocks[n];
    block.kind = kBlockPixels64;
    block.pixels = pixels.data();
    block.bounds = {0, 0, kSide, kSide};
    block.mergeCode = 1002;
    // The buffer still holds the previous block's pixels, so it is refilled before each Apply.
    std::fill(pixels.begin(), pixels.end(), uint16_t{0xFFFF});
    filter->Apply(&surface, &block, 0);
  }
}

// The first argument is the blur amount; the second picks one thread (0) or one for each hardware
// thread (1). Every iteration starts from a fresh copy of the picture, and making that copy is
// part of the measured time.
void BlurOurs(benchmark::State& state) {
  const int32_t amount = int32_t(state.range(0));
  // hardware_concurrency may return 0 when the count isn't known, and the division below needs at
  // least 1.
  const unsigned threads = state.range(1) == 0 ? 1 : std::max(1u, std::thread::hardware_concurrency());
  const std::vector<RECT> blocks = HostBlocks();
  // The picture is made once, before the first timed run.
  Picture();
  for (auto _ : state) {
    BenchSurface surface(Picture());
    std::vector<std::thread> workers;
    // Rounded up, so that threads * share covers every block.
    const size_t share = (blocks.size() + threads - 1) / threads;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        // Each worker creates and releases its own filter, so no filter object is shared between
        // threads.
        IColorFilter* filter = MakeFilter(CLSID_BMPGaussianBlurCF, {double(amount)}, {false});
        Walk(filter, surface, blocks, t * share, share);
        filter->Release();
      });
    }
    // The workers hold references to the surface, so they must finish before it goes out of scope.
    for (std::thread& worker : workers) worker.join();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
// Wall time, because with worker threads the main thread mostly waits in join and its own CPU time
// would say little.
BENCHMARK(BlurOurs)->ArgsProduct({{5, 100, 800}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

#if defined(CORV_BENCH_VIPS)
void BlurVips(benchmark::State& state) {
  vips_concurrency_set(state.range(0) == 0 ? 1 : int(std::thread::hardware_concurrency()));
  Picture();
  for (auto _ : state) {
    // libvips wraps the memory without copying it, so the pixels must outlive the image; Picture()
    // is static and does.
    VipsImage* in = vips_image_new_from_memory(Picture().data(), Picture().size(), kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    vips_gaussblur(in, &out, 10.33, "min_ampl", 0.08, nullptr);
    size_t size = 0;
    // libvips evaluates lazily: the blur call above only builds the pipeline, and the pixels are
    // computed here. The returned memory is ours to free with g_free.
    void* memory = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(memory);
    g_free(memory);
    g_object_unref(out);
    g_object_unref(in);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BlurVips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif

// One filter with its parameters; isDouble runs parallel to values. The margin is how many pixels
// past each block edge the filter reads, and only MovedBytes uses it.
struct PointFilter {
  const CLSID* clsid;
  std::vector<double> values;
  std::vector<bool> isDouble;
  int32_t margin;
};

// Benchmarks pick an entry by index, so a change in length must be matched in the 0 to 11 ranges
// of both PointOurs and PointMemcpy, and a new order changes which filter a reported number means.
const PointFilter kPointFilters[] = {
    {&CLSID_BMPBrConCF, {60, 70}, {false, false}, 0},
    {&CLSID_BMPGammaCF, {150, 120, 80, 0}, {false, false, false, false}, 0},
    {&CLSID_BMPColorizeCF, {65535, 30000, 0, 40000}, {false, false, false, false}, 0},
    {&CLSID_BMPGrayScaleCF, {65535}, {false}, 0},
    {&CLSID_BMPInvertCF, {0}, {false}, 0},
    {&CLSID_BMPFadeCF, {0.5, 0, 0, 0, 0, 0}, {true, false, false, false, false, false}, 0},
    {&CLSID_BMPDrawCF, {}, {}, 0},
    {&CLSID_BMPSharpenCF, {50}, {false}, 1},
    {&CLSID_BMPEmbossCF, {1.0, 65535, 0}, {true, false, false}, 1},
    {&CLSID_BMPDilateCF, {}, {}, 1},
    {&CLSID_BMPErodeCF, {}, {}, 1},
    {&CLSID_BMPNoiseCF, {50, 0}, {false, false}, 0},
};

// Bytes one pixel of a filter moves: source read, block read, block write.
int64_t MovedBytes(const PointFilter& f, int64_t side) {
  // A 16-bit pixel takes 8 bytes, so the block's own read and write come to 16. With margin 0 a
  // 256 block moves 65536 * 24 = 1,572,864 bytes; with margin 1 the source is 258 wide, which
  // makes 1,581,088.
  const int64_t sourceSide = side + 2 * f.margin;
  return sourceSide * sourceSide * 8 + side * side * 16;
}

// Range 0: the filter; range 1: 0 for one cache-resident block over and over, 1 for the picture.
void PointOurs(benchmark::State& state) {
  const PointFilter& f = kPointFilters[state.range(0)];
  IColorFilter* filter = MakeFilter(*f.clsid, f.values, f.isDouble);
  // Built before the loop, so copying the picture isn't timed here, unlike in BlurOurs.
  BenchSurface surface(Picture());
  const std::vector<RECT> all = HostBlocks();
  // Entry 144 is row 8, column 8, the full block at 2048, 2048. It is repeated 289 times, so both
  // cases make the same number of Apply calls.
  const std::vector<RECT> one(all.size(), all[size_t(all.size() / 2)]);
  const std::vector<RECT>& blocks = state.range(1) == 0 ? one : all;
  for (auto _ : state) Walk(filter, surface, blocks, 0, blocks.size());
  filter->Release();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(blocks.size()) * MovedBytes(f, kBlock));
}
BENCHMARK(PointOurs)->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1}})->Unit(benchmark::kMillisecond);

// memcpy of the same byte count, from a buffer of one block's size or of the picture's.
void PointMemcpy(benchmark::State& state) {
  const PointFilter& f = kPointFilters[state.range(0)];
  const int64_t perBlock = MovedBytes(f, kBlock);
  const size_t blocks = HostBlocks().size();
  // One block's worth is about 1.5 MiB; the picture case takes 289 of them, about 434 MiB for each
  // of the two buffers.
  const size_t span = state.range(1) == 0 ? size_t(perBlock) : size_t(perBlock) * blocks;
  // Filling both vectors touches their pages before the timing starts.
  std::vector<uint8_t> from(span, 1), to(span);
  for (auto _ : state) {
    for (size_t n = 0; n < blocks; ++n) {
      const size_t at = state.range(1) == 0 ? 0 : n * size_t(perBlock);
      std::memcpy(to.data() + at, from.data() + at, size_t(perBlock));
    }
    // Makes the compiler treat the copied bytes as used, so the copies can't be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(blocks) * perBlock);
}
BENCHMARK(PointMemcpy)->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1}})->Unit(benchmark::kMillisecond);

// Rotate 30 degrees at zoom 100, 50 and 200 % over the picture.
void RotateOurs(benchmark::State& state) {
  IColorFilter* filter =
      MakeFilter(CLSID_BMPRotateCF, {30, double(state.range(0)), 0, 0, 0, 0, 0}, {true, true, false, false, false, false, false});
  BenchSurface surface(Picture());
  const std::vector<RECT> blocks = HostBlocks();
  for (auto _ : state) Walk(filter, surface, blocks, 0, blocks.size());
  filter->Release();
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(RotateOurs)->Arg(100)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

#if defined(CORV_BENCH_PIXMAN)
void RotatePixman(benchmark::State& state) {
  const double zoom = double(state.range(0)) * 0.01;
  std::vector<uint32_t> premultiplied(size_t{kSide} * kSide);
  for (size_t n = 0; n < premultiplied.size(); ++n) {
    const uint8_t* p = &Picture()[n * 4];
    const uint32_t a = p[3];
    // pixman expects colour already multiplied by alpha: 200 at alpha 128 becomes 200 * 128 / 255
    // = 100. p[0] goes in the low byte, which this format calls blue, but the resampling treats
    // the channels alike.
    premultiplied[n] = (a << 24) | ((p[2] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[0] * a / 255);
  }
  std::vector<uint32_t> out(premultiplied.size());
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, premultiplied.data(), kSide * 4);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, out.data(), kSide * 4);
  // The inverse of T(-c) R(30) S(z) T(c), as the resampler uses it.
  const double angle = -30 * 0.017453294444444444;
  const double c = kSide * 0.5;
  // pixman's transform leads from target to source, hence the division: at 200 % a step of one
  // target pixel moves half a source pixel.
  const double cs = std::cos(angle) / zoom, sn = std::sin(angle) / zoom;
  // The last column of each row holds the centre still: putting x = y = c into the first row
  // cancels the cs and sn terms and leaves c.
  pixman_transform_t transform = {{{pixman_double_to_fixed(cs), pixman_double_to_fixed(-sn), pixman_double_to_fixed(c - cs * c + sn * c)},
                                   {pixman_double_to_fixed(sn), pixman_double_to_fixed(cs), pixman_double_to_fixed(c - sn * c - cs * c)},
                                   {0, 0, pixman_fixed_1}}};
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    // The SRC operator replaces the target instead of blending onto it, so every iteration does
    // the same work.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::DoNotOptimize(out.data());
  }
  // The images only point at the two vectors, which free their own pixels afterwards.
  pixman_image_unref(source);
  pixman_image_unref(target);
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(RotatePixman)->Arg(100)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// Bytes asked of ReadBlock per output pixel, for the filters whose reach
// the host cannot bound: Move wrapping round, Swirl and Ripple.
void ReadPerPixel(benchmark::State& state) {
  struct Reach {
    const CLSID* clsid;
    std::vector<double> values;
    std::vector<bool> isDouble;
  };
  const Reach reaches[] = {
      {&CLSID_BMPMoveCF, {100, 50, 4, 0, 0, 0, 0}, {false, false, false, false, false, false, false}},
      {&CLSID_BMPSwirlCF, {0.7, 1, 1, 1, 0, 0}, {true, false, true, true, true, true}},
      {&CLSID_BMPRippleCF, {30, 80, 0, 0}, {true, true, true, true}},
  };
  // The benchmark's range of 0 to 2 has to match the entries of reaches.
  const Reach& r = reaches[state.range(0)];
  IColorFilter* filter = MakeFilter(*r.clsid, r.values, r.isDouble);
  const std::vector<RECT> blocks = HostBlocks();
  uint64_t read = 0;
  for (auto _ : state) {
    // A new surface starts with bytesRead at 0, so the figure kept is that of a single pass
    // however many are run.
    BenchSurface surface(Picture());
    Walk(filter, surface, blocks, 0, blocks.size());
    read = surface.bytesRead;
  }
  filter->Release();
  // For scale, a filter reading just its own blocks once at 16 bits would show slightly over 8, as
  // the walk covers 4097 * 4097 pixels and the division is by 4096 * 4096.
  state.counters["read_bytes_per_pixel"] = double(read) / (double(kSide) * kSide);
}
BENCHMARK(ReadPerPixel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
