/*
 * Turns transport commands, seeks and timer ticks into ShowFrame calls on the owner and
 * registrations with the timer engine. Being registered is the playing state: IsPlaying asks the
 * engine, so AddClient starts or restarts playback and RemoveClient ends it. The view holds the
 * rest of the shared state: its current frame, its loop setting and the play start frame, to which
 * a stop or the end of playback returns. Ticks come in through HandleMessage, and OnTick then
 * shows a frame, jumps, loops or ends.
 */
#include "operations/playback/TransportController.h"

#include <algorithm>

#include "imaging/document/FrameClock.h"
#include "operations/playback/PlaybackMessages.h"

namespace {

// Missing content counts as 0 frames, so the test cur + 1 < count fails for the next and last
// commands.
uint32_t FrameCount(PlayedView& view) {
  RefPtr<DocData> content = view.Content();
  return content ? static_cast<uint32_t>(content->FrameCount()) : 0;
}

}  // namespace

void TransportController::OnCommand(uint32_t command, uint32_t keep) {
  ImageViewRef view = GetView();
  if (!view) return;
  const uint32_t cur = view->CurrentFrame();
  const uint32_t count = FrameCount(*view);
  switch (command) {
    case kCmdFirstFrame:
      if (cur != 0) ShowAndSeek(0, kNotifyFirst);
      break;
    case kCmdPreviousFrame:
      if (cur > 0) ShowAndSeek(cur - 1, kNotifyPrevious);
      break;
    case kCmdNextFrame:
      if (cur + 1 < count) ShowAndSeek(cur + 1, kNotifyNext);
      break;
    case kCmdLastFrame:
      // The test also keeps count - 1 from wrapping around when count is 0.
      if (cur + 1 < count) ShowAndSeek(count - 1, kNotifyLast);
      break;
    case kCmdStop: {
      // The target must be read before RemoveClient, because IsPlaying is false afterwards.
      // Playback started at frame 5 and stopped at 9 shows 5 again, unless keep leaves the display
      // as it is.
      const uint32_t target = IsPlaying() ? view->PlayStartFrame() : cur;
      m_engine.RemoveClient(view.Get());
      if (!keep) ShowFrame(target, kNotifyStop, 1, 0);
      break;
    }
    case kCmdPlay:
      Play(view, cur, keep);
      break;
    case kCmdPlaySelection:
      PlaySelection(view, cur, keep);
      break;
    default:
      break;
  }
}

void TransportController::ShowAndSeek(uint32_t frame, uint32_t notify) {
  ShowFrame(frame, notify, 1, 0);
  Seek(frame);
}

// Without keep, a second play starts over from the stored start frame; in the other cases the
// current frame becomes the start. With start 5 and current 9 that gives 5 or 9.
void TransportController::Play(const ImageViewRef& view, uint32_t cur, uint32_t keep) {
  uint32_t start = cur;
  if (IsPlaying() && !keep) {
    start = view->PlayStartFrame();
  } else {
    view->SetPlayStartFrame(cur);
  }
  m_engine.AddClient(kReplyAll, view, GetWindow(), start);
  ShowFrame(start, kNotifyPlay, 1, 0);
}

void TransportController::PlaySelection(const ImageViewRef& view, uint32_t cur, uint32_t keep) {
  uint32_t first = 0;
  // With keep the search and the registration both begin at the current frame, even one outside
  // the selection; OnTick then moves on to a selected frame.
  const bool found = NextToPlay(keep ? cur : 0, true, &first) == kStatusOk;
  // Nothing to play and no frame to keep playing from: stay stopped.
  if (!found && !keep) return;
  // A running playback keeps its start frame, so a later stop still returns to where it began.
  if (!IsPlaying()) view->SetPlayStartFrame(cur);
  m_engine.AddClient(kReplySelection, view, GetWindow(), keep ? cur : first);
  if (!keep) ShowFrame(first, kNotifyPlaySelection, 1, 0);
}

// The search can return the given frame itself, which OnTick relies on to tell showing in place
// from jumping.
Status TransportController::NextToPlay(uint32_t frame, bool wrap, uint32_t* found) {
  if (playMode == 0) {
    FrameSelectionSource* reel = GetFrameSelection();
    return reel ? reel->NextSelectedFrame(frame, wrap, found) : kStatusFailed;
  }
  return framesToPlay.NearestFrame(frame, wrap, found, false);
}

bool TransportController::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The whole range is consumed with a zero result, though the tick alone causes an action.
  if (message < MsgTransportFirst || message > MsgTransportLast) return false;
  *result = 0;
  if (message == MsgTransportTick) OnTick(static_cast<uint32_t>(wParam), lParam);
  return true;
}

void TransportController::OnTick(uint32_t frame, LPARAM lParam) {
  ImageViewRef view = GetView();
  if (!view) return;
  // The reply code and sequence ride in the low 32 bits only.
  const uint32_t packed = static_cast<uint32_t>(static_cast<uintptr_t>(lParam));
  uint16_t sequence = 0;
  // The high half is the sequence, the low half the reply code: 0x00050002 is sequence 5, reply 2.
  // A tick whose sequence differs from the current registration's is left over and dropped.
  if (!m_engine.FindClient(view.Get(), &sequence) || sequence != static_cast<uint16_t>(packed >> 16)) return;
  const uint32_t reply = packed & 0xFFFF;
  if (!(reply & kReplySelection)) {
    // With 10 frames a tick for 10 is past the end: it either registers again from 0 or ends
    // playback at the start frame.
    if (frame < FrameCount(*view)) {
      ShowFrame(frame, kNotifyPlayNext, 1, GetGoToFlags());
    } else if (view->Loop()) {
      ShowFrame(0, kNotifyPlayLoop, 1, 0);
      m_engine.AddClient(kReplyAll, view, GetWindow(), 0);
    } else {
      m_engine.RemoveClient(view.Get());
      ShowFrame(view->PlayStartFrame(), kNotifyPlayEnd, 1, 0);
    }
    return;
  }
  // With frames 2, 3 and 7 selected, a tick for 3 finds 3 and is shown in place; a tick for 4
  // finds 7, so the client is registered again at 7.
  uint32_t next = 0;
  if (NextToPlay(frame, view->Loop() != 0, &next) != kStatusOk) {
    m_engine.RemoveClient(view.Get());
    ShowFrame(view->PlayStartFrame(), kNotifySelectionEnd, 1, 0);
  } else if (next != frame) {
    ShowFrame(next, kNotifySelectionJump, 1, 0);
    m_engine.AddClient(kReplySelection, view, GetWindow(), next);
  } else {
    ShowFrame(frame, kNotifySelectionNext, 1, 0);
  }
}

void TransportController::Seek(uint32_t frame) {
  ImageViewRef view = GetView();
  if (!view) return;
  // Both states are read before anything below changes the registration.
  const bool playing = IsPlaying();
  const bool selection = playing && IsPlayingSelection();
  // This comes before the play command, which without keep restarts from this stored frame.
  view->SetPlayStartFrame(frame);
  if (!playing) {
    ShowFrame(frame, kNotifySeek, 1, 0);
  } else if (selection) {
    // Registering directly keeps the sought frame; PlaySelection without keep would go back to the
    // first selected one.
    m_engine.AddClient(kReplySelection, view, GetWindow(), frame);
    ShowFrame(frame, kNotifySeek, 1, 0);
  } else {
    OnCommand(kCmdPlay, 0);
  }
}

void TransportController::GoToFrame(uint32_t frame, uint32_t redraw, uint32_t flags) {
  ImageViewRef view = GetView();
  if (!view) return;
  const uint32_t count = FrameCount(*view);
  if (count == 0) return;
  // Frames past the end are clamped: 25 of 10 frames becomes 9.
  frame = std::min(frame, count - 1);
  ShowFrame(frame, kNotifyGoTo, redraw, flags);
  Seek(frame);
}

void TransportController::GoToTime(TimeSpan time, uint32_t redraw, uint32_t flags) {
  ImageViewRef view = GetView();
  if (!view) return;
  RefPtr<DocData> content = view->Content();
  if (!content || content->FrameCount() == 0) return;
  const uint32_t frame = FrameClock::FrameAtTime(content.Get(), &time);
  ShowFrame(frame, kNotifyGoTo, redraw, flags);
  Seek(frame);
}

// With frames 4, 9 and 12 in the own list, index 1 shows 9. There is no Seek, so the start frame
// and a running playback stay untouched.
void TransportController::GoToPlayIndex(uint32_t index) {
  uint32_t frame = index;
  if (!OwnListEmpty()) {
    if (index >= framesToPlay.Frames().Items().size()) return;
    frame = framesToPlay.Frames().Items()[index];
  }
  ShowFrame(frame, kNotifyGoTo, 1, 0);
}

Status TransportController::FrameToPlayIndex(uint32_t frame, int32_t* index) const {
  if (OwnListEmpty()) {
    *index = static_cast<int32_t>(frame);
    return kStatusOk;
  }
  return framesToPlay.IndexOfFrame(frame, index);
}

void TransportController::SetLoop(uint32_t loop) {
  ImageViewRef view = GetView();
  if (view) view->SetLoop(loop);
}

uint32_t TransportController::GetLoop() {
  ImageViewRef view = GetView();
  return view ? view->Loop() : 0;
}

bool TransportController::IsPlaying() {
  ImageViewRef view = GetView();
  return view && m_engine.FindClient(view.Get());
}

bool TransportController::IsPlayingSelection() {
  ImageViewRef view = GetView();
  if (!view) return false;
  const uint32_t reply = m_engine.GetReplyCode(view.Get());
  // The no-client value is ruled out first, so its bits are not read as reply flags.
  return reply != TimerEngine::kNoReplyCode && (reply & kReplySelection);
}

// Unlike ShowAndSeek this leaves the engine alone; just the frame that playback returns to
// changes.
void TransportController::ShowStep(PlayedView& view, uint32_t frame, uint32_t notify) {
  view.SetPlayStartFrame(frame);
  ShowFrame(frame, notify, 1, 0);
}

void TransportController::FirstPlayFrame() {
  ImageViewRef view = GetView();
  if (!view || playMode != 1) return;
  ShowStep(*view, OwnListEmpty() ? 0 : framesToPlay.Frames().Items().front(), kNotifyFirstToPlay);
}

void TransportController::LastPlayFrame() {
  ImageViewRef view = GetView();
  if (!view || playMode != 1) return;
  const uint32_t count = FrameCount(*view);
  // An empty list falls back to count - 1, which would wrap around without content.
  if (OwnListEmpty() && count == 0) return;
  ShowStep(*view, OwnListEmpty() ? count - 1 : framesToPlay.Frames().Items().back(), kNotifyLastToPlay);
}

void TransportController::NextPlayFrame() {
  ImageViewRef view = GetView();
  if (!view) return;
  const uint32_t after = view->CurrentFrame() + 1;
  uint32_t next = after;
  Status found = kStatusFailed;
  if (playMode == 0) {
    FrameSelectionSource* reel = GetFrameSelection();
    if (reel) found = reel->NextSelectedFrame(after, false, &next);
  } else if (OwnListEmpty()) {
    found = after < FrameCount(*view) ? kStatusOk : kStatusFailed;
  } else {
    found = framesToPlay.NearestFrame(after, false, &next, false);
  }
  if (found == kStatusOk) ShowStep(*view, next, kNotifyStepToPlay);
}

void TransportController::PreviousPlayFrame() {
  ImageViewRef view = GetView();
  if (!view || playMode != 1) return;
  const uint32_t cur = view->CurrentFrame();
  // Frame 0 has no predecessor, and cur - 1 would wrap around.
  if (cur == 0) return;
  uint32_t previous = cur - 1;
  // The last argument makes the search run backwards: with 2, 5 and 9 listed and frame 7 current,
  // it starts at 6 and finds 5.
  if (!OwnListEmpty() && framesToPlay.NearestFrame(cur - 1, false, &previous, true) != kStatusOk) return;
  ShowStep(*view, previous, kNotifyStepToPlay);
}
