/*
 * Runs tasks on an owner's single channel. BeginProgressTask queues one, ReportProgress updates
 * the channel's first task and answers whether to go on, and CancelProgressTask only marks that
 * task, so its work learns of the cancel from the status of its next report.
 */
#include "operations/progress/ProgressOwner.h"

#include <atomic>

#include "app/preferences/FrameSettings.h"

namespace {

constexpr uint32_t kFirstOwnerId = 256;
constexpr char kCancellingTask[] = "Canceling %s...";

std::atomic<uint32_t> g_nextOwnerId{kFirstOwnerId};

}  // namespace

ProgressOwner::ProgressOwner() : m_id(g_nextOwnerId++) {}

ProgressOwner::~ProgressOwner() = default;

// The -2 keeps the current step. The leading :: is needed because this member hides the free
// function.
Status ProgressOwner::ReportProgress(float fraction) { return ::ReportProgress(*this, fraction, -2); }

RefPtr<ProgressTask> BeginProgressTask(ProgressOwner& owner, const String& name, uint32_t steps, bool activate) {
  RefPtr<ProgressTask> task(new ProgressTask(ProgressTask::kModeOwner));
  task->SetName(name);
  task->SetKind(0);
  task->SetStepCount(steps);
  task->SetOwnerTarget(owner.Id());
  owner.Channels().PushTask(0, task.Get());
  owner.SetStatusText(name, true);
  owner.SetBusy(true);
  if (activate) {
    owner.SetActive(true);
  }
  return task;
}

Status ReportProgress(ProgressOwner& owner, float fraction, int32_t step) {
  RefPtr<ProgressTask> task = owner.Channels().GetCurrentTask(0);
  if (!task) {
    return kStatusOk;
  }
  if (task->IsCanceled()) {
    return kStatusCancelled;
  }
  // The step goes first, because SetProgress computes the overall fraction from it.
  task->SetStep(step);
  task->SetProgress(fraction);
  // Checked again, as a cancel may arrive during the report.
  return task->IsCanceled() ? kStatusCancelled : kStatusOk;
}

void CancelProgressTask(ProgressOwner& owner, bool quiet) {
  RefPtr<ProgressTask> task = owner.Channels().GetCurrentTask(0);
  if (!task) {
    return;
  }
  if (!quiet) {
    String text;
    text.Format(kCancellingTask, task->GetName());
    owner.ShowText(text, Preferences().Progress_Status_HoldTime_Tool);
  }
  task->Cancel();
  owner.SetActive(false);
}
