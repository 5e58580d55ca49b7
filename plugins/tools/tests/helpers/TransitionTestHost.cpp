/*
 * Serves block reads, block writes, blends and copies from pixel cells in memory, converting
 * between 8- and 16-bit samples wherever the two sides differ in depth. Each operation first
 * passes a counter that can make one chosen call fail before a cell is touched. Block operations
 * clip their rectangle to the cell, and writes log it first. Blend and Copy instead run over whole
 * cells sample by sample, so the source needs at least as many samples as the destination, in the
 * same layout.
 */
#include "plugins/tools/tests/helpers/TransitionTestHost.h"

#include <algorithm>

namespace {

// Undoes TestCell::handle(): the handle is the cell's own address, so the cell must stay alive and
// in place while a handle to it is in use.
TestCell* Cell(CellHandle handle) { return reinterpret_cast<TestCell*>(handle); }

// The rectangle clipped to the cell; false when nothing is left.
bool Clip(const TestCell& cell, int32_t left, int32_t top, int32_t right, int32_t bottom, RECT* inside) {
  // Right and bottom are exclusive. Columns -2..3 and rows 0..2 on a 4 x 4 cell become 0..3 and
  // 0..2. A rectangle that only touches an edge comes out empty.
  inside->left = std::max(left, 0);
  inside->top = std::max(top, 0);
  inside->right = std::min(right, cell.width);
  inside->bottom = std::min(bottom, cell.height);
  return inside->left < inside->right && inside->top < inside->bottom;
}

// Calls visit(x, y, pixel) for every pixel of the block inside the cell.
template <typename Sample, typename Visit>
void ForEachInside(const TestCell& cell, int32_t left, int32_t top, int32_t right, int32_t bottom, Sample* pixels,
                   Visit visit) {
  RECT inside{};
  if (!Clip(cell, left, top, right, bottom, &inside)) return;
  // The row stride is that of the requested block, not of the clipped part. With left = -2 and
  // right = 3 it is 5, and the cell's pixel (0, 0) is found at sample 2 x 4 = 8 of the buffer.
  const size_t width = static_cast<size_t>(right - left);
  for (int32_t y = inside.top; y < inside.bottom; ++y) {
    for (int32_t x = inside.left; x < inside.right; ++x) {
      visit(x, y, pixels + (static_cast<size_t>(y - top) * width + static_cast<size_t>(x - left)) * 4);
    }
  }
}

// The factor 257 maps 255 exactly to 65535, so an 8-bit value survives the trip to 16 bits and
// back. The way down truncates: 65534 becomes 254.
uint32_t ToDepth(uint32_t value, bool fromDeep, bool toDeep) {
  if (fromDeep == toDeep) return value;
  return toDeep ? value * 257 : value / 257;
}

}  // namespace

TestCell::TestCell(int32_t w, int32_t h, bool d)
    : width(w), height(h), deep(d), samples(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

// Does no range check; callers pass coordinates that are already inside the cell.
uint32_t TestCell::At(int32_t x, int32_t y, int channel) const {
  return samples[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                 static_cast<size_t>(channel)];
}

// Stores the values as given, without clamping or conversion, so they must already be in the
// cell's depth.
void TestCell::Set(int32_t x, int32_t y, uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  uint32_t* p = &samples[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  p[0] = b;
  p[1] = g;
  p[2] = r;
  p[3] = a;
}

void TestCell::Fill(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) Set(x, y, b, g, r, a);
  }
}

// The count goes up on every call, failing or not, because the increment is evaluated first. With
// failKind = kWrite and failAt = 2 the third write fails and later ones succeed again; -1 never
// matches, since counts start at 0.
bool TransitionTestHost::Fails(Call call) { return calls[call]++ == failAt && call == failKind; }

template <typename Sample>
static HRESULT ReadInto(const TestCell& cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        Sample* pixels, bool deep) {
  RECT inside{};
  if (!Clip(cell, left, top, right, bottom, &inside)) return E_FAIL;
  // Clears the buffer only when part of the request lies outside the cell; otherwise the loop
  // below overwrites every sample anyway.
  if (inside.left != left || inside.top != top || inside.right != right || inside.bottom != bottom) {
    std::fill_n(pixels, static_cast<size_t>(right - left) * static_cast<size_t>(bottom - top) * 4, Sample{0});
  }
  ForEachInside(cell, left, top, right, bottom, pixels, [&](int32_t x, int32_t y, Sample* target) {
    for (int c = 0; c < 4; ++c) target[c] = static_cast<Sample>(ToDepth(cell.At(x, y, c), cell.deep, deep));
  });
  return S_OK;
}

HRESULT TransitionTestHost::ReadBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      uint8_t* pixels) {
  if (Fails(kRead)) return E_FAIL;
  return ReadInto(*Cell(cell), left, top, right, bottom, pixels, false);
}

HRESULT TransitionTestHost::ReadBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        uint16_t* pixels) {
  if (Fails(kRead64)) return E_FAIL;
  return ReadInto(*Cell(cell), left, top, right, bottom, pixels, true);
}

HRESULT TransitionTestHost::WriteBlock(CellHandle handle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       const uint8_t* pixels, uint32_t mergeCode) {
  // Fails has to stay on the left of the ||, so that a call with another merge code is still
  // counted. A rejected call is not logged.
  if (Fails(kWrite) || mergeCode != 1000) return E_FAIL;
  // Logs the rectangle as requested, before clipping. A block wholly outside the cell is therefore
  // logged and returns S_OK without changing a pixel.
  written.push_back({kWrite, {left, top, right, bottom}});
  TestCell& cell = *Cell(handle);
  ForEachInside(cell, left, top, right, bottom, pixels, [&](int32_t x, int32_t y, const uint8_t* p) {
    cell.Set(x, y, ToDepth(p[0], false, cell.deep), ToDepth(p[1], false, cell.deep), ToDepth(p[2], false, cell.deep),
             ToDepth(p[3], false, cell.deep));
  });
  return S_OK;
}

// Normal compositing of straight colours: the result alpha is
// a + d x (1 - a), its colour the two colours weighted by their shares.
HRESULT TransitionTestHost::WriteBlock64(CellHandle handle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         const uint16_t* pixels) {
  if (Fails(kWrite64)) return E_FAIL;
  written.push_back({kWrite64, {left, top, right, bottom}});
  TestCell& cell = *Cell(handle);
  ForEachInside(cell, left, top, right, bottom, pixels, [&](int32_t x, int32_t y, const uint16_t* p) {
    // The mixing is done on the 16-bit scale whatever the cell's depth. For p[3] = 13107, a is
    // 0.2; over an opaque pixel alpha is 1, and a colour of 50000 over 10000 gives 50000 x 0.2 +
    // 10000 x 0.8 = 18000.
    const double a = p[3] / 65535.0;
    const double d = ToDepth(cell.At(x, y, 3), cell.deep, true) / 65535.0;
    const double alpha = a + d * (1 - a);
    uint32_t result[4];
    for (int c = 0; c < 3; ++c) {
      const double under = ToDepth(cell.At(x, y, c), cell.deep, true);
      // When both alphas are 0 the division would be 0 / 0, so the colour is set to 0. Colours
      // truncate, while the alpha below is rounded.
      result[c] = alpha > 0 ? static_cast<uint32_t>((p[c] * a + under * d * (1 - a)) / alpha) : 0;
    }
    result[3] = static_cast<uint32_t>(alpha * 65535.0 + 0.5);
    for (uint32_t& value : result) value = ToDepth(value, true, cell.deep);
    cell.Set(x, y, result[0], result[1], result[2], result[3]);
  });
  return S_OK;
}

HRESULT TransitionTestHost::Blend(CellHandle source, CellHandle destination, float t) {
  if (Fails(kBlend)) return E_FAIL;
  const TestCell& from = *Cell(source);
  TestCell& to = *Cell(destination);
  const uint32_t full = to.deep ? 65535 : 255;
  // Expects t in 0..1, since full - opacity is unsigned and would wrap above 1. At t = 0.5 an
  // 8-bit cell gets opacity 127, so 255 blended over 0 gives 127; at t = 1 the source comes
  // through exactly.
  const auto opacity = static_cast<uint32_t>(t * static_cast<float>(full));
  for (size_t n = 0; n < to.samples.size(); ++n) {
    const uint32_t s = ToDepth(from.samples[n], from.deep, to.deep);
    to.samples[n] = static_cast<uint32_t>((uint64_t{to.samples[n]} * (full - opacity) + uint64_t{s} * opacity) / full);
  }
  return S_OK;
}

HRESULT TransitionTestHost::Copy(CellHandle source, CellHandle destination) {
  if (Fails(kCopy)) return E_FAIL;
  const TestCell& from = *Cell(source);
  TestCell& to = *Cell(destination);
  for (size_t n = 0; n < to.samples.size(); ++n) to.samples[n] = ToDepth(from.samples[n], from.deep, to.deep);
  return S_OK;
}
