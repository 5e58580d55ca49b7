// A brush's tip: the coverage mask it stamps, generated from the brush's
// parameters, and the stroke rasteriser that walks a host path and stamps
// the tip along it. The tip reads the parameters it needs from the array it
// is handed; it keeps only its buffers and the Step spacing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/ParamValue.h"

// The brush parameters by index.
enum BrushParam : int {
  kBrushWidth = 0,
  kBrushHeight = 1,
  kBrushOpacity = 2,
  kBrushDensity = 3,
  kBrushStep = 4,
  kBrushLockSizes = 5,
  kBrushRotation = 6,
  kBrushHardness = 7,
  kBrushParamCount = 8,
};

constexpr int32_t kBrushMaxSize = 100;
// The last stamp position before the first stamp of a drag.
constexpr int32_t kNoStampYet = -2000000000;

// A stamp of the tip at strength (below 65536) of 65535: every pixel as the
// tip's, its channel 3 floor(coverage x strength / 65535).
void ScaleStamp(uint16_t* stamp, const uint16_t* tip, size_t pixels, uint32_t strength);

class BrushTip {
 public:
  BrushTip() = default;
  virtual ~BrushTip();
  BrushTip(const BrushTip&) = delete;
  BrushTip& operator=(const BrushTip&) = delete;

  void FreeBuffers();
  // width x height pixels of four u16: 0 in channels 0-2, the coverage in 3.
  virtual void Generate(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) = 0;
  // The tip buffer's size for the parameters; Width and Height by the SetSize rule.
  virtual void TipSize(const ParamValue* params, SIZE* size);
  // Width and Height become ints clamped to 1..100.
  static void StoreSize(ParamValue* params, const SIZE* size);

  // Buffers for the size the parameters give now; E_OUTOFMEMORY without them.
  HRESULT Prepare(const ParamValue* params);
  void ResetSpacing() { lastStampX_ = lastStampY_ = kNoStampYet; }
  HRESULT StrokePath(const ParamValue* params, IDrawSurface* surface, PathHandle* path, RECT* dirty);

 private:
  // Both buffers at exactly this size, cleared when new.
  bool EnsureBuffers(SIZE size);

  uint16_t* tip_ = nullptr;
  uint16_t* stamp_ = nullptr;
  SIZE allocated_{0, 0};
  int32_t lastStampX_ = kNoStampYet;
  int32_t lastStampY_ = kNoStampYet;

  friend class BrushStroke;
};

// Width or Height as the tip uses it: 1..100 whatever was stored.
int32_t BrushDimension(const ParamValue& value);
// Opacity, density, hardness: 0..1; rotation in degrees, non-finite as 0.
double BrushFraction(const ParamValue& value);
double BrushRotation(const ParamValue& value);

// The bounding size of a w x h tip turned by degrees, in place.
void RotatedTipSize(SIZE* size, double degrees);
// Clears coverage by density with the fixed seed the stored tips were made
// with, from a generator of its own, so the thread's generator is untouched.
void ApplyDensityDropout(uint16_t* pixels, const SIZE* size, double density);
