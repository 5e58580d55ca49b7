/*
 * Reads timeGetTime and posts MsgStatusTextDue through the main frame, reporting failure when
 * there is no frame.
 */
#include "views/status/FrameStatusClock.h"

#include "framework/core/mdi/MDIFrame.h"
#include "platform/timers.h"

uint32_t FrameStatusClock::Now() { return timeGetTime(); }

bool FrameStatusClock::PostDue(uint32_t delay) {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame && frame->PostDelayed(delay, frame->GetHandle(), MsgStatusTextDue, 0, 0) == 0;
}
