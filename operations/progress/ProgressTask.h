// The progress and cancel state of one job. Worker threads report into it,
// the UI thread reads it; a change is announced to the main frame by a
// message at most once per throttle interval, and the message carries only
// an id, so the reader always takes the latest values from the task.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

// Posted to the main frame window.
constexpr UINT MsgFileProgress = 2102;
constexpr UINT MsgOwnerProgress = 2103;
constexpr UINT MsgFileOpDone = 2104;

using ProgressClock = uint32_t (*)();

// Where progress messages go and what time it is: the main frame's window
// and timeGetTime unless a test puts in its own.
void SetProgressWindow(HWND window);
HWND ProgressWindow();
void SetProgressClock(ProgressClock clock);
uint32_t ProgressNow();

class ProgressTask : public RefObject {
 public:
  static constexpr uint32_t kModeFile = 0;
  static constexpr uint32_t kModeOwner = 1;
  static constexpr uint32_t kThrottleMs = 250;
  static constexpr uint32_t kNoTarget = 0xFFFFFFFF;

  explicit ProgressTask(uint32_t mode);

  // The fraction done of the current step; NaN and values outside 0 to 1 are clamped.
  void SetProgress(float fraction);
  void PostProgress();
  void AddSteps(uint32_t n);
  void NextStep();
  // -1 the last step, -3 the next, -2 keeps it, else the index.
  void SetStep(int32_t step);

  void SetName(const String& name);
  String GetName();
  void Cancel();
  bool IsCanceled();
  void SetFrozen(bool frozen);
  bool IsFrozen();
  uint32_t GetKind();
  void SetKind(uint32_t kind);
  uint32_t GetStepCount();
  void SetStepCount(uint32_t steps);
  float GetFraction();
  uint32_t GetChannelTarget();
  void SetChannelTarget(uint32_t channel);
  void SetOwnerTarget(uint32_t owner);
  uint32_t GetReportingThread();
  void SetReportingThread(uint32_t thread);

 private:
  uint32_t m_channelTarget = kNoTarget;
  uint32_t m_ownerTarget = kNoTarget;
  uint32_t m_kind = 0;
  float m_fraction = 0.0f;
  String m_name;
  uint32_t m_reportingThread = 0;
  uint32_t m_stepCount = 1;
  uint32_t m_stepIndex = 0;
  uint32_t m_lastPostedStep = kNoTarget;
  uint32_t m_frozen = 0;
  uint32_t m_cancelled = 0;
  uint32_t m_mode;
  // Read before the lock, so a report inside the interval costs no lock.
  std::atomic<uint32_t> m_lastPostTime;
};
