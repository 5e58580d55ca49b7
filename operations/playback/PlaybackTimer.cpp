/*
 * Forwards the timer interface to the platform's multimedia timer functions through one shared
 * object without state.
 */
#include "operations/playback/PlaybackTimer.h"

namespace {

class PlatformTimer final : public PlaybackTimer {
 public:
  MMRESULT GetDevCaps(TIMECAPS& caps) override { return timeGetDevCaps(&caps, sizeof caps); }
  MMRESULT BeginPeriod(UINT period) override { return timeBeginPeriod(period); }
  MMRESULT EndPeriod(UINT period) override { return timeEndPeriod(period); }
  UINT SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) override {
    // Asks for a resolution of 1 ms; the callback runs outside the caller's message loop.
    return timeSetEvent(delay, 1, callback, user, TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
  }
  void Kill(UINT id) override { timeKillEvent(id); }
};

}  // namespace

PlaybackTimer& PlaybackTimer::Platform() {
  static PlatformTimer timer;
  return timer;
}
