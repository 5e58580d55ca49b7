// The per-operation record through which all pixel conversion and
// compositing runs. An operation sets it up once for a pixel format, a span
// width, an optional blend and the format's bit-field masks, then fills the
// per-call fields before each call of the chosen functions. It lives on the
// caller's stack and owns only the inverse palette put into it, which the
// caller releases when the operation ends.
#pragma once

#include "imaging/pixels/BlendDesc.h"
#include "imaging/base/Status.h"

#include <cstdint>

struct SpanCompositor;
struct InversePaletteNode;

// Spans are 32-bit (one BGRA u32 per pixel) or 64-bit (four u16 per pixel)
// as flag bit 0 says; the functions read n pixels from the per-call fields.
using SpanFetchFn = void (*)(const SpanCompositor& c, void* span);
using SpanGatheredFetchFn = void (*)(const SpanCompositor& c, void* span, const uint32_t* indices);
using SpanStoreFn = void (*)(const SpanCompositor& c, const void* span);
using SpanBlendFn = void (*)(const SpanCompositor& c, void* dst, const void* src);
// Stores the current row's span and diffuses the error into it and into the
// next row's span; both carry one spare pixel before the first and after the last.
using SpanDitheredStoreFn = void (*)(const SpanCompositor& c, uint32_t* current, uint32_t* next);

constexpr uint32_t kSpan64 = 0x1;
constexpr uint32_t kSpanBlendById = 0x10;
constexpr uint32_t kSpanWriteRed = 0x10000;
constexpr uint32_t kSpanWriteGreen = 0x20000;
constexpr uint32_t kSpanWriteBlue = 0x40000;
constexpr uint32_t kSpanWriteAlpha = 0x80000;
constexpr uint32_t kSpanWriteAll = 0xF0000;
constexpr uint32_t kSpanFlags32 = 0xF0010;
constexpr uint32_t kSpanFlags64 = 0xF0011;

// How a bit-field channel reaches 8 or 16 bits: ((pixel & mask) >> right) << left or << left16.
struct MaskShift {
  uint32_t right = 0;
  uint32_t left = 0;
  uint32_t left16 = 0;
};

MaskShift MaskShifts(uint32_t mask);

enum MaskChannel { kMaskRed = 0, kMaskGreen = 1, kMaskBlue = 2, kMaskAlpha = 3 };

struct SpanCompositor {
  uint32_t format = 0;
  SpanFetchFn fetch = nullptr;
  SpanGatheredFetchFn gatheredFetch = nullptr;
  SpanStoreFn store = nullptr;  // the masked store when the write mask is partial
  SpanBlendFn blend = nullptr;
  SpanDitheredStoreFn ditheredStore = nullptr;  // 32-bit spans only
  uint32_t flags = 0;

  void* row = nullptr;
  uint32_t x = 0;
  uint32_t n = 0;
  const uint32_t* palette = nullptr;
  uint32_t paletteCount = 0;

  BlendDesc blendDesc;
  InversePaletteNode* inversePalette = nullptr;
  uint8_t ditherStrength = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha; formats 10 and 11 only
  MaskShift shifts[4];

  // Clears the record, then chooses the functions of the format for the span
  // width of flag bit 0 and the blend of desc (none without one).
  // kStatusFailed for an unknown format or blend id.
  Status Setup(uint32_t pixelFormat, uint32_t setupFlags, const BlendDesc* desc, uint32_t redMask,
               uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask);
  // For the indexed formats 0 to 2 builds the inverse palette of the given
  // palette (which becomes the record's palette) or, without one, of the
  // record's palette; other formats need none. Release it with ReleaseInversePalette.
  Status PrepareInversePalette(const uint32_t* entries, uint32_t count);
  void ReleaseInversePalette();
};
