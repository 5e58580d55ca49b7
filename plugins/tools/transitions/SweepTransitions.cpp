/*
 * Renders three transitions by deciding for each pixel, from its position relative to a moving
 * edge, whether it shows the start frame, the end frame or a mix. Each Render reads its settings,
 * loads both frames into FrameBuffers, mixes in place in one of them and writes that one to out; a
 * failed read returns before the write. Clock mixes into the start buffer, while Slats and Wipe
 * change the end buffer where the start frame still shows. The parameter indexes in the field
 * tables must match the ones Render reads.
 */
#include "plugins/tools/transitions/SweepTransitions.h"

#include <algorithm>
#include <cmath>

#include "plugins/tools/selection/StoredValue.h"
#include "plugins/tools/transitions/BandGeometry.h"
#include "plugins/tools/transitions/ClockSweep.h"
#include "plugins/tools/transitions/FrameBuffers.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/transitions/TransitionPage.h"

namespace {

using namespace TransitionIds;

constexpr TransitionDescriptor kClock = {kClockName, kClockPage, TRNClock::kParamCount};
constexpr TransitionDescriptor kSlats = {kSlatsName, kSlatsPage, TRNSlats::kParamCount};
constexpr TransitionDescriptor kWipe = {kWipeName, kWipePage, TRNWipe::kParamCount};

// Slats converts the run with one constant and the step with another, Wipe both with the first.
constexpr double kRunDegree = 0.0174532925;
constexpr double kStepDegree = 0.017453292519944444;

constexpr PageField AngleField(int id, int32_t param) {
  return {PageControl::kNumber, id, 0, param, true, 0, 359.9, 0, 0, 359.9, 0x1020001, 1, 1, 10,
          0, false, ValueText::kNone, false, false};
}
constexpr PageField FadeSlider(int id, int textId, int32_t param) {
  return {PageControl::kSlider, id, textId, param, false, 0, 100, 0, 0, 100, 0, 0, 0, 0,
          10, false, ValueText::kPercent, false, false};
}

constexpr PageField kClockFields[] = {
    AngleField(1195, 0),
    FadeSlider(1198, 1197, 1),
    {PageControl::kRadioPair, 1209, 1210, 2, false, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, false, ValueText::kNone, false,
     false},
};
constexpr PageField kSlatsFields[] = {
    {PageControl::kNumber, 1192, 0, 0, false, 2, 100, 2, 2, 100, 0x1000000, 0, 1, 10, 0, false, ValueText::kNone,
     false, false},
    AngleField(1187, 1),
    FadeSlider(1188, 1191, 2),
};
constexpr PageField kWipeFields[] = {AngleField(1181, 0), FadeSlider(1182, 1186, 1)};

// Cuts the fraction, so a share of 0.5 gives 127. Callers test the position first, which keeps the
// share within 0 to 1.
uint8_t Weight(double share) { return static_cast<uint8_t>(static_cast<int32_t>(share * 255)); }

}  // namespace

TRNClock::TRNClock(IUnknown* outer) : TransitionBase(outer, kClock, params_) {}
PluginPage* TRNClock::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kClockFields, 3, false}); }

HRESULT TRNClock::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                         CellHandle start, CellHandle end, CellHandle out) {
  const ClockSweep sweep(StoredAngle(StoredDouble(params_[0])), StoredInt(params_[1]), StoredInt(params_[2]) != 0, t,
                         width, height);
  FrameBuffers frames(width, height);
  const HRESULT read = frames.Read(host, start, end);
  if (FAILED(read)) return read;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      const uint32_t k = sweep.StartWeight(column, row);
      // Widened to 64 bits before multiplying so that a large frame cannot overflow the index; a
      // pixel takes 4 bytes.
      const int64_t at = (int64_t{row} * width + column) * 4;
      uint8_t* s = frames.start() + at;
      const uint8_t* e = frames.end() + at;
      // Multiplying by 32897 and shifting by 23 divides by 255, exact for sums up to 65025, whose
      // product still fits 32 bits. A weight of 255 gives back the start value, 0 the end value.
      for (int c = 0; c < 4; ++c) s[c] = static_cast<uint8_t>(((e[c] * (255 - k) + s[c] * k) * 32897u) >> 23);
    }
  }
  return frames.Write(host, out, frames.start());
}

TRNSlats::TRNSlats(IUnknown* outer) : TransitionBase(outer, kSlats, params_) {}
PluginPage* TRNSlats::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kSlatsFields, 3, false}); }

HRESULT TRNSlats::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                         CellHandle start, CellHandle end, CellHandle out) {
  const double n = std::clamp(StoredInt(params_[0]), kMinSlats, kMaxSlats);
  const BandSlope slope(StoredAngle(StoredDouble(params_[1])), height, kRunDegree, kStepDegree);
  const double f = StoredInt(params_[2]) * 0.01;
  FrameBuffers frames(width, height);
  const HRESULT read = frames.Read(host, start, end);
  if (FAILED(read)) return read;
  const int64_t count = frames.pixelCount();
  // Both frames go through the same visit index, so slope.flip affects them alike.
  auto pixel = [&](int32_t row, int32_t column, uint8_t** p, uint8_t** q) {
    const int64_t at = VisitIndex(int64_t{row} * width + column, count, slope.flip) * 4;
    *p = frames.start() + at;
    *q = frames.end() + at;
  };
  const double W = width;
  const double H = height;
  if (slope.angle == 0) {
    const double P = H / n;
    const double B = P * f;
    // The offset runs from -P at t = 0 (all start) to B at t = 1 (all end). With H = 100, n = 4, f
    // = 0 and t = 0.5, P is 25 and o begins at -12.5: rows 0 to 12 show the start frame, 13 to 24
    // the end frame, and row 25 wraps back to -12.5.
    double o = B - (f + 1) * (1 - t) * H / n;
    const double first = o;
    for (int32_t row = 0; row < height; ++row) {
      while (o >= P + first) o -= P;
      for (int32_t column = 0; column < width; ++column) {
        uint8_t *p, *q;
        pixel(row, column, &p, &q);
        if (o < 0) {
          std::copy_n(p, 4, q);
        } else if (o < B) {
          CoverageBlend(p, q, Weight(o / B));
        }
      }
      o += 1;
    }
  } else {
    const double s = slope.s;
    const double cc = slope.cc;
    const double P = (W - s) / n;
    const double B = (W - s) * f / n;
    const double D = (f + 1) * (1 - t) * (s - W) / n;
    // Within a period the fade covers (0, B], the end frame (B, Q], and the start frame the rest.
    // With W - s = 100, n = 4, f = 0.5 and t = 0.5: P = 25, B = 12.5, D = -18.75 and Q = 18.75.
    const double Q = P + D + B;
    // From t = 1 / (1 + f) on, the fade and end parts fill the whole period, so no pixel may be
    // copied unmixed from the start frame.
    const bool full = Q >= P;
    const bool edges = t != 0 && t != 1;
    double o = D + B - (slope.angle > 90 ? s : 0);
    for (int32_t row = 0; row < height; ++row) {
      double v = o;
      for (int32_t column = 0; column < width; ++column) {
        uint8_t *p, *q;
        pixel(row, column, &p, &q);
        while (v - cc >= Q) v -= P;
        const bool trailing = edges && v > Q;
        const bool leading = edges && v > 0 && v < cc && f == 0;
        if (trailing != leading) {
          // The trailing ramp falls from 255 at Q to 0 at Q + cc; the leading one, used without a
          // fade, rises over the first cc. Either test implies cc > 0, so the division is defined.
          auto k = static_cast<uint8_t>(trailing ? static_cast<int32_t>((Q + cc - v) * 255 / cc)
                                                 : static_cast<int32_t>(v * 255 / cc));
          if (v > 0 && v <= B) {
            k = static_cast<uint8_t>(k * static_cast<int32_t>(v * 255 / B) / 255);
          } else if (v - P > 0 && v - P <= B) {
            // The trailing edge already overlaps the fade of the next period, so the larger weight
            // wins.
            k = std::max<uint8_t>(k, static_cast<uint8_t>(static_cast<int32_t>((v - P) * 255 / B)));
          }
          CoverageBlend(p, q, k);
        } else if (v > 0 && v <= B) {
          CoverageBlend(p, q, static_cast<uint8_t>(static_cast<int32_t>(v * 255 / B)));
        } else if (!(v > B && v <= Q) && !full) {
          std::copy_n(p, 4, q);
        }
        v += 1;
      }
      o += slope.c;
    }
  }
  return frames.Write(host, out, frames.end());
}

TRNWipe::TRNWipe(IUnknown* outer) : TransitionBase(outer, kWipe, params_) {}
PluginPage* TRNWipe::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kWipeFields, 2, false}); }

HRESULT TRNWipe::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                        CellHandle start, CellHandle end, CellHandle out) {
  const BandSlope slope(StoredAngle(StoredDouble(params_[0])), height, kRunDegree, kRunDegree);
  const int32_t fade = StoredInt(params_[1]);
  const double f = fade * 0.01;
  // At t = 0 edge mixing stays off, or pixels just below the edge would already show some of the
  // end frame.
  const bool antialiased = fade == 0 && t != 0;
  FrameBuffers frames(width, height);
  const HRESULT read = frames.Read(host, start, end);
  if (FAILED(read)) return read;
  const int64_t count = frames.pixelCount();
  const double W = width;
  const double H = height;
  const double s = slope.s;
  const double cc = slope.cc;
  const bool flat = slope.angle == 0;
  const double B = flat ? H * f : (W - s) * f;
  // Flat example: H = 100, f = 0.2 and t = 0.5 give B = 20 and o = -40, so rows 0 to 39 show the
  // start frame, 40 to 59 fade and the rest show the end frame.
  double o = flat ? B - (1 - t) * (f + 1) * H : (s - W) * (1 - t) * (f + 1) + B - (slope.angle > 90 ? s : 0);
  for (int32_t row = 0; row < height; ++row) {
    double v = o;
    for (int32_t column = 0; column < width; ++column) {
      const int64_t at = VisitIndex(int64_t{row} * width + column, count, slope.flip) * 4;
      const uint8_t* p = frames.start() + at;
      uint8_t* q = frames.end() + at;
      if (!flat) v += 1;
      if (v >= 0 && v < B) {
        // B is above 0 here because v lies in [0, B), so a fade of 0 cannot cause a division by
        // zero.
        CoverageBlend(p, q, Weight(v / B));
      } else if (!flat && antialiased && v > -cc && v < 0) {
        // Softens a hard edge over cc: with cc = 2, v = -0.5 gives a share of 0.75 and a weight of
        // 191.
        CoverageBlend(p, q, Weight((v + cc) / cc));
      } else if (flat ? v < 0 : v <= 0) {
        std::copy_n(p, 4, q);
      }
    }
    o += flat ? 1 : slope.c;
  }
  return frames.Write(host, out, frames.end());
}
