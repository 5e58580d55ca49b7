
/*
 * Offers the multimedia timer calls on top of the one TimerThread, which keeps the timers and runs
 * their callbacks. The functions here check arguments and translate results; the period calls only
 * check the range and change nothing.
 */
#include "platform/kernel.h"
#include "platform/timers.h"
#include "timers/TimerThread.h"

namespace {
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
constexpr UINT kKnownFlags = TIME_PERIODIC | TIME_KILL_SYNCHRONOUS;
}  // namespace

DWORD timeGetTime() { return GetTickCount(); }

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  // TIME_KILL_SYNCHRONOUS is accepted but not passed on, because Kill waits for a running callback
  // anyway. The answer 0 means no timer was set.
  if (callback == nullptr || (flags & ~kKnownFlags) != 0 || delay < kPeriodMin || delay > kPeriodMax) return 0;
  return platform::TimerThread::Instance().Add(std::chrono::milliseconds(delay), (flags & TIME_PERIODIC) != 0,
                                               callback, user);
}

MMRESULT timeKillEvent(UINT timerId) {
  return platform::TimerThread::Instance().Kill(timerId) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}

MMRESULT timeBeginPeriod(UINT period) {
  return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (caps == nullptr || size != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return MMSYSERR_NOERROR;
}
