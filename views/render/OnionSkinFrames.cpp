/*
 * Walks outwards-in through the distances from the current frame, taking the earlier and then the
 * later neighbour at each, and fades them by distance.
 */
#include "views/render/OnionSkinFrames.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t FadedOpacity(double opacity, int64_t distance, int64_t count) {
  // NaN would pass through clamp and give lround no valid result.
  const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
  // The caller keeps distance within 1 to count, so count is never zero here. Opacity 0.5 with
  // four frames gives 128 at distance 1 and 32 at distance 4.
  const double faded = clamped * static_cast<double>(count + 1 - distance) / static_cast<double>(count);
  return static_cast<uint8_t>(std::lround(255.0 * faded));
}

}  // namespace

std::vector<OnionSkinFrame> OnionSkinFrames(const OnionSkinRecord& record, int64_t frame, int64_t frameCount) {
  std::vector<OnionSkinFrame> frames;
  if (record.enabled == 0 || frame < 0 || frame >= frameCount) return frames;
  const int64_t before = std::min(record.framesBefore, kMaxOnionSkinFrames);
  const int64_t after = std::min(record.framesAfter, kMaxOnionSkinFrames);
  auto add = [&frames](int64_t at, uint8_t opacity) {
    if (opacity > 0) frames.push_back({at, opacity});
  };
  for (int64_t distance = std::max(before, after); distance >= 1; --distance) {
    if (distance <= before && frame - distance >= 0) {
      add(frame - distance, FadedOpacity(record.opacity, distance, before));
    }
    if (distance <= after && frame + distance < frameCount) {
      add(frame + distance, FadedOpacity(record.opacity, distance, after));
    }
  }
  return frames;
}
