// The host's path fill against FreeType's smooth rasteriser, measured in the
// same run: FreeType fills line outlines in-process with an even-odd rule and
// exact coverage into an 8-bit buffer of the same box, and the fill's own
// contract adds the zero-fill of a fresh block of 8 bytes a pixel, so the
// peer is FreeType plus that zero-fill. Supersampled shapes are measured
// against FreeType on the outline scaled by five and the five-times block.
// Also the draw surface's block commit against the tiled bitmap's composite
// alone.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/base/Memory.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/SpanCompositor.h"
#include "pluginhost/pen/PathCoverage.h"
#include "pluginhost/surface/DrawSurface.h"

namespace {

// Fills a few polygons with the host's path fill and with FreeType, then reports the time ratio as
// a counter. Each shape becomes an OutlinePath for the host and an FT_Outline for the peer, and an
// untimed probe fill supplies the box that both peers are sized to. The second half commits a grid
// of pixel blocks through a DrawSurface and composites the same blocks into a bare TiledBitmap.
// Ratios are built from the fastest pass on each side, so a single disturbed pass does not shift
// them.
constexpr int64_t kPixel = 1 << 14;

struct Point {
  double x, y;
};

// A closed polygon in pixels, y pointing down; the edge from the last point back to the first is
// implied. The cell size is the area handed to the host's fill.
struct Shape {
  std::vector<Point> points;
  int32_t cellWidth, cellHeight;
};

// A polygon of 256 sides whose radius of 2000 reaches all four edges of the cell.
Shape Disc() {
  Shape s{{}, 4000, 4000};
  for (int i = 0; i < 256; ++i) {
    const double a = i * 2 * M_PI / 256;
    s.points.push_back({2000 + 2000 * std::cos(a), 2000 + 2000 * std::sin(a)});
  }
  return s;
}

// Radii alternate between 1990 and 900, so the 64 points make 32 spikes and many slanted edges.
Shape Star() {
  Shape s{{}, 4000, 4000};
  for (int i = 0; i < 64; ++i) {
    const double a = i * 2 * M_PI / 64, r = i % 2 ? 900 : 1990;
    s.points.push_back({2000 + r * std::cos(a), 2000 + r * std::sin(a)});
  }
  return s;
}

// 3 pixels wide across the diagonal: the box is mostly empty.
Shape Sliver() {
  // w is the horizontal width. Between edges at 45 degrees the distance is w / sqrt(2), so 3 *
  // sqrt(2), about 4.24, gives a strip 3 pixels thick.
  const double w = 3 * std::sqrt(2.0);
  return {{{0, 0}, {w, 0}, {5600, 5600 - w}, {5600, 5600}}, 5600, 5600};
}

Shape Band() { return {{{0, 0}, {8000, 0}, {8000, 20}, {0, 20}}, 8000, 20}; }
Shape Square() { return {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20}; }

void AddShape(OutlinePath& path, const Shape& shape) {
  for (size_t i = 0; i < shape.points.size(); ++i) {
    const Point& a = shape.points[i];
    const Point& b = shape.points[(i + 1) % shape.points.size()];
    // Coordinates become fixed point with 14 fraction bits. The largest one here, 8000, turns into
    // 131,072,000 and still fits an int32_t.
    path.AddLine(int32_t(std::lround(a.x * kPixel)), int32_t(std::lround(a.y * kPixel)),
                 int32_t(std::lround(b.x * kPixel)), int32_t(std::lround(b.y * kPixel)));
  }
}

// FreeType's fill of the shape scaled into a buffer of the box, and the box's zero-filled block.
class Peer {
 public:
  Peer(const Shape& shape, const RECT& box, int scale) : width_(int64_t(box.right - box.left) * scale),
                                                          height_(int64_t(box.bottom - box.top) * scale) {
    FT_Init_FreeType(&library_);
    FT_Outline_New(library_, FT_UInt(shape.points.size()), 1, &outline_);
    for (size_t i = 0; i < shape.points.size(); ++i) {
      // FreeType counts 64 units to a pixel and its y axis points up, so y is measured from the
      // bottom of the box. In a box of 20 by 20 at scale 1, the point (20, 0) becomes (1280,
      // 1280); at scale 5 it becomes (6400, 6400).
      outline_.points[i].x = FT_Pos(std::lround((shape.points[i].x - box.left) * scale * 64));
      outline_.points[i].y = FT_Pos(std::lround((box.bottom - shape.points[i].y) * scale * 64));
      outline_.tags[i] = FT_CURVE_TAG_ON;
    }
    // A contour is given by the index of its last point, not by a count: 3 for a shape of four
    // points.
    outline_.contours[0] = short(shape.points.size() - 1);
    outline_.flags |= FT_OUTLINE_EVEN_ODD_FILL;
    gray_.resize(size_t(width_ * height_));
  }
  ~Peer() {
    // The outline was allocated from the library, so it has to go first.
    FT_Outline_Done(library_, &outline_);
    FT_Done_FreeType(library_);
  }
  void Run() {
    // FreeType renders over the buffer without clearing it, so coverage from the last run must be
    // wiped.
    std::memset(gray_.data(), 0, gray_.size());
    FT_Bitmap target = {};
    target.rows = unsigned(height_);
    target.width = unsigned(width_);
    target.pitch = int(width_);
    target.buffer = gray_.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params params = {};
    params.target = &target;
    params.flags = FT_RASTER_FLAG_AA;
    FT_Outline_Render(library_, &outline_, &params);
    // For the 20 by 20 square this is 3,200 bytes at scale 1 and 80,000 at scale 5.
    const size_t bytes = size_t(width_ * height_) * 8;
    void* block = MemAlloc(bytes);
    // Kept opaque, so the compiler cannot turn the pair into a lazily zeroed calloc.
    benchmark::DoNotOptimize(block);
    std::memset(block, 0, bytes);
    benchmark::ClobberMemory();
    MemFree(block);
  }
  double Seconds() {
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
      const auto start = std::chrono::steady_clock::now();
      Run();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }

 private:
  int64_t width_, height_;
  FT_Library library_;
  FT_Outline outline_;
  std::vector<uint8_t> gray_;
};

void BM_FillPathCoverage(benchmark::State& state, Shape (*make)()) {
  const Shape shape = make();
  OutlinePath path;
  AddShape(path, shape);
  PathCoverage probe;
  // Untimed; it finds the area the fill really covers and its peak memory.
  FillPathCoverage(path, true, shape.cellWidth, shape.cellHeight, nullptr, probe);
  const RECT box = probe.block.area;
  const bool supersampled = UsesSupersampling(box.right - box.left, box.bottom - box.top, true);
  // Takes the resolution the host's fill uses for this box, while plain stays at scale 1. For a
  // shape that is not supersampled the two peers are set up alike.
  Peer peer(shape, box, supersampled ? kSupersample : 1);
  Peer plain(shape, box, 1);
  const double peerSeconds = peer.Seconds(), plainSeconds = plain.Seconds();
  double ours = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PathCoverage coverage;
    benchmark::DoNotOptimize(FillPathCoverage(path, true, shape.cellWidth, shape.cellHeight, nullptr, coverage));
    ours = std::min(ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Target: at most 2 against the peer of the same resolution.
  state.counters["ratio"] = ours / peerSeconds;
  state.counters["ratio_1x"] = ours / plainSeconds;
  state.counters["peak_bytes"] = double(probe.peakBytes);
  state.SetItemsProcessed(state.iterations() * int64_t(box.right - box.left) * (box.bottom - box.top));
}
// Five iterations keep the large shapes short and give the host as many tries as Seconds gives the
// peer.
BENCHMARK_CAPTURE(BM_FillPathCoverage, disc, Disc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FillPathCoverage, star, Star)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FillPathCoverage, sliver, Sliver)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FillPathCoverage, band, Band)->Unit(benchmark::kMillisecond)->Iterations(5);
// No fixed count here: the shape is so small that the library should choose enough iterations
// itself.
BENCHMARK_CAPTURE(BM_FillPathCoverage, square, Square)->Unit(benchmark::kMillisecond);

constexpr int32_t kCell = 4096;
constexpr int32_t kBlock = 256;

std::vector<uint16_t> BlockPixels() {
  std::vector<uint16_t> pixels(size_t(kBlock) * kBlock * 4);
  // A repeatable pattern from bits 16 to 31 of the product: index 0 gives 0, index 1 gives 40503
  // and index 2 gives 15470.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t(i * 2654435761u >> 16);
  return pixels;
}

template <typename Commit>
double CommitAll(std::vector<uint16_t>& pixels, Commit&& commit) {
  const auto start = std::chrono::steady_clock::now();
  // Covers the cell with 16 * 16 = 256 blocks that all share one pixel buffer.
  for (int32_t y = 0; y < kCell; y += kBlock) {
    for (int32_t x = 0; x < kCell; x += kBlock) {
      FilterBlock block;
      block.area = {x, y, x + kBlock, y + kBlock};
      block.kind = kBlockPixels64;
      block.pixels = pixels.data();
      commit(block);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CommitBlock(benchmark::State& state) {
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = 8;
  info.width = info.height = kCell;
  info.xDpi = info.yDpi = 75;
  info.layerCount = 2;
  info.frameCount = 1;
  info.version = 1;
  content->Create(info);
  DrawSurface surface;
  surface.Bind(content.Get());
  surface.SetCell(1, 0);
  surface.BeginEdit(TRUE, DrawSurface::kEditNewCell);
  std::vector<uint16_t> pixels = BlockPixels();
  // An untimed pass, so the measured ones meet a cell that has already received every block.
  CommitAll(pixels, [&](FilterBlock& block) { surface.CommitBlock(&block, 1015); });

  RefPtr<TiledBitmap> alone(new TiledBitmap);
  alone->Create(8, kCell, kCell, 64, 0, 75, 75);
  const BlendDesc blend = FullOpacityBlend(11);
  double peer = 1e30;
  for (int i = 0; i < 3; ++i) {
    // The minimum of three passes also discards the first one, which meets a newly created bitmap.
    peer = std::min(peer, CommitAll(pixels, [&](FilterBlock& block) { alone->CompositeBlock(&block, blend, kSpanFlags32); }));
  }
  double ours = 1e30;
  for (auto _ : state) {
    ours = std::min(ours, CommitAll(pixels, [&](FilterBlock& block) { surface.CommitBlock(&block, 1015); }));
  }
  // The surface gives up its backup and its binding while the content is still alive.
  surface.FreeBackup();
  surface.Bind(nullptr);
  // Target: at most 1.10.
  state.counters["ratio"] = ours / peer;
  state.SetItemsProcessed(state.iterations() * int64_t(kCell) * kCell);
}
BENCHMARK(BM_CommitBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
