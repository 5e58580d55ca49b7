/*
 * Queues tasks and counts them, so that one caption and one percentage can describe a whole run,
 * finished tasks included. PushTask opens a run and PopTask closes it; the getters read the state
 * in between. Anything that takes a task's own lock, such as cancelling it or reading its name,
 * works on references taken out under the channel's lock, after that lock is released.
 */
#include "operations/progress/ProgressChannels.h"

#include <algorithm>

// The mutex in Channel cannot be moved, so the vector is sized once here and cannot grow later.
ProgressChannels::ProgressChannels(uint32_t count) : m_channels(count) {}

void ProgressChannels::PushTask(uint32_t n, ProgressTask* task) {
  task->SetChannelTarget(n);
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  if (channel.tasks.empty()) {
    channel.start = ProgressNow();
  }
  // A single pop does not lower this count, so within a run it is the finished plus the queued
  // tasks.
  ++channel.counted;
  channel.tasks.emplace_back(task);
}

void ProgressChannels::PopTask(ProgressTask* task, uint32_t status) {
  const uint32_t n = task->GetChannelTarget();
  if (n >= m_channels.size()) {
    return;
  }
  Channel& channel = m_channels[n];
  // Declared outside the locked block, so that a last reference dropped here destroys its task
  // after the channel is unlocked.
  std::vector<RefPtr<ProgressTask>> removed;
  {
    std::lock_guard<std::mutex> lock(channel.lock);
    if (status == kStatusCancelAll) {
      removed.swap(channel.tasks);
    } else {
      auto found = std::find_if(channel.tasks.begin(), channel.tasks.end(),
                                [task](const RefPtr<ProgressTask>& t) { return t.Get() == task; });
      if (found == channel.tasks.end()) {
        // A task that is no longer queued, for instance after a cancel-all, must not close the run
        // a second time.
        return;
      }
      removed.push_back(*found);
      channel.tasks.erase(found);
    }
    if (channel.tasks.empty()) {
      // The run ends with its last task. The count restarts at 0, while the elapsed time stays
      // readable until the next run ends.
      channel.end = ProgressNow();
      channel.elapsed = channel.end - channel.start;
      channel.lastRun = channel.counted;
      channel.counted = 0;
    }
  }
  if (status == kStatusCancelAll) {
    for (auto& t : removed) {
      t->Cancel();
    }
  }
}

RefPtr<ProgressTask> ProgressChannels::GetCurrentTask(uint32_t n) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  return channel.tasks.empty() ? RefPtr<ProgressTask>() : channel.tasks.front();
}

String ProgressChannels::GetStatusText(uint32_t n, bool plain) {
  RefPtr<ProgressTask> current;
  String caption;
  bool multiple = false;
  {
    Channel& channel = m_channels[n];
    std::lock_guard<std::mutex> lock(channel.lock);
    if (channel.tasks.empty()) {
      return String();
    }
    current = channel.tasks.front();
    // Judged by the run's total, so with two pushed and one finished the plural wording stays.
    multiple = channel.counted > 1;
    caption = multiple ? channel.multiple : channel.single;
  }
  if (plain) {
    return caption;
  }
  const String name = current->GetName();
  String text;
  if (caption.IsEmpty()) {
    text.Format(multiple ? "(%s)" : "%s", name);
  } else {
    text.Format(multiple ? "%s (%s)" : "%s %s", caption, name);
  }
  return text;
}

int32_t ProgressChannels::GetPercent(uint32_t n) {
  RefPtr<ProgressTask> current;
  uint32_t counted;
  uint32_t inChannel;
  {
    Channel& channel = m_channels[n];
    std::lock_guard<std::mutex> lock(channel.lock);
    if (channel.tasks.empty() || channel.counted == 0) {
      return -1;
    }
    current = channel.tasks.front();
    counted = channel.counted;
    inChannel = static_cast<uint32_t>(channel.tasks.size());
  }
  // With 4 counted, 2 still queued and the current one at 0.5, done is 2.5 and the result is 62.
  const double done = static_cast<double>(counted - inChannel) + current->GetFraction();
  return static_cast<int32_t>(done * 100.0 / counted);
}

uint32_t ProgressChannels::TaskCount(uint32_t n) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  return static_cast<uint32_t>(channel.tasks.size());
}

std::vector<RefPtr<ProgressTask>> ProgressChannels::Tasks(uint32_t n) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  return channel.tasks;
}

uint32_t ProgressChannels::ActiveTaskCount(uint32_t n) {
  uint32_t count = 0;
  for (auto& task : Tasks(n)) {
    count += task->IsCanceled() ? 0 : 1;
  }
  return count;
}

uint32_t ProgressChannels::WaitingTaskCount(uint32_t n, uint32_t kind) {
  const std::vector<RefPtr<ProgressTask>> tasks = Tasks(n);
  uint32_t count = 0;
  for (size_t i = 1; i < tasks.size(); ++i) {
    count += !tasks[i]->IsCanceled() && tasks[i]->GetKind() == kind ? 1 : 0;
  }
  return count;
}

uint32_t ProgressChannels::Elapsed(uint32_t n) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  return channel.elapsed;
}

uint32_t ProgressChannels::TasksCounted(uint32_t n) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  return channel.counted;
}

void ProgressChannels::SetCaptions(uint32_t n, const String& single, const String& multiple) {
  Channel& channel = m_channels[n];
  std::lock_guard<std::mutex> lock(channel.lock);
  channel.single = single;
  channel.multiple = multiple;
}
