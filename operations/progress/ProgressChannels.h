// Queues of progress tasks; the first task of a channel is its current one.
// A run of a channel lasts from the push into the empty channel until it is
// empty again, which fixes the run's elapsed time and task count for the
// time report. Each channel's list has its own lock, never held while a
// task's lock is taken.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "operations/progress/ProgressTask.h"

class ProgressChannels {
 public:
  static constexpr uint32_t kStatusDone = 0;
  static constexpr uint32_t kStatusError = 1;
  static constexpr uint32_t kStatusCancelled = 2;
  static constexpr uint32_t kStatusCancelAll = 3;

  explicit ProgressChannels(uint32_t count);

  void PushTask(uint32_t n, ProgressTask* task);
  // Status 0 to 2 removes the task from its channel, 3 cancels and removes them all.
  void PopTask(ProgressTask* task, uint32_t status);
  RefPtr<ProgressTask> GetCurrentTask(uint32_t n);
  // Plain: the caption alone.
  String GetStatusText(uint32_t n, bool plain);
  // -1 when empty.
  int32_t GetPercent(uint32_t n);

  uint32_t TaskCount(uint32_t n);
  uint32_t ActiveTaskCount(uint32_t n);
  // The tasks of the channel after the current one, not cancelled, by kind.
  uint32_t WaitingTaskCount(uint32_t n, uint32_t kind);
  // Every task of the channel, in order.
  std::vector<RefPtr<ProgressTask>> Tasks(uint32_t n);
  uint32_t Elapsed(uint32_t n);
  uint32_t TasksCounted(uint32_t n);
  void SetCaptions(uint32_t n, const String& single, const String& multiple);

 private:
  struct Channel {
    std::mutex lock;
    std::vector<RefPtr<ProgressTask>> tasks;
    uint32_t counted = 0;
    uint32_t lastRun = 0;
    uint32_t elapsed = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    String single;
    String multiple;
  };

  std::vector<Channel> m_channels;
};
