// A playback timer the engine arms without it ever firing, so tests drive
// the ticks themselves.
#pragma once

#include "operations/playback/PlaybackTimer.h"

class SilentTimer : public PlaybackTimer {
 public:
  MMRESULT GetDevCaps(TIMECAPS& caps) override {
    caps = {1, 1000};
    return MMSYSERR_NOERROR;
  }
  MMRESULT BeginPeriod(UINT) override { return TIMERR_NOERROR; }
  MMRESULT EndPeriod(UINT) override { return TIMERR_NOERROR; }
  UINT SetOneShot(UINT, LPTIMECALLBACK, DWORD_PTR) override { return 1; }
  void Kill(UINT) override {}
};
