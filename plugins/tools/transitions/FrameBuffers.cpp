/*
 * Reads both frames whole, writes one back, mixes single pixels by coverage and reduces stored
 * angles.
 */
#include "plugins/tools/transitions/FrameBuffers.h"

#include <cmath>

HRESULT FrameBuffers::Read(ITransitionHost* host, CellHandle start, CellHandle end) {
  if (width_ <= 0 || height_ <= 0) return E_FAIL;
  if (!start_ || !end_) return E_OUTOFMEMORY;
  const HRESULT first = host->ReadBlock(start, 0, 0, width_, height_, start_.get());
  if (FAILED(first)) return first;
  return host->ReadBlock(end, 0, 0, width_, height_, end_.get());
}

HRESULT FrameBuffers::Write(ITransitionHost* host, CellHandle out, const uint8_t* pixels) const {
  constexpr uint32_t kReplace = 1000;
  return host->WriteBlock(out, 0, 0, width_, height_, pixels, kReplace);
}

// With both pixels opaque, w equals k: p 100, q 200 and k 51 give 100 + 100 * 51 / 255 = 120. The
// branches for alpha 0 keep a transparent pixel's colour out of the result.
void CoverageBlend(const uint8_t* p, uint8_t* q, uint8_t k) {
  if (q[3] == 0) {
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
    q[3] = static_cast<uint8_t>((255 - k) * p[3] / 255);
    return;
  }
  const int a = k * q[3];
  if (p[3] == 0) {
    q[3] = static_cast<uint8_t>(a / 255);
    return;
  }
  const int g = a / 255;
  const auto m = static_cast<uint8_t>(p[3] + g - p[3] * g / 255);
  if (m == 0) {
    q[3] = 0;
    return;
  }
  const auto w = static_cast<uint8_t>(a / m);
  for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(p[c] + (q[c] - p[c]) * w / 255);
  q[3] = m;
}

double StoredAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  // fmod keeps the sign, so a negative remainder needs a turn added: -90 becomes 270, while 450
  // becomes 90.
  const double reduced = std::fmod(degrees, 360.0);
  return reduced < 0 ? reduced + 360.0 : reduced;
}
