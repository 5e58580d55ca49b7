// Multimedia timers: a millisecond clock and one-shot or periodic callbacks
// run on the layer's timer thread.
#pragma once

#include "platform/types.h"

using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT TIMERR_NOCANDO = 97;

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

using LPTIMECALLBACK = void(CALLBACK*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                       DWORD_PTR reserved2);

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
static_assert(sizeof(TIMECAPS) == 8);
using LPTIMECAPS = TIMECAPS*;

// Milliseconds since the machine started, wrapping like GetTickCount.
DWORD timeGetTime();
// Answers the timer id, 0 on failure. The callback runs on the timer thread;
// once timeKillEvent has answered, it never runs again for that timer (as if
// TIME_KILL_SYNCHRONOUS were always given). A one-shot timer's id is spent
// once its callback has started.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT timerId);
// Resolution requests are accepted and change nothing: the timer thread
// always works to the millisecond.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);
