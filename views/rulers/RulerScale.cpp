/*
 * Chooses the distance between ruler labels and the ticks between them, and limits a pan drag. A
 * ruler calls PickStep, then Schedule with the result, and reads Ticks up to the returned count;
 * entries beyond it may be left from an earlier step.
 */
#include "views/rulers/RulerScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Must stay in rising order, since PickStep takes the first match.
constexpr int32_t kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};

}  // namespace

void RulerScale::FormatLabel(double value, String& label) const { label.Format("%d", std::abs(ToInt(value))); }

int32_t RulerScale::PickStep(double value) const {
  for (int32_t step : kSteps) {
    if (!(step < value)) return step;
  }
  return kSteps[std::size(kSteps) - 1];
}

int32_t RulerScale::Schedule(int32_t step) {
  // Strips trailing zeros to find the tick pattern: 20 and 200 both give 2. Step 20 then has ticks
  // at 0, 5, 10 and 15.
  int32_t leading = step;
  while (leading >= 10 && leading % 10 == 0) leading /= 10;
  int32_t count = 0;
  auto add = [&](uint32_t height, int32_t offset) { m_ticks[count++] = RulerTick{height, offset}; };
  if (step == 1) {
    add(kFull, 0);
  } else if (step == 2) {
    add(kFull, 0);
    add(kHalf, step / 2);
  } else if (leading == 5) {
    add(kFull, 0);
    for (int32_t k = 1; k < 5; ++k) add(kHalf, k * step / 5);
  } else if (leading == 2) {
    add(kFull, 0);
    add(kQuarter, step / 4);
    add(kHalf, 2 * step / 4);
    add(kQuarter, 3 * step / 4);
  } else if (leading == 1 && step >= 10) {
    add(kFull, 0);
    // Ten ticks fill m_ticks exactly, and add checks no bounds.
    for (int32_t k = 1; k < 10; ++k) add(kHalf, k * step / 10);
  }
  return count;
}

int32_t PanOrigin(int32_t startOrigin, int32_t delta, int32_t clientLength, int32_t zoomedLength) {
  if (startOrigin > 0) return startOrigin;
  int64_t lowest = std::min<int64_t>(int64_t{clientLength} - zoomedLength, 0);
  int64_t origin = std::clamp<int64_t>(int64_t{startOrigin} + delta, lowest, 0);
  return static_cast<int32_t>(origin);
}
