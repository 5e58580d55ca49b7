// The scale of a ruler: image pixels as units, the 1-2-5 label steps and
// the ticks within one step.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

struct RulerTick {
  uint32_t height;  // 16.16 fixed point, 0x10000 full
  int32_t offset;   // units within the step
};

class RulerScale {
 public:
  static constexpr int32_t kMaxTicks = 10;
  static constexpr uint32_t kFull = 0x10000;
  static constexpr uint32_t kHalf = 0x8000;
  static constexpr uint32_t kQuarter = 0x4000;

  virtual ~RulerScale() = default;
  virtual int32_t ToInt(double value) const { return static_cast<int32_t>(value); }
  virtual void FormatLabel(double value, String& label) const;
  // The first step of the series not below the value, else the largest.
  virtual int32_t PickStep(double value) const;
  // Fills the tick table for the step and answers the tick count.
  virtual int32_t Schedule(int32_t step);
  const RulerTick* Ticks() const { return m_ticks; }

 private:
  RulerTick m_ticks[kMaxTicks] = {};
};

// The ruler's new origin while a pan drag moves the pointer by `delta`:
// between client - zoomed and 0, or unchanged when the image fits (a
// positive origin, the image centred).
int32_t PanOrigin(int32_t startOrigin, int32_t delta, int32_t clientLength, int32_t zoomedLength);
