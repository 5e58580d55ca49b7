/*
 * Renders two transitions that shift pixels of 16 bits per channel over a copied background. Slide
 * derives a full offset from the angle, scales it by the progress and has MoveFrame copy the part
 * still inside the output tile by tile. Wave displaces each row or column of the end frame by a
 * sine whose height shrinks as t grows, and scales its alpha by t, so that the end frame settles
 * into place.
 */
#include "plugins/tools/transitions/MovingTransitions.h"

#include <algorithm>
#include <cmath>

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/StoredValue.h"
#include "plugins/tools/transitions/FrameBuffers.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/transitions/TransitionPage.h"

namespace {

using namespace TransitionIds;

constexpr TransitionDescriptor kSlide = {kSlideName, kSlidePage, TRNSlide::kParamCount};
constexpr TransitionDescriptor kWave = {kWaveName, kWavePage, TRNWave::kParamCount};

// These angles share one rounded pi, 3.141593, so that 90 degrees times kDegree meets kQuarter up
// to rounding; changing one alone would shift the case limits in FullSlideOffset.
constexpr double kDegree = 0.017453294444444444;
constexpr double kQuarter = 1.5707965;
constexpr double kHalf = 3.141593;
constexpr double kThreeQuarters = 4.7123895;
constexpr double kTurn = 6.283186;
constexpr int32_t kTile = 256;

constexpr PageField kSlideFields[] = {
    {PageControl::kNumber, 1159, 0, 0, true, 0, 359, 0, 0, 360, 0x1000000, 0, 1, 10, 0, false, ValueText::kNone, true,
     true},
    {PageControl::kRadioPair, 1055, 1054, 1, false, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, false, ValueText::kNone, true,
     false},
};

constexpr PageField kWaveFields[] = {
    {PageControl::kNumber, 1201, 0, 0, false, 1, 25, 10, 1, 25, 0, 0, 1, 5, 0, false, ValueText::kNone, true, true},
    {PageControl::kRadioPair, 1205, 1206, 1, false, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, false, ValueText::kNone, true,
     false},
    {PageControl::kSlider, 1203, 1204, 2, true, 1, 10000, 2000, 1, 10000, 0, 0, 0, 0, 1000, true,
     ValueText::kHundredth, true, true},
    {PageControl::kSlider, 1208, 1209, 3, false, -100, 100, 15, -100, 100, 0, 0, 0, 0, 10, false, ValueText::kUnit,
     true, true},
};

int32_t Trunc(double value) { return static_cast<int32_t>(value); }

// Moves the visible part of the moving cell by (u, v) onto the output in tiles.
HRESULT MoveFrame(ITransitionHost* host, CellHandle moving, CellHandle out, int32_t width, int32_t height, int32_t u,
                  int32_t v) {
  // Crops to the part that stays inside the output: with width 100, u 30 reads columns 0..70 and
  // writes 30..100, while u -30 reads 30..100 and writes 0..70.
  const int32_t left = std::max(0, -u);
  const int32_t top = std::max(0, -v);
  const int32_t right = std::min(width, width - u);
  const int32_t bottom = std::min(height, height - v);
  // A frame moved fully out leaves the background as it is; TRNSlide relies on this for negative
  // offsets, which its own test for off does not catch.
  if (left >= right || top >= bottom) return S_OK;
  // Eight bytes per pixel hold four 16-bit channels; the fixed tile bounds the memory whatever the
  // frame's size.
  MaskBuffer tile(kTile, kTile, 8);
  if (!tile) return E_FAIL;
  auto* pixels = reinterpret_cast<uint16_t*>(tile.get());
  for (int32_t x = left; x < right; x += kTile) {
    for (int32_t y = top; y < bottom; y += kTile) {
      const int32_t tileRight = std::min(x + kTile, right);
      const int32_t tileBottom = std::min(y + kTile, bottom);
      const HRESULT read = host->ReadBlock64(moving, x, y, tileRight, tileBottom, pixels);
      if (FAILED(read)) return read;
      const HRESULT written = host->WriteBlock64(out, x + u, y + v, tileRight + u, tileBottom + v, pixels);
      if (FAILED(written)) return written;
    }
  }
  return S_OK;
}

}  // namespace

// Returns how far a frame travels to leave the output completely. One axis moves by its full side
// and the other follows from the tangent; D, the angle of the frame's corner, decides which. For
// 400 by 300, D is about 53 degrees: 45 degrees gives about 300 and 300, and 60 degrees gives 400
// and 400 * tan(30 degrees), cut to 230.
SlideOffset FullSlideOffset(double degrees, int32_t width, int32_t height) {
  const double theta = degrees * kDegree;
  const double W = width;
  const double H = height;
  const double D = std::atan2(W, H);
  if (theta <= 0) return {0, height};
  if (theta < D) return {Trunc(H * std::tan(theta)), height};
  if (theta < kQuarter) return {width, Trunc(W * std::tan(kQuarter - theta))};
  if (theta == kQuarter) return {width, 0};
  if (theta < kHalf - D) return {width, Trunc(-W * std::tan(theta - kQuarter))};
  if (theta < kHalf) return {Trunc(H * std::tan(kHalf - theta)), -height};
  if (theta == kHalf) return {0, -height};
  if (theta < kHalf + D) return {Trunc(-H * std::tan(theta - kHalf)), -height};
  if (theta < kThreeQuarters) return {-width, Trunc(-W * std::tan(kThreeQuarters - theta))};
  if (theta == kThreeQuarters) return {-width, 0};
  if (theta < kTurn - D) return {-width, Trunc(W * std::tan(theta - kThreeQuarters))};
  if (theta < kTurn) return {Trunc(-H * std::tan(kTurn - theta)), height};
  return {0, height};
}

TRNSlide::TRNSlide(IUnknown* outer) : TransitionBase(outer, kSlide, params_) {}
PluginPage* TRNSlide::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kSlideFields, 2, false}); }

HRESULT TRNSlide::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                         CellHandle start, CellHandle end, CellHandle out) {
  const SlideOffset full = FullSlideOffset(StoredAngle(StoredDouble(params_[0])), width, height);
  const bool slideIn = StoredInt(params_[1]) != 0;
  // Sliding in, the end frame starts at the full offset and comes to rest at 0; sliding out, the
  // start frame does the reverse. With a full offset of 640, sliding in at t 0.25 gives 0.75 * 640
  // = 480.
  const double share = slideIn ? 1.0 - t : t;
  const int32_t u = Trunc(share * full.g);
  const int32_t v = Trunc(share * full.h);
  const bool off = u >= width || v >= height;
  const bool still = u == 0 && v == 0;
  if (slideIn && off) return host->Copy(start, out);
  if (slideIn && still) return host->Copy(end, out);
  if (!slideIn && still) return host->Copy(start, out);
  if (!slideIn && off) return host->Copy(end, out);
  // The frame that does not move goes down first, as MoveFrame writes only the area the moving one
  // still covers.
  const HRESULT copied = host->Copy(slideIn ? start : end, out);
  if (FAILED(copied)) return copied;
  return MoveFrame(host, slideIn ? end : start, out, width, height, u, v);
}

TRNWave::TRNWave(IUnknown* outer) : TransitionBase(outer, kWave, params_) {}
PluginPage* TRNWave::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kWaveFields, 4, true}); }

// A displacement of a whole row or more leaves the row out; an amplitude far
// beyond the frame is held to it before it becomes a pixel count.
HRESULT TRNWave::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                        CellHandle start, CellHandle end, CellHandle out) {
  const int32_t waves = std::max(1, StoredInt(params_[0]));
  const bool vertical = StoredInt(params_[1]) != 0;
  const double amplitude = StoredDouble(params_[2]);
  const int32_t movement = StoredInt(params_[3]);
  const HRESULT copied = host->Copy(start, out);
  if (FAILED(copied)) return copied;
  const auto amp = static_cast<float>((1 - t) * amplitude);
  // A movement of 15 gives 1.5, so the pattern travels one and a half periods by t 1.
  const auto m = static_cast<float>(movement * 10 * 0.01);
  // The wave's period in lines: height 480 with 4 waves gives 120.
  const auto L = static_cast<float>(static_cast<double>(height) / waves);
  const double phase = m * t * 6.283;
  const auto a16 = static_cast<uint32_t>(t * 65535);
  const int32_t lines = vertical ? width : height;
  const int32_t length = vertical ? height : width;
  MaskBuffer line(length, 1, 8);
  if (!line) return E_OUTOFMEMORY;
  auto* pixels = reinterpret_cast<uint16_t*>(line.get());
  for (int32_t i = 0; i < lines; ++i) {
    const double wave = std::sin(i * 6.283 / L + (vertical ? -phase : phase));
    const double shift = std::clamp(std::trunc(amp * wave), -static_cast<double>(length), static_cast<double>(length));
    // A NaN passes through the clamp unchanged and counts as no shift.
    const auto d = static_cast<int32_t>(std::isfinite(shift) ? shift : 0);
    // In a line of 100, a shift of 30 reads 0..70 and writes 30..100; a shift of -30 reads 30..100
    // and writes 0..70.
    int32_t sourceStart = d < 0 ? -d : 0;
    const int32_t sourceEnd = d < 0 ? length : std::max(0, length - d);
    int32_t targetStart = d < 0 ? 0 : d;
    const int32_t targetEnd = d < 0 ? length + d : length;
    sourceStart = std::min(sourceStart, sourceEnd);
    targetStart = std::min(targetStart, targetEnd);
    if (sourceStart == sourceEnd || targetStart == targetEnd) continue;
    const HRESULT read = vertical ? host->ReadBlock64(end, i, sourceStart, i + 1, sourceEnd, pixels)
                                  : host->ReadBlock64(end, sourceStart, i, sourceEnd, i + 1, pixels);
    if (FAILED(read)) return read;
    // With t in 0..1, a16 is at most 65535 and the product fits in 32 unsigned bits; alpha is 0 at
    // t 0 and unchanged at t 1.
    for (int32_t p = 0; p < length; ++p) pixels[p * 4 + 3] = static_cast<uint16_t>(pixels[p * 4 + 3] * a16 / 65535);
    const HRESULT written = vertical ? host->WriteBlock64(out, i, targetStart, i + 1, targetEnd, pixels)
                                     : host->WriteBlock64(out, targetStart, i, targetEnd, i + 1, pixels);
    if (FAILED(written)) return written;
  }
  return S_OK;
}
