// A bitmap's palette: set from given colours, or an adaptive one of its
// colours by median cut over 6-6-6 cells.
#include <algorithm>

#include "imaging/pixels/ColorHistogram.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"

// Replaces a bitmap's palette, either with given entries or with colours gathered from another
// bitmap's pixels. BuildPalette reads the pixels twice, first to mark colours in the histogram
// and, once that is split, to accumulate them. Both passes go through VisitColors. After each
// palette change the inverse palette is freed, since it belongs to the old colours.
Status TiledBitmap::MakePaletteFor(TiledBitmap* other) const {
  if (!other || !other->Palette()) {
    return kStatusFailed;
  }
  other->m_paletteCount = BuildPalette(other->Palette(), 0, other->m_paletteCount);
  // Stores into the other bitmap must find its new colours.
  other->FreeInversePalette();
  return kStatusOk;
}

Status TiledBitmap::SetPalette(const uint32_t* entries, uint32_t count) {
  const uint32_t capacity = PaletteSize(m_format);
  if (!entries || count == 0 || !Palette() || capacity == 0) {
    return kStatusFailed;
  }
  // Extra entries are dropped from the end: 300 colours for a format that holds 256 keep the first
  // 256.
  m_paletteCount = std::min(count, capacity);
  std::copy_n(entries, m_paletteCount, Palette());
  FreeInversePalette();
  return kStatusOk;
}

uint32_t TiledBitmap::BuildPalette(uint32_t* palette, uint32_t, uint32_t n) const {
  // Cleared before anything can fail, so a failed histogram setup or split leaves zeros along with
  // the count of 0.
  std::fill_n(palette, n, 0u);
  ColorHistogram histogram;
  if (n == 0 || histogram.Init(6, 6, 6, 0) != kStatusOk) {
    return 0;
  }
  // The order is fixed: Split needs the marked colours, and accumulating needs the split done.
  MarkColors(histogram, nullptr);
  if (histogram.Split(n) != kStatusOk) {
    return 0;
  }
  AccumulateColors(histogram, nullptr);
  uint32_t count = 0;
  if (histogram.GetPalette(palette, n, &count) != kStatusOk) {
    return 0;
  }
  return count;
}

void TiledBitmap::MarkColors(ColorHistogram& histogram, const RECT* clip) const {
  VisitColors(clip, [&](uint32_t color) { histogram.Add(color); });
}

void TiledBitmap::AccumulateColors(ColorHistogram& histogram, const RECT* clip) const {
  VisitColors(clip, [&](uint32_t color) { histogram.Accumulate(color); });
}

// Calls fn for each pixel in the clip, repeats included. With an empty area or a failed setup fn
// is not called at all, and the caller is not told.
template <typename Fn>
void TiledBitmap::VisitColors(const RECT* clip, Fn&& fn) const {
  const RECT r = clip ? IntersectRects(*clip, m_bounds) : m_bounds;
  SpanCompositor from;
  if (IsEmptyRect(r) || SetupFetch(from, kSpanFlags32) != kStatusOk) {
    return;
  }
  uint32_t span[kMaxRun];
  ForEachRun(r, nullptr, [&](int32_t x, int32_t y, int32_t n) {
    FetchRun(x, y, n, from, span);
    for (int32_t i = 0; i < n; ++i) fn(span[i]);
  });
}
