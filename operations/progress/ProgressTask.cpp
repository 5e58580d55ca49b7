/*
 * Keeps one task's overall progress and tells the progress window when it changes. A fraction
 * reported within a step becomes a share of the whole task, is thinned out by time, and leads to a
 * message that carries the channel or owner but not the value. The accessors take the task's lock,
 * so one thread can work while another cancels or reads.
 */
#include "operations/progress/ProgressTask.h"

#include <algorithm>
#include <cmath>

#include "platform/timers.h"
#include "platform/window.h"

namespace {

std::atomic<HWND> g_window{HWND()};
std::atomic<ProgressClock> g_clock{nullptr};

// NaN needs its own test: it compares false with both bounds, so std::clamp would return it
// unchanged.
float Clamp(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Holds a task's lock for one scope.
class TaskLock {
 public:
  explicit TaskLock(ProgressTask& task) : m_task(task) { m_task.Lock(); }
  ~TaskLock() { m_task.Unlock(); }
  TaskLock(const TaskLock&) = delete;
  TaskLock& operator=(const TaskLock&) = delete;

 private:
  ProgressTask& m_task;
};

}  // namespace

void SetProgressWindow(HWND window) { g_window = window; }

HWND ProgressWindow() { return g_window; }

void SetProgressClock(ProgressClock clock) { g_clock = clock; }

uint32_t ProgressNow() {
  // Copied once, so the null test and the call use the same pointer even if the clock is changed
  // in between.
  const ProgressClock clock = g_clock;
  return clock ? clock() : timeGetTime();
}

// Dating the last post one interval back lets the first report through at once.
ProgressTask::ProgressTask(uint32_t mode) : m_mode(mode), m_lastPostTime(ProgressNow() - kThrottleMs) {}

void ProgressTask::SetProgress(float fraction) {
  const uint32_t now = ProgressNow();
  // An unsigned difference stays right across the clock's wrap.
  if (now - m_lastPostTime.load() < kThrottleMs) {
    return;
  }
  TaskLock lock(*this);
  if (m_frozen) {
    return;
  }
  // With 4 steps, index 1 and fraction 0.5 this is 1.5 / 4 = 0.375. The outer clamp covers an
  // index beyond the count.
  const float overall = m_stepCount == 0 ? Clamp(fraction) : Clamp((m_stepIndex + Clamp(fraction)) / m_stepCount);
  if (overall == m_fraction && m_stepIndex == m_lastPostedStep) {
    return;
  }
  // Set only when something is posted, so a frozen or unchanged report does not hold back the next
  // one.
  m_lastPostTime = now;
  m_fraction = overall;
  m_lastPostedStep = m_stepIndex;
  PostProgress();
}

void ProgressTask::PostProgress() {
  const HWND window = ProgressWindow();
  if (m_mode == kModeFile) {
    PostMessageA(window, MsgFileProgress, m_channelTarget, 0);
  } else if (m_mode == kModeOwner) {
    PostMessageA(window, MsgOwnerProgress, m_ownerTarget, 0);
  }
}

void ProgressTask::AddSteps(uint32_t n) {
  TaskLock lock(*this);
  m_stepCount += n;
}

void ProgressTask::NextStep() {
  TaskLock lock(*this);
  // Stops at the last step: with 3 steps the index goes 0, 1, 2 and stays there.
  if (m_stepIndex + 1 < m_stepCount) {
    ++m_stepIndex;
  }
}

void ProgressTask::SetStep(int32_t step) {
  TaskLock lock(*this);
  // -1 selects the last step, -2 keeps the current one and -3 advances by one. NextStep locks the
  // task again, so the lock must be re-entrant.
  switch (step) {
    case -1:
      m_stepIndex = m_stepCount == 0 ? 0 : m_stepCount - 1;
      break;
    case -2:
      break;
    case -3:
      NextStep();
      break;
    default:
      m_stepIndex = static_cast<uint32_t>(step);
      break;
  }
}

void ProgressTask::SetName(const String& name) {
  TaskLock lock(*this);
  m_name = name;
}

String ProgressTask::GetName() {
  TaskLock lock(*this);
  return m_name;
}

// Only sets the flag; nothing is interrupted, and the work has to ask for it.
void ProgressTask::Cancel() {
  TaskLock lock(*this);
  m_cancelled = 1;
}

bool ProgressTask::IsCanceled() {
  TaskLock lock(*this);
  return m_cancelled != 0;
}

void ProgressTask::SetFrozen(bool frozen) {
  TaskLock lock(*this);
  m_frozen = frozen ? 1 : 0;
}

bool ProgressTask::IsFrozen() {
  TaskLock lock(*this);
  return m_frozen != 0;
}

uint32_t ProgressTask::GetKind() {
  TaskLock lock(*this);
  return m_kind;
}

void ProgressTask::SetKind(uint32_t kind) {
  TaskLock lock(*this);
  m_kind = kind;
}

uint32_t ProgressTask::GetStepCount() {
  TaskLock lock(*this);
  return m_stepCount;
}

void ProgressTask::SetStepCount(uint32_t steps) {
  TaskLock lock(*this);
  m_stepCount = steps;
}

float ProgressTask::GetFraction() {
  TaskLock lock(*this);
  return m_fraction;
}

uint32_t ProgressTask::GetChannelTarget() {
  TaskLock lock(*this);
  return m_channelTarget;
}

void ProgressTask::SetChannelTarget(uint32_t channel) {
  TaskLock lock(*this);
  m_channelTarget = channel;
}

void ProgressTask::SetOwnerTarget(uint32_t owner) {
  TaskLock lock(*this);
  m_ownerTarget = owner;
}

uint32_t ProgressTask::GetReportingThread() {
  TaskLock lock(*this);
  return m_reportingThread;
}

void ProgressTask::SetReportingThread(uint32_t thread) {
  TaskLock lock(*this);
  m_reportingThread = thread;
}
