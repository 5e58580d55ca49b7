#include "views/render/FrameComposer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/tiles/TileRecord.h"
#include "imaging/tiles/TiledBitmap.h"
#include "platform/gdi.h"
#include "views/render/AxisMapping.h"
#include "views/render/OnionSkinFrames.h"

namespace {

constexpr int32_t kMaxRun = 256;
// The work pixels one band of rows holds.
constexpr size_t kBandPixels = 16384;
constexpr int32_t kCacheLine = 64;
// The layers' 32-bit BGRA straight format.
constexpr uint32_t kWorkFormat = 8;

// Where the composed pixels are sampled: the source columns and rows of the
// rectangle's entries and, for each output column and row, its entry. A
// zoom above 1 repeats source pixels; shared, each is composed once.
struct SamplePlan {
  std::vector<int32_t> columns;
  std::vector<int32_t> rows;
  std::vector<int32_t> columnOf;
  std::vector<int32_t> rowOf;
  size_t Size() const { return columns.size() * rows.size(); }
};

void PlanAxis(const AxisMapping& map, int32_t from, int32_t to, int32_t length, bool share, std::vector<int32_t>& sources,
              std::vector<int32_t>& entryOf) {
  for (int32_t i = from; i < to; ++i) {
    const int32_t source = std::clamp(map.ClientToImage(i), 0, length - 1);
    if (!share || sources.empty() || sources.back() != source) sources.push_back(source);
    entryOf.push_back(static_cast<int32_t>(sources.size()) - 1);
  }
}

SamplePlan MakePlan(const ComposeRequest& request, int32_t imageWidth, int32_t imageHeight, bool share) {
  SamplePlan plan;
  PlanAxis(AxisMapping{imageWidth, request.zoomedWidth, 0, 0}, request.rect.left, request.rect.right, imageWidth,
           share, plan.columns, plan.columnOf);
  PlanAxis(AxisMapping{imageHeight, request.zoomedHeight, 0, 0}, request.rect.top, request.rect.bottom, imageHeight,
           share, plan.rows, plan.rowOf);
  return plan;
}

struct Sampling {
  std::vector<uint32_t> offsets;
  std::vector<int32_t> runs;
};

// Within a run the columns lie in one tile.
Sampling SampleColumns(const std::vector<int32_t>& sourceX, int32_t tileSize) {
  Sampling s;
  const auto columns = static_cast<int32_t>(sourceX.size());
  s.offsets.resize(sourceX.size());
  s.runs.resize(sourceX.size());
  for (int32_t c = 0; c < columns; ++c) s.offsets[c] = static_cast<uint32_t>(sourceX[c] & (tileSize - 1));
  for (int32_t c = columns - 1; c >= 0; --c) {
    bool sameTile = c + 1 < columns && sourceX[c] / tileSize == sourceX[c + 1] / tileSize;
    s.runs[c] = sameTile && s.runs[c + 1] < kMaxRun ? s.runs[c + 1] + 1 : 1;
  }
  return s;
}

// The bits of a BGRA pixel in the channels the mask does not write.
uint32_t KeptChannels(uint32_t channelMask) {
  uint32_t keep = 0;
  if ((channelMask & kSpanWriteRed) == 0) keep |= 0x00FF0000u;
  if ((channelMask & kSpanWriteGreen) == 0) keep |= 0x0000FF00u;
  if ((channelMask & kSpanWriteBlue) == 0) keep |= 0x000000FFu;
  if ((channelMask & kSpanWriteAlpha) == 0) keep |= 0xFF000000u;
  return keep;
}

// The blends write every channel; the view's channel switches put the ones
// not shown back.
void BlendKeeping(SpanCompositor& to, uint32_t keep, uint32_t* dst, const uint32_t* src, int32_t n) {
  if (keep == 0) {
    to.n = static_cast<uint32_t>(n);
    to.blend(to, dst, src);
    return;
  }
  for (int32_t done = 0; done < n; done += kMaxRun) {
    const int32_t count = std::min(kMaxRun, n - done);
    uint32_t before[kMaxRun];
    std::copy_n(dst + done, count, before);
    to.n = static_cast<uint32_t>(count);
    to.blend(to, dst + done, src + done);
    for (int32_t i = 0; i < count; ++i) dst[done + i] = (dst[done + i] & ~keep) | (before[i] & keep);
  }
}

// The work rows [first, end) of the plan, row after row.
struct RowBand {
  size_t first = 0;
  size_t end = 0;
};

// One layer sampled at the plan's columns and blended into the work rows:
// with whole rows, a band is gathered and each of its rows blended in one
// call; otherwise each run within a tile is blended on its own.
class LayerPass {
 public:
  Status Setup(RefPtr<TiledBitmap> cell, const BlendDesc& desc, uint32_t channelMask, const SamplePlan& plan,
               bool wholeRows) {
    m_cell = std::move(cell);
    if (Status status = m_cell->SetupFetch(m_from, kSpanFlags32); status != kStatusOk) return status;
    if (Status status = m_to.Setup(kWorkFormat, kSpanFlags32, &desc, 0, 0, 0, 0); status != kStatusOk) {
      return status;
    }
    m_keep = KeptChannels(channelMask);
    m_sampling = SampleColumns(plan.columns, m_cell->TileSize());
    m_wholeRows = wholeRows;
    return kStatusOk;
  }

  // The scratch holds the gathered pixels.
  void Blend(const SamplePlan& plan, RowBand band, std::vector<uint32_t>& work, std::vector<uint32_t>& scratch) {
    if (m_wholeRows) {
      BlendGathered(plan, band, work, scratch);
      return;
    }
    const auto columns = static_cast<int32_t>(plan.columns.size());
    scratch.resize(static_cast<size_t>(kMaxRun));
    uint32_t* span = scratch.data();
    for (size_t r = band.first; r < band.end; ++r) {
      uint32_t* row = work.data() + r * plan.columns.size();
      for (int32_t c = 0; c < columns;) {
        const int32_t n = std::min(m_sampling.runs[c], columns - c);
        // An absent tile writes nothing and reads as transparent.
        std::fill_n(span, n, 0u);
        m_cell->GatherRun(plan.columns[c], plan.rows[r], n, m_from, span, &m_sampling.offsets[c]);
        BlendKeeping(m_to, m_keep, row + c, span, n);
        c += n;
      }
    }
  }

 private:
  // The band's rows are gathered tile by tile, so that the reads of one tile
  // follow each other, then each row is blended in one call.
  void BlendGathered(const SamplePlan& plan, RowBand band, std::vector<uint32_t>& work,
                     std::vector<uint32_t>& scratch) {
    const auto columns = static_cast<int32_t>(plan.columns.size());
    const size_t stride = plan.columns.size();
    // A special tile other than a solid one writes nothing and reads as transparent.
    scratch.assign((band.end - band.first) * stride, 0u);
    for (int32_t c = 0; c < columns;) {
      const int32_t n = std::min(m_sampling.runs[c], columns - c);
      if (c + n < columns) Prefetch(plan, band, c + n, std::min(m_sampling.runs[c + n], columns - c - n));
      for (size_t r = band.first; r < band.end; ++r) {
        uint32_t* to = scratch.data() + (r - band.first) * stride + static_cast<size_t>(c);
        m_cell->GatherRun(plan.columns[c], plan.rows[r], n, m_from, to, &m_sampling.offsets[c]);
      }
      c += n;
    }
    for (size_t r = band.first; r < band.end; ++r) {
      BlendKeeping(m_to, m_keep, work.data() + r * stride, scratch.data() + (r - band.first) * stride, columns);
    }
  }

  // The stored rows of the next run, asked for while this one is gathered.
  void Prefetch(const SamplePlan& plan, RowBand band, int32_t c, int32_t n) const {
    const int32_t shift = m_cell->TileShift();
    const int32_t mask = m_cell->TileSize() - 1;
    const int32_t bytes = TiledBitmap::BitsPerPixel(m_cell->Format()) / 8;
    const int32_t first = (plan.columns[c] & mask) * bytes;
    const int32_t last = (plan.columns[c + n - 1] & mask) * bytes;
    for (size_t r = band.first; r < band.end; ++r) {
      const int32_t y = plan.rows[r];
      const TileRecord* tile = m_cell->TileAt(plan.columns[c] >> shift, y >> shift);
      if (!tile || !tile->pixels) continue;
      const uint8_t* row = tile->pixels + static_cast<size_t>(y & mask) * static_cast<size_t>(m_cell->TileRowBytes());
      for (int32_t at = first; at <= last; at += kCacheLine) __builtin_prefetch(row + at);
    }
  }

  RefPtr<TiledBitmap> m_cell;
  SpanCompositor m_from, m_to;
  uint32_t m_keep = 0;
  Sampling m_sampling;
  bool m_wholeRows = false;
};

// The floating selection: its pixels through its mask, both moved by the
// offset, blended above the layer they came from.
struct Floating {
  RefPtr<TiledBitmap> pixels;
  RefPtr<TiledBitmap> mask;
  POINT offset{};
  BlendDesc blend{};
  int32_t layer = 0;
};

bool LockFloating(DocData& data, Floating& floating) {
  BitmapSurface& selection = data.Selection();
  if (!selection.HasSelection() || !selection.IsFloating()) return false;
  if (selection.LockCurrentMask(floating.mask) != kStatusOk || !floating.mask) return false;
  if (selection.LockCurrentFloat(floating.pixels) != kStatusOk || !floating.pixels) return false;
  const SelectionGeometry& geometry = selection.Geometry();
  floating.offset = POINT{geometry.offset.x + geometry.transformOffset.x, geometry.offset.y + geometry.transformOffset.y};
  floating.blend = geometry.blend;
  floating.layer = static_cast<int32_t>(geometry.sourceLayer);
  return true;
}

class FloatingPass {
 public:
  Status Setup(const Floating& floating, const BlendDesc& desc, uint32_t channelMask) {
    m_floating = &floating;
    if (Status status = floating.pixels->SetupFetch(m_from, kSpanFlags32); status != kStatusOk) return status;
    if (Status status = floating.mask->SetupFetch(m_gate, kSpanFlags32); status != kStatusOk) return status;
    if (Status status = m_to.Setup(kWorkFormat, kSpanFlags32, &desc, 0, 0, 0, 0); status != kStatusOk) return status;
    m_keep = KeptChannels(channelMask);
    return kStatusOk;
  }

  void Blend(const SamplePlan& plan, RowBand band, std::vector<uint32_t>& work) {
    const TiledBitmap& pixels = *m_floating->pixels;
    const TiledBitmap& mask = *m_floating->mask;
    const POINT offset = m_floating->offset;
    const int32_t width = std::min(pixels.Width(), mask.Width());
    const int32_t height = std::min(pixels.Height(), mask.Height());
    for (size_t r = band.first; r < band.end; ++r) {
      const int32_t fy = plan.rows[r] - offset.y;
      if (fy < 0 || fy >= height) continue;
      uint32_t* row = work.data() + r * plan.columns.size();
      for (size_t c = 0; c < plan.columns.size(); ++c) {
        const int32_t fx = plan.columns[c] - offset.x;
        if (fx < 0 || fx >= width) continue;
        uint32_t coverage = 0, pixel = 0;
        mask.FetchRun(fx, fy, 1, m_gate, &coverage);
        if ((coverage >> 24) == 0) continue;
        pixels.FetchRun(fx, fy, 1, m_from, &pixel);
        const uint32_t alpha = (pixel >> 24) * (coverage >> 24) / 255;
        pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
        BlendKeeping(m_to, m_keep, row + c, &pixel, 1);
      }
    }
  }

 private:
  const Floating* m_floating = nullptr;
  SpanCompositor m_from, m_gate, m_to;
  uint32_t m_keep = 0;
};

// The layer passes of one frame, bottom to top: every shown layer, or the
// requested one alone, drawn or not. `afterLayer` runs after each layer's
// place in the order; `first` holds while nothing lies below.
template <typename AfterLayer>
Status AddLayerPasses(DocData& data, const ComposeRequest& request, int64_t frame, const TiledBitmap& base,
                      const SamplePlan& plan, bool share, bool& first, std::vector<LayerPass>& layers,
                      AfterLayer afterLayer) {
  const bool single = request.layer >= 0;
  for (int32_t i = single ? request.layer : 0; i < data.LayerCount(); ++i) {
    const LayerRecord& record = data.Layer(i);
    if (single || record.IsShown()) {
      RefPtr<TiledBitmap> cell;
      if (data.LockCell(cell, i, frame) != kStatusOk || !cell) return kStatusFailed;
      if (cell->Width() != base.Width() || cell->Height() != base.Height()) return kStatusFailed;
      BlendDesc desc = record.blend;
      // The bottom layer drawn has nothing to blend with but transparency.
      if (desc.mode == 1 || first) desc.mode = kBlendNormal;
      layers.emplace_back();
      if (Status status = layers.back().Setup(std::move(cell), desc, request.channelMask, plan, share);
          status != kStatusOk) {
        return status;
      }
      first = false;
    }
    if (Status status = afterLayer(i); status != kStatusOk) return status;
    if (single) break;
  }
  return kStatusOk;
}

// The onion skin: each neighbouring frame composed on its own, faded into
// one picture, and the frame's composition put over that picture whole, so
// that the frame's own blends never see its neighbours.
class OnionSkinPass {
 public:
  // A neighbour whose cells do not lock is left out: the skin only guides the eye.
  Status Setup(DocData& data, const ComposeRequest& request, const TiledBitmap& base, const SamplePlan& plan,
               bool share) {
    const BlendDesc normal = FullOpacityBlend(kBlendNormal);
    for (const OnionSkinFrame& neighbour : OnionSkinFrames(request.onionSkin, request.frame, data.FrameCount())) {
      Neighbour ghost;
      bool first = true;
      const auto nothingAfter = [](int32_t) { return kStatusOk; };
      if (AddLayerPasses(data, request, neighbour.frame, base, plan, share, first, ghost.layers, nothingAfter) !=
          kStatusOk) {
        continue;
      }
      BlendDesc faded = normal;
      faded.opacity8 = neighbour.opacity;
      faded.opacity16 = static_cast<uint16_t>(neighbour.opacity * 257);
      if (ghost.fade.Setup(kWorkFormat, kSpanFlags32, &faded, 0, 0, 0, 0) != kStatusOk) continue;
      m_neighbours.push_back(std::move(ghost));
    }
    if (m_neighbours.empty()) return kStatusOk;
    m_single.assign(plan.Size(), 0u);
    m_skin.assign(plan.Size(), 0u);
    return m_over.Setup(kWorkFormat, kSpanFlags32, &normal, 0, 0, 0, 0);
  }

  bool Empty() const { return m_neighbours.empty(); }

  // The band's composed rows go over the faded neighbours.
  void PutUnder(const SamplePlan& plan, RowBand band, std::vector<uint32_t>& work, std::vector<uint32_t>& scratch) {
    const size_t stride = plan.columns.size();
    const auto from = static_cast<ptrdiff_t>(band.first * stride);
    const auto to = static_cast<ptrdiff_t>(band.end * stride);
    std::fill(m_skin.begin() + from, m_skin.begin() + to, 0u);
    for (Neighbour& ghost : m_neighbours) {
      std::fill(m_single.begin() + from, m_single.begin() + to, 0u);
      for (LayerPass& layer : ghost.layers) layer.Blend(plan, band, m_single, scratch);
      BlendRows(ghost.fade, band, stride, m_skin, m_single);
    }
    BlendRows(m_over, band, stride, m_skin, work);
    std::copy(m_skin.begin() + from, m_skin.begin() + to, work.begin() + from);
  }

 private:
  struct Neighbour {
    std::vector<LayerPass> layers;
    SpanCompositor fade;
  };

  static void BlendRows(SpanCompositor& with, RowBand band, size_t stride, std::vector<uint32_t>& to,
                        const std::vector<uint32_t>& from) {
    with.n = static_cast<uint32_t>(stride);
    for (size_t r = band.first; r < band.end; ++r) with.blend(with, to.data() + r * stride, from.data() + r * stride);
  }

  std::vector<Neighbour> m_neighbours;
  SpanCompositor m_over;
  // One neighbour composed, and the faded neighbours together.
  std::vector<uint32_t> m_single, m_skin;
};

// Every output pixel takes its entry's composed pixel.
void Expand(const SamplePlan& plan, const std::vector<uint32_t>& composed, std::vector<uint32_t>& out) {
  uint32_t* to = out.data();
  for (const int32_t r : plan.rowOf) {
    const uint32_t* from = composed.data() + static_cast<size_t>(r) * plan.columns.size();
    for (const int32_t c : plan.columnOf) *to++ = from[c];
  }
}

// The checkerboard is anchored at the zoomed image's left edge and bottom
// row, so the lower-left block is dark.
uint32_t Background(const ComposeRequest& request, int32_t x, int32_t y) {
  if ((request.options & ComposeRequest::kCheckerboard) == 0) return 0xFFFFFFFFu;
  int32_t bw = std::max(request.blockWidth, 1);
  int32_t bh = std::max(request.blockHeight, 1);
  int32_t c = x / bw;
  int32_t r = (request.zoomedHeight - 1 - y) / bh;
  return ((c + r) % 2 == 0) ? request.darkBlock : request.lightBlock;
}

// The first grid line at or after `from` (image pixels).
int64_t FirstGridLine(int64_t from, int32_t step, int32_t offset) {
  int64_t k = from - offset;
  k = k >= 0 ? (k + step - 1) / step : -((-k) / step);
  return offset + k * step;
}

// The grid colour over whole output rows whose source row reaches the next
// grid line, and over the pixels whose source column reaches the next column.
void DrawGrid(const ComposeRequest& request, int32_t imageWidth, int32_t imageHeight, ComposedImage& out) {
  const SnapGrid& grid = *request.grid;
  if (grid.spacingX < 1 || grid.spacingY < 1) return;
  int32_t width = request.rect.right - request.rect.left;
  AxisMapping columns{imageWidth, request.zoomedWidth, 0, 0};
  AxisMapping rows{imageHeight, request.zoomedHeight, 0, 0};
  std::vector<uint8_t> onColumn(static_cast<size_t>(width), 0);
  int64_t nextX = FirstGridLine(columns.ClientToImage(request.rect.left), grid.spacingX, grid.offsetX);
  for (int32_t x = 0; x < width; ++x) {
    if (columns.ClientToImage(request.rect.left + x) >= nextX) {
      onColumn[x] = 1;
      nextX += grid.spacingX;
    }
  }
  SpanCompositor over;
  BlendDesc normal = FullOpacityBlend(kBlendNormal);
  over.Setup(kWorkFormat, kSpanFlags32, &normal, 0, 0, 0, 0);
  over.n = 1;
  const uint32_t color = grid.color;
  int64_t nextY = FirstGridLine(rows.ClientToImage(request.rect.top), grid.spacingY, grid.offsetY);
  for (int32_t y = request.rect.top; y < request.rect.bottom; ++y) {
    bool lineRow = rows.ClientToImage(y) >= nextY;
    if (lineRow) nextY += grid.spacingY;
    uint32_t* row = out.pixels.data() + static_cast<size_t>(y - request.rect.top) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      if (lineRow || onColumn[x]) over.blend(over, row + x, &color);
    }
  }
}

// True when a guide lies in (previous source, source]: the guide's line
// starts on this screen pixel.
bool GuideStartsAt(const std::vector<GuideEntry>& guides, int64_t previous, int64_t source) {
  auto at = std::upper_bound(guides.begin(), guides.end(), previous,
                             [](int64_t p, const GuideEntry& guide) { return p < guide.position; });
  return at != guides.end() && at->position <= source;
}

// Opaque red dashes, six pixels on and two off, counted from the zoomed
// image's edge so that separate paints line up.
void DrawGuides(const DocData& data, const ComposeRequest& request, int32_t imageWidth, int32_t imageHeight,
                ComposedImage& out) {
  constexpr uint32_t kGuideColor = 0xFFFF0000u;
  const std::vector<GuideEntry>& across = data.HorizontalGuides();
  const std::vector<GuideEntry>& down = data.VerticalGuides();
  if (across.empty() && down.empty()) return;
  const int32_t width = request.rect.right - request.rect.left;
  AxisMapping columns{imageWidth, request.zoomedWidth, 0, 0};
  AxisMapping rows{imageHeight, request.zoomedHeight, 0, 0};
  auto previousOf = [](const AxisMapping& map, int32_t client) -> int64_t {
    return client > 0 ? map.ClientToImage(client - 1) : -1;
  };
  std::vector<uint8_t> onColumn(static_cast<size_t>(width), 0);
  for (int32_t x = 0; x < width; ++x) {
    const int32_t client = request.rect.left + x;
    onColumn[x] = GuideStartsAt(down, previousOf(columns, client), columns.ClientToImage(client));
  }
  for (int32_t y = request.rect.top; y < request.rect.bottom; ++y) {
    const bool guideRow = GuideStartsAt(across, previousOf(rows, y), rows.ClientToImage(y));
    uint32_t* row = out.pixels.data() + static_cast<size_t>(y - request.rect.top) * static_cast<size_t>(width);
    const bool dashedDown = (y & 6) != 0;
    for (int32_t x = 0; x < width; ++x) {
      if ((guideRow && ((request.rect.left + x) & 6) != 0) || (onColumn[x] && dashedDown)) row[x] = kGuideColor;
    }
  }
}

// The composed layers go over the checkerboard, in place, over the rows of
// the band (from the rectangle's top).
void BlendUnderBackground(const ComposeRequest& request, std::vector<uint32_t>& pixels, RowBand band) {
  int32_t width = request.rect.right - request.rect.left;
  SpanCompositor over;
  BlendDesc normal = FullOpacityBlend(kBlendNormal);
  over.Setup(kWorkFormat, kSpanFlags32, &normal, 0, 0, 0, 0);
  over.n = static_cast<uint32_t>(width);
  std::vector<uint32_t> pattern(static_cast<size_t>(width));
  std::vector<uint32_t> background(static_cast<size_t>(width));
  for (size_t r = band.first; r < band.end; ++r) {
    const int32_t y = request.rect.top + static_cast<int32_t>(r);
    // A row's first pixel tells which of the two block rows it has (both
    // are the same when the two colours are), so a row is built once.
    if (r == band.first || Background(request, request.rect.left, y) != pattern[0]) {
      for (int32_t x = 0; x < width; ++x) pattern[x] = Background(request, request.rect.left + x, y);
    }
    std::copy(pattern.begin(), pattern.end(), background.begin());
    uint32_t* row = pixels.data() + r * static_cast<size_t>(width);
    over.blend(over, background.data(), row);
    std::copy(background.begin(), background.end(), row);
  }
}

// share: repeated source pixels are composed once (the fast path); without
// it every output pixel is composed on its own (the plain reference).
Status Compose(DocData& data, const ComposeRequest& request, ComposedImage& out, bool share) {
  RECT rect = request.rect;
  rect.left = std::max<LONG>(rect.left, 0);
  rect.top = std::max<LONG>(rect.top, 0);
  rect.right = std::min<LONG>(rect.right, request.zoomedWidth);
  rect.bottom = std::min<LONG>(rect.bottom, request.zoomedHeight);
  if (rect.left >= rect.right || rect.top >= rect.bottom) return kStatusFailed;
  if (request.frame < 0 || request.frame >= data.FrameCount()) return kStatusFailed;
  if (request.layer >= data.LayerCount()) return kStatusFailed;
  ComposeRequest clipped = request;
  clipped.rect = rect;
  // Every cell of a frame has the image's size.
  RefPtr<TiledBitmap> base;
  if (data.LockCell(base, 0, request.frame) != kStatusOk || !base) return kStatusFailed;
  const SamplePlan plan = MakePlan(clipped, base->Width(), base->Height(), share);
  const size_t outputSize = plan.columnOf.size() * plan.rowOf.size();
  // The passes in drawing order: the layers bottom to top, with the
  // floating selection after the layer passes drawn before it.
  bool first = true;
  Floating floating;
  const bool withFloating = request.layer == ComposeRequest::kWithFloating && LockFloating(data, floating);
  FloatingPass floatingPass;
  size_t floatingAt = SIZE_MAX;
  std::vector<LayerPass> layers;
  std::vector<uint32_t> scratch;
  auto addFloating = [&]() -> Status {
    BlendDesc desc = floating.blend;
    if (desc.mode == 1 || first) desc.mode = kBlendNormal;
    first = false;
    floatingAt = layers.size();
    return floatingPass.Setup(floating, desc, clipped.channelMask);
  };
  const Status added = AddLayerPasses(data, clipped, request.frame, *base, plan, share, first, layers,
                                      [&](int32_t i) -> Status {
                                        return withFloating && i == floating.layer ? addFloating() : kStatusOk;
                                      });
  if (added != kStatusOk) return added;
  // A selection from a layer past the last goes on top.
  if (withFloating && floating.layer >= data.LayerCount()) {
    if (Status status = addFloating(); status != kStatusOk) return status;
  }
  OnionSkinPass onionSkin;
  if (Status status = onionSkin.Setup(data, clipped, *base, plan, share); status != kStatusOk) return status;
  // Where nothing is shared the layers go straight into the output, whose
  // buffer a caller may keep from paint to paint: fresh pages cost more
  // than composing them.
  std::vector<uint32_t> compact;
  const bool direct = plan.Size() == outputSize;
  // Direct, each band is cleared just before it is composed.
  if (direct) {
    out.pixels.resize(outputSize);
  } else {
    out.pixels.assign(outputSize, 0u);
    compact.assign(plan.Size(), 0u);
  }
  std::vector<uint32_t>& work = direct ? out.pixels : compact;
  // The fast composer takes every pass over a band of rows small enough to
  // stay in the cache; the plain one takes each pass over all rows.
  const size_t columns = std::max<size_t>(plan.columns.size(), 1);
  const size_t bandRows = share ? std::max<size_t>(kBandPixels / columns, 1) : std::max<size_t>(plan.rows.size(), 1);
  for (size_t top = 0; top < plan.rows.size(); top += bandRows) {
    const RowBand band{top, std::min(plan.rows.size(), top + bandRows)};
    if (direct) {
      std::fill(work.begin() + static_cast<ptrdiff_t>(band.first * plan.columns.size()),
                work.begin() + static_cast<ptrdiff_t>(band.end * plan.columns.size()), 0u);
    }
    for (size_t k = 0; k <= layers.size(); ++k) {
      if (k == floatingAt) floatingPass.Blend(plan, band, work);
      if (k < layers.size()) layers[k].Blend(plan, band, work, scratch);
    }
    if (!onionSkin.Empty()) onionSkin.PutUnder(plan, band, work, scratch);
    // While the band's rows are still in the cache.
    if (direct) BlendUnderBackground(clipped, out.pixels, band);
  }
  if (!direct) {
    Expand(plan, compact, out.pixels);
    BlendUnderBackground(clipped, out.pixels, RowBand{0, plan.rowOf.size()});
  }
  out.rect = rect;
  if ((request.options & ComposeRequest::kGrid) && request.grid && (request.grid->flags & SnapGrid::kShown)) {
    DrawGrid(clipped, base->Width(), base->Height(), out);
    DrawGuides(data, clipped, base->Width(), base->Height(), out);
  }
  return kStatusOk;
}

}  // namespace

Status ComposeFrame(DocData& data, const ComposeRequest& request, ComposedImage& out) {
  return Compose(data, request, out, true);
}

Status ComposeFramePlain(DocData& data, const ComposeRequest& request, ComposedImage& out) {
  return Compose(data, request, out, false);
}

namespace {
BITMAPINFO TopDownInfo(int32_t width, int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // the composition's rows run top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}
}  // namespace

void DrawComposedImage(HDC dc, const ComposedImage& image, int32_t x, int32_t y) {
  const int32_t width = image.rect.right - image.rect.left;
  const int32_t height = image.rect.bottom - image.rect.top;
  if (width <= 0 || height <= 0) return;
  const BITMAPINFO info = TopDownInfo(width, height);
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), image.pixels.data(), &info, DIB_RGB_COLORS);
}

void StretchComposedImage(HDC dc, const ComposedImage& image, const RECT& target) {
  const int32_t width = image.rect.right - image.rect.left;
  const int32_t height = image.rect.bottom - image.rect.top;
  if (width <= 0 || height <= 0 || target.right <= target.left || target.bottom <= target.top) return;
  const BITMAPINFO info = TopDownInfo(width, height);
  StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0, width,
                height, image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}
