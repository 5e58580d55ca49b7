// The messages of playback between the timer engine, the main frame and the
// playing windows.
#pragma once

#include "platform/types.h"

// The first and last message a transport consumes.
constexpr UINT MsgTransportFirst = 2117;
constexpr UINT MsgTransportLast = 2123;
// Sent to a client's window when its client is removed.
constexpr UINT MsgPlayStopped = 2118;
// Posted to a client's window: wParam the frame to show (the frame count once
// the last frame has run out), lParam MAKELONG(reply code, sequence number).
constexpr UINT MsgTransportTick = 2120;
// Posted by the timer callback to the main frame, which then services the engine.
constexpr UINT MsgTimerDue = 2382;
