// Frames per second of each of the server's transitions over a 640 x 480,
// 10-frame range of one layer, rendered by the real transition host; every
// iteration renders the whole range once.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/SpanCompositor.h"
#include "pluginhost/contract/MergeCode.h"
#include "pluginhost/transitions/TransitionHost.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/tools/transitions/TransitionIds.h"

namespace {

// Renders nine transition set-ups through TransitionHost and reports frames per second. A row of
// kTransitions names a class and its parameters, which BM_Transition turns into ParamValues before
// it paints the first and last frame of a new document. Each timed iteration then creates a fresh
// transition, begins the host with it, renders frames 0 to 9 and ends the host, so the rate
// includes set-up and tear-down.
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int32_t kFrames = 10;

// One parameter in the table. Integers are kept in number as well, which is exact because a double
// holds every int32_t value.
struct Stored {
  bool isDouble;
  double number;
};

// The values go to the host in this order, so their positions matter as much as their types.
struct Transition {
  const CLSID* clsid;
  std::vector<Stored> values;
};

// The benchmark argument is an index into this table, so the upper bound in DenseRange must stay
// at the row count less one: nine rows, 0 to 8.
const Transition kTransitions[] = {
    {&CLSID_TRNFade, {}},
    {&CLSID_TRNDissolve, {{false, 1}, {false, 1}}},
    {&CLSID_TRNDissolve, {{false, 8}, {false, 8}}},
    {&CLSID_TRNMosaic, {{false, 10}, {false, 10}}},
    {&CLSID_TRNClock, {{true, 0}, {false, 10}, {false, 0}}},
    {&CLSID_TRNSlats, {{false, 8}, {true, 20}, {false, 30}}},
    {&CLSID_TRNSlide, {{true, 45}, {false, 1}}},
    {&CLSID_TRNWave, {{false, 10}, {false, 0}, {true, 20}, {false, 15}}},
    {&CLSID_TRNWipe, {{true, 20}, {false, 20}}},
};

ImageInfo Animation() {
  ImageInfo info{};
  info.pixelFormat = 8;
  info.width = kWidth;
  info.height = kHeight;
  info.layerCount = 1;
  info.frameCount = kFrames;
  return info;
}

void BM_Transition(benchmark::State& state) {
  const Transition& transition = kTransitions[state.range(0)];
  std::vector<ParamValue> values(transition.values.size());
  for (size_t n = 0; n < values.size(); ++n) {
    if (transition.values[n].isDouble) {
      // The type set here and the member filled next must agree. The Clock row, for example,
      // becomes a double 0, an int 10 and an int 0.
      values[n].SetType(kParamDouble);
      values[n].d = {transition.values[n].number, 0, 360};
    } else {
      values[n].SetType(kParamInt);
      values[n].i = {static_cast<int32_t>(transition.values[n].number), 0, 4000};
    }
  }
  BufferManager manager;
  DocData doc(manager);
  if (doc.Create(Animation()) != kStatusOk) {
    state.SkipWithError("no document");
    return;
  }
  // The range's ends hold pictures of fixed-seed pixels, as frames with content do.
  std::mt19937 random(640);
  std::vector<uint32_t> picture(size_t{kWidth} * kHeight);
  for (int32_t frame : {0, kFrames - 1}) {
    // The top byte makes every pixel opaque and the low 24 bits are random. The generator runs on
    // from one frame to the next, so the two end pictures differ.
    for (uint32_t& pixel : picture) pixel = 0xff000000u | (random() & 0xffffffu);
    FilterBlock block;
    block.area = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    block.pixels = picture.data();
    RefPtr<TiledBitmap> cell;
    // The cell is locked before it is drawn on; if the lock fails, the || skips the composite and
    // the benchmark stops.
    if (doc.LockCell(cell, 0, frame) != kStatusOk ||
        cell->CompositeBlock(&block, FullOpacityBlend(MergeCodeToBlendOp(1000)), kSpanFlags32) != kStatusOk) {
      state.SkipWithError("no cell");
      return;
    }
    doc.MarkCellModified(0, frame);
  }
  FrameLayerSelection range;
  range.AddFrameRange(0, kFrames - 1);
  // Looked up once outside the loop, so the search is not timed; the row must exist, since it is
  // dereferenced below.
  const PluginClassEntry* row = ClassTable::Find(*transition.clsid);
  for (auto _ : state) {
    ITransition* fresh = nullptr;
    ClassTable::CreateObject(*row, nullptr, IID_ITransition, reinterpret_cast<void**>(&fresh));
    TransitionHost host;
    if (host.BeginWith(doc, fresh, values.data(), static_cast<int32_t>(values.size()), range, 1.0f) != kStatusOk) {
      state.SkipWithError("the transition did not begin");
      return;
    }
    for (int32_t frame = 0; frame < kFrames; ++frame) benchmark::DoNotOptimize(host.RenderFrame(0, frame));
    host.End();
  }
  // kIsRate divides the count by the elapsed seconds: 5 iterations make 50 frames, and over 0.5 s
  // that reads as 100 fps.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames), benchmark::Counter::kIsRate);
}

// Argument: the row of kTransitions (Fade, Dissolve 1 and 8, Mosaic, Clock, Slats, Slide, Wave, Wipe).
BENCHMARK(BM_Transition)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
