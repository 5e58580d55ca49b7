// The multimedia timer the timer engine arms: the device's periods and one
// one-shot event at a time. The platform's is the default; tests drive their own.
#pragma once

#include "platform/timers.h"

class PlaybackTimer {
 public:
  virtual MMRESULT GetDevCaps(TIMECAPS& caps) = 0;
  virtual MMRESULT BeginPeriod(UINT period) = 0;
  virtual MMRESULT EndPeriod(UINT period) = 0;
  // The timer id, 0 when none could be armed.
  virtual UINT SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) = 0;
  virtual void Kill(UINT id) = 0;

  // The platform's multimedia timer.
  static PlaybackTimer& Platform();

 protected:
  ~PlaybackTimer() = default;
};
