// The neighbouring frames an animation window shows faintly beneath its
// current frame: which ones, in drawing order, and how faint.
#pragma once

#include <cstdint>
#include <vector>

#include "app/preferences/PreferenceRecords.h"

struct OnionSkinFrame {
  int64_t frame = 0;
  uint8_t opacity = 0;  // full opacity is 0xFF
};

// Whatever the record asks, at most this many frames on each side.
constexpr uint32_t kMaxOnionSkinFrames = 10;

// Farthest first, so that the nearest lie on top. The nearest on each side
// has the record's opacity (clamped into 0 to 1, NaN as 0), and each further
// one less, in even steps down to 1 / count of it. Frames past either end of
// the animation are left out; nothing while the record is switched off.
std::vector<OnionSkinFrame> OnionSkinFrames(const OnionSkinRecord& record, int64_t frame, int64_t frameCount);
