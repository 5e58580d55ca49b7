// The Round brush's stroke alone (IPixelFilter::StrokePath with a surface
// whose OutlineArea only counts) against a compositing peer measured in the
// same run. The stroke: a 2000-pixel polyline of 1000 segments, the brush at
// 100 x 100, hardness 0, opacity 1, density 1, Step 1, into a 4096 x 4096
// cell, with antialiasing off and on.
//
// Row B draws the same stroke through the host's DrawSurface on a document,
// Solid Color as outline filter, as the canvas does (an edit that keeps the
// cell); also at 16 bits and with Gaussian Blur as outline filter.
//
// The peer, pixman in the same run, composites the stroke's own stamps
// (positions and strengths): an a8 mask of the tip scaled by each strength,
// OVER of a solid colour onto an a8r8g8b8 cell.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/tools/brushes/BrushPlugin.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/surface/DrawSurface.h"

namespace {

constexpr int32_t kCell = 4096;
constexpr int32_t kTip = 100;

void SetBrush(BrushPlugin& brush) {
  ParamValue* v = brush.params();
  auto integer = [](ParamValue& value, int32_t n) {
    value.SetType(kParamInt);
    value.i = {n, 1, 100};
  };
  auto real = [](ParamValue& value, double d) {
    value.SetType(kParamDouble);
    value.d = {d, 0, 360};
  };
  integer(v[kBrushWidth], kTip);
  integer(v[kBrushHeight], kTip);
  real(v[kBrushOpacity], 1.0);
  real(v[kBrushDensity], 1.0);
  integer(v[kBrushStep], 1);
  integer(v[kBrushLockSizes], 1);
  real(v[kBrushRotation], 0.0);
  real(v[kBrushHardness], 0.0);
}

// The host's own surface and paths; the stamps only count, and the walk is
// chosen by the antialias word.
class CountingSurface : public DrawSurface {
 public:
  explicit CountingSurface(bool antialiased) : antialiased_(antialiased) {}
  int64_t stamps = 0;
  HRESULT OutlineArea(FilterBlock*) override {
    ++stamps;
    return S_OK;
  }
  HRESULT GetCanvasInfo(uint32_t info[3]) override {
    info[0] = antialiased_ ? 1 : 0;
    info[1] = info[2] = kCell;
    return S_OK;
  }
  HRESULT Progress(float) override { return S_OK; }

 private:
  bool antialiased_;
};

// 1000 segments of two pixels each along a gentle wave across the cell.
PathHandle MakeStroke(IHostServices& surface) {
  PathHandle path = nullptr;
  surface.CreatePath(&path);
  POINT last{};
  for (int n = 0; n <= 1000; ++n) {
    const double x = 1000 + n * 1.9;
    const double y = 2000 + 200 * std::sin(n * 0.01);
    const POINT p{static_cast<LONG>(x * 16384), static_cast<LONG>(y * 16384)};
    if (n > 0) surface.AddLine(&path, &last, &p);
    last = p;
  }
  return path;
}

struct StampRecord {
  int32_t left, top;
  uint32_t strength;
};

// A surface that keeps each stamp's place and strength for the peer.
class StampRecorder final : public CountingSurface {
 public:
  using CountingSurface::CountingSurface;
  std::vector<StampRecord> records;
  HRESULT OutlineArea(FilterBlock* block) override {
    const auto* pixels = static_cast<const uint16_t*>(block->pixels);
    // The tip's centre pixel is full in a fresh tip; its stamp value is the strength.
    const uint32_t centre = pixels[((kTip / 2) * kTip + kTip / 2) * 4 + 3];
    records.push_back({block->area.left, block->area.top, centre});
    return S_OK;
  }
};

void StrokeAlone(benchmark::State& state) {
  const bool antialiased = state.range(0) != 0;
  BMPRoundPF brush(nullptr);
  SetBrush(brush);
  CountingSurface surface(antialiased);
  PathHandle path = MakeStroke(surface);
  brush.PrepareTip(&surface);
  for (auto _ : state) {
    RECT dirty{};
    brush.StrokePath(&surface, &path, &dirty);
    benchmark::DoNotOptimize(dirty);
  }
  state.counters["stamps"] = static_cast<double>(surface.stamps) / static_cast<double>(state.iterations());
  state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(surface.stamps), benchmark::Counter::kIsRate);
  surface.DeletePath(&path);
}

// Arguments: antialias word, pixel format (8 or 16 bits), outline filter.
void StrokeThroughSurface(benchmark::State& state) {
  const bool antialiased = state.range(0) != 0;
  const bool sixteen = state.range(1) != 0;
  const CLSID& filterClass = state.range(2) != 0 ? CLSID_BMPGaussianBlurCF : CLSID_BMPDrawCF;
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ImageInfo info = SmallImage(1, 1, kCell, kCell);
  info.pixelFormat = sixteen ? 9 : 8;
  if (content->Create(info) != kStatusOk) {
    state.SkipWithError("no document");
    return;
  }
  RefPtr<ToolSet> tools(new ToolSet);
  auto* brush = new (std::nothrow) BMPRoundPF(nullptr);
  SetBrush(*brush);
  tools->brushInstance.Adopt(brush);
  IColorFilter* filter = nullptr;
  ClassTable::CreateObject(*ClassTable::Find(filterClass), nullptr, IID_IColorFilter, reinterpret_cast<void**>(&filter));
  tools->outlineInstance.Adopt(filter);
  tools->outline = ColorValue::From32(0xFF2040C0u);
  tools->prefs.antialias = antialiased ? 1 : 0;
  DrawSurface surface;
  surface.Bind(content.Get());
  surface.SetCell(0, 0);
  surface.SetToolSet(tools);
  PathHandle path = MakeStroke(surface);
  brush->PrepareTip(&surface);
  // The document's cell exists before the user draws: made outside the timing.
  RefPtr<TiledBitmap> cell;
  if (content->LockCell(cell, 0, 0) != kStatusOk) {
    state.SkipWithError("no cell");
    return;
  }
  int64_t stamps = 0;
  for (auto _ : state) {
    if (surface.BeginEdit(FALSE, DrawSurface::kEditKeepCell) != kStatusOk) {
      state.SkipWithError("no edit");
      break;
    }
    RECT dirty{};
    if (FAILED(surface.StrokePath(&path, 0, &dirty))) state.SkipWithError("the stroke failed");
    surface.FreeBackup();
    ++stamps;
  }
  surface.DeletePath(&path);
  surface.Bind(nullptr);
  // Strokes per second times the stamps a stroke makes (row A's count).
  CountingSurface counter(antialiased);
  PathHandle counted = MakeStroke(counter);
  BMPRoundPF countingBrush(nullptr);
  SetBrush(countingBrush);
  countingBrush.PrepareTip(&counter);
  RECT ignored{};
  countingBrush.StrokePath(&counter, &counted, &ignored);
  counter.DeletePath(&counted);
  state.counters["stamps"] = static_cast<double>(counter.stamps);
  state.counters["stamps/s"] =
      benchmark::Counter(static_cast<double>(counter.stamps * stamps), benchmark::Counter::kIsRate);
}

void CompositePeer(benchmark::State& state) {
  const bool antialiased = state.range(0) != 0;
  BMPRoundPF brush(nullptr);
  SetBrush(brush);
  StampRecorder recorder(antialiased);
  PathHandle path = MakeStroke(recorder);
  brush.PrepareTip(&recorder);
  RECT dirty{};
  brush.StrokePath(&recorder, &path, &dirty);
  recorder.DeletePath(&path);
  std::vector<uint16_t> tip(kTip * kTip * 4);
  brush.RenderTip(kTip, kTip, tip.data());
  std::vector<uint8_t> tipMask(kTip * kTip);
  for (int n = 0; n < kTip * kTip; ++n) tipMask[n] = static_cast<uint8_t>(tip[n * 4 + 3] >> 8);
  // Each stamp's strength from its centre against the full tip's.
  const uint32_t full = std::max<uint32_t>(tip[((kTip / 2) * kTip + kTip / 2) * 4 + 3], 1);
  for (StampRecord& stamp : recorder.records) stamp.strength = std::min<uint32_t>(stamp.strength * 65535 / full, 65535);
  std::vector<uint32_t> cell(static_cast<size_t>(kCell) * kCell, 0xFF808080u);
  std::vector<uint8_t> mask(kTip * kTip);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kCell, kCell, cell.data(), kCell * static_cast<int>(sizeof(uint32_t)));
  pixman_image_t* stampMask = pixman_image_create_bits(PIXMAN_a8, kTip, kTip, reinterpret_cast<uint32_t*>(mask.data()), kTip);
  const pixman_color_t colour{0x2020, 0x4040, 0xC0C0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
  for (auto _ : state) {
    for (const StampRecord& stamp : recorder.records) {
      for (int n = 0; n < kTip * kTip; ++n) mask[n] = static_cast<uint8_t>(tipMask[n] * stamp.strength / 65535);
      pixman_image_composite32(PIXMAN_OP_OVER, solid, stampMask, target, 0, 0, 0, 0, stamp.left, stamp.top, kTip,
                               kTip);
    }
    benchmark::DoNotOptimize(cell.data());
  }
  pixman_image_unref(solid);
  pixman_image_unref(stampMask);
  pixman_image_unref(target);
  state.counters["stamps"] = static_cast<double>(recorder.records.size());
}

}  // namespace

BENCHMARK(StrokeAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeThroughSurface)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CompositePeer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
