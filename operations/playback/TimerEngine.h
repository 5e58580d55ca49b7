// The one playback clock: every playing view has a client whose window gets a
// tick when its next frame is due. At most one one-shot timer is armed, for
// the earliest due client; its callback only posts MsgTimerDue to the main
// frame, whose thread services the engine. Everything else runs on that thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/base/TimeSpan.h"
#include "imaging/base/Status.h"
#include "imaging/document/FrameClock.h"
#include "operations/playback/PlaybackTimer.h"
#include "operations/playback/PlayedView.h"

// One playing view.
class TimerClient {
 public:
  TimerClient(HWND window, const ImageViewRef& view, uint16_t replyCode, uint16_t sequence);
  virtual ~TimerClient() = default;

  HWND window;
  FrameClock clock;
  ImageViewRef view;
  uint16_t replyCode;
  TimeSpan due;
  uint32_t active = 0;
  uint16_t sequence;
};

class TimerEngine {
 public:
  static constexpr uint32_t kNoReplyCode = 0xFFFF;

  // mainWindow gets MsgTimerDue.
  explicit TimerEngine(HWND mainWindow, PlaybackTimer& timer = PlaybackTimer::Platform());
  virtual ~TimerEngine();
  TimerEngine(const TimerEngine&) = delete;
  TimerEngine& operator=(const TimerEngine&) = delete;

  // Raises the timer resolution to the device's finest; 0x40002 when it cannot.
  Status Start();
  Status Stop();

  // Plays the view from the frame, ending a playback it already had.
  Status AddClient(uint16_t replyCode, const ImageViewRef& view, HWND window, uint32_t startFrame);
  // 0x30002 when the view had no client.
  Status RemoveClient(PlayedView* view);
  Status RemoveDocDataClients(DocData* content);
  // A client of the view that plays the view's current content.
  uint32_t FindClient(PlayedView* view, uint16_t* sequence = nullptr);
  uint32_t GetReplyCode(PlayedView* view);
  // The clients of the old content go on with the new one; 0x40002 when none played it.
  Status ReplaceDocData(DocData* newContent, DocData* oldContent);

  void OnTimerDue() { Service(); }
  void Suspend();
  void Service();
  // The smallest delay until an active client is due, never negative;
  // FrameClock::kNever when none is active.
  TimeSpan NextDueTime(TimeSpan now) const;

  UINT ArmedTimer() const { return m_timerId; }
  int32_t SuspendCount() const { return m_suspend.load(); }
  size_t ClientCount() const { return m_clients.size(); }

  static void CALLBACK TimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

 private:
  TimerClient* MatchingClient(PlayedView* view);
  // Takes the matching clients out of the list, then tells their windows.
  template <typename Match>
  Status RemoveWhere(Match match);

  HWND m_mainWindow;
  PlaybackTimer& m_timer;
  std::vector<std::unique_ptr<TimerClient>> m_clients;
  UINT m_period = 1;
  // Longest delay the device takes; 0 before Start.
  UINT m_maxPeriod = 0;
  UINT m_timerId = 0;
  // Changed by the timer thread as well.
  std::atomic<int32_t> m_suspend{0};
};
