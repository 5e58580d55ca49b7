/*
 * Works out the dialogs' results from plain values, without touching a window or keeping state.
 */
#include "app/dialogs/commands/CommandValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

int64_t NewFrameDelay(const FrameDelayRecord& record, int64_t current) {
  switch (record.mode) {
    case 0:
      return record.toDelay;
    case 1:
      // Compares against the room left below the maximum, so the sum is not computed when it would
      // overflow.
      return record.increase > std::numeric_limits<int64_t>::max() - current ? std::numeric_limits<int64_t>::max()
                                                                             : current + record.increase;
    case 2:
      return std::max(current - record.decrease, kShortestFrameDelay);
    default: {
      const double scaled = std::trunc(static_cast<double>(current) * record.factor);
      // Written as a negated test so that a NaN product also ends at the shortest delay.
      if (!(scaled >= static_cast<double>(kShortestFrameDelay))) return kShortestFrameDelay;
      // 9.2e18 lies just below the int64_t maximum of about 9.22e18, which keeps the cast in
      // range.
      return scaled >= 9.2e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(scaled);
    }
  }
}

int32_t LargestGridOffset(int32_t spacing, int32_t imageSize) {
  // Spacing 10 in an image of 6 pixels gives 5; a size of 0 gives -1, returned as 0.
  const int32_t limit = std::min(spacing, imageSize) - 1;
  return limit < 0 ? 0 : limit;
}

// strchr also finds the terminating zero, so '\0' is ruled out first.
bool IsFrameNameCharacter(char c) { return c != '\0' && std::strchr(kFrameNameRefused, c) == nullptr; }

uint32_t GotoFrameIndex(const GotoRecord& record, uint32_t frameCount) {
  if (frameCount == 0) return 0;
  // With 5 frames, record frame 0 gives index 0 and 9 gives index 4.
  return std::clamp<uint32_t>(record.frame, 1, frameCount) - 1;
}
