/*
 * Turns the file queue and the owners' tasks into captions, bar positions and time reports.
 * AddFileTask queues a file task, progress goes to the current one, and EndFileTask removes it,
 * stores the new caption, state and report, and posts a message; OnFileOpDone shows what was
 * stored. Owners keep their own channels and are found by id. The lock is recursive because
 * FailFileTask calls EndFileTask while holding it; progress reports do not take it.
 */
#include "operations/progress/ProgressManager.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

constexpr char kRemainingQuestion[] =
    "There are %d files remaining in the open queue.\n\nContinue with these operations?";
constexpr char kCancellingFile[] = "Canceling %s...";
constexpr char kCancellingAll[] = "Canceling all remaining events...";
constexpr char kTimeReport[] = "Processing time (%s): %s%s";
constexpr char kCancelledAfter[] = "Canceled after ";
constexpr char kErrorAfter[] = "Error occurred after ";
constexpr uint32_t kQuestionBoxId = 11;
constexpr uint32_t kQuestionFlags = 0x4008;

}  // namespace

ProgressManager::ProgressManager(ProgressStatusBar& statusBar, QuestionBox& questions, HWND mainWindow)
    : m_statusBar(statusBar), m_questions(questions), m_mainWindow(mainWindow) {}

void ProgressManager::AddOwner(ProgressOwner* owner) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_owners.push_back(owner);
}

// The list holds plain pointers, so an owner has to be removed before it is destroyed.
Status ProgressManager::RemoveOwner(ProgressOwner* owner) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  auto found = std::find(m_owners.begin(), m_owners.end(), owner);
  if (found == m_owners.end()) {
    return kStatusInvalidArgument;
  }
  m_owners.erase(found);
  return kStatusOk;
}

// Expects the caller to hold m_lock, since the list could otherwise change during the search.
// Returns null for an id that is not listed.
ProgressOwner* ProgressManager::FindOwner(uint32_t id) {
  for (ProgressOwner* owner : m_owners) {
    if (owner->Id() == id) {
      return owner;
    }
  }
  return nullptr;
}

void ProgressManager::SetFileCaptions() {
  const bool opening = (m_activeKinds & kKindOpen) != 0;
  const bool saving = (m_activeKinds & kKindSave) != 0;
  // Kinds are bits. With both set, 3 & ~1 leaves 2 and the mixed caption is used; with open alone,
  // 1 & ~1 leaves 0.
  const bool others = (m_activeKinds & ~(opening ? kKindOpen : kKindSave)) != 0;
  if (!opening && !saving) {
    m_channels.SetCaptions(kFileChannel, "Inactive", "Inactive");
  } else if (others) {
    m_channels.SetCaptions(kFileChannel, "File Operation", "Multiple File Operation");
  } else if (opening) {
    m_channels.SetCaptions(kFileChannel, "Opening", "Opening Files");
  } else {
    m_channels.SetCaptions(kFileChannel, "Saving", "Saving Files");
  }
}

void ProgressManager::RefreshCurrentTasks() {
  m_currentFileTask = m_channels.GetCurrentTask(kFileChannel);
  m_currentToolTask = m_channels.GetCurrentTask(kToolChannel);
}

void ProgressManager::ShowFileState() {
  m_statusBar.SetPaneMode(m_activityState);
  m_statusBar.SetBarText(ProgressStatusBar::kFileBar, m_fileCaption);
}

RefPtr<ProgressTask> ProgressManager::AddFileTask(uint32_t kind, const String& name, uint32_t steps) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_activeKinds |= kind;
  SetFileCaptions();
  RefPtr<ProgressTask> task(new ProgressTask(ProgressTask::kModeFile));
  task->SetName(name);
  task->SetKind(kind);
  task->SetStepCount(steps);
  task->SetReportingThread(m_fileThread);
  m_channels.PushTask(kFileChannel, task.Get());
  m_fileCaption = m_channels.GetStatusText(kFileChannel, false);
  m_statusBar.SetBarText(ProgressStatusBar::kFileBar, m_fileCaption);
  RefreshCurrentTasks();
  // A new task enlarges the run: one task at 0.5 shows 50, and once a second is queued the bar
  // drops to 25.
  UpdateChannelBar(kFileChannel);
  m_activityState = GetActivityState();
  m_statusBar.SetPaneMode(m_activityState);
  return task;
}

Status ProgressManager::ReportFileProgress(uint32_t n, float fraction) {
  RefPtr<ProgressTask> task = m_channels.GetCurrentTask(n);
  if (!task || task->GetReportingThread() != GetCurrentThreadId()) {
    // Another thread gets no error: its work goes on and the current task's progress is left
    // alone.
    return kStatusOk;
  }
  if (task->IsCanceled()) {
    return kStatusCancelled;
  }
  task->SetProgress(fraction);
  return kStatusOk;
}

Status ProgressManager::SetStep(uint32_t step) {
  RefPtr<ProgressTask> task = m_channels.GetCurrentTask(kFileChannel);
  if (!task || task->GetReportingThread() != GetCurrentThreadId()) {
    return kStatusOk;
  }
  if (task->IsCanceled()) {
    return kStatusCancelled;
  }
  task->SetStep(static_cast<int32_t>(step));
  // Moves the bar to the start of the step: index 2 of 4 steps gives (2 + 0) / 4 = 0.5. The task's
  // throttle may drop this report.
  task->SetProgress(0.0f);
  return kStatusOk;
}

void ProgressManager::FinishFileTask() { FailFileTask(ProgressChannels::kStatusDone); }

void ProgressManager::FailFileTask(uint32_t status) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  RefPtr<ProgressTask> task = m_channels.GetCurrentTask(kFileChannel);
  EndFileTask(task.Get(), status);
  if (m_channels.TaskCount(kFileChannel) == 0) {
    // Cleared only once the queue is empty, so a file added to a running queue is captioned with
    // the earlier kinds in mind.
    m_activeKinds = 0;
  }
}

void ProgressManager::EndFileTask(ProgressTask* task, uint32_t status) {
  if (!task) {
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const uint32_t n = task->GetChannelTarget();
  // Taken before the pop, while the channel still describes this run. A run of several tasks is
  // reported by its caption alone, such as Opening Files; a run of one also carries the file's
  // name.
  const String text = m_channels.GetStatusText(n, m_channels.TasksCounted(n) > 1);
  m_channels.PopTask(task, status);
  RefreshCurrentTasks();
  m_fileCaption = m_channels.GetStatusText(n, false);
  m_activityState = GetActivityState();
  if (m_activityState == 1) {
    m_report = ComposeTimeReport(status, m_channels.Elapsed(n), text);
  }
  // The status bar is not touched here. The stored caption, state and report wait for
  // OnFileOpDone, which takes the same lock to read them.
  PostMessageA(ProgressWindow(), MsgFileOpDone, status, n);
}

void ProgressManager::UpdateChannelBar(uint32_t n) {
  const int32_t percent = m_channels.GetPercent(n);
  if (percent != -1) {
    m_statusBar.SetBarPos(n == kFileChannel ? ProgressStatusBar::kFileBar : ProgressStatusBar::kToolBar, percent);
  }
}

void ProgressManager::OnFileOpDone(uint32_t n) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_statusBar.SetBarText(n == kFileChannel ? ProgressStatusBar::kFileBar : ProgressStatusBar::kToolBar,
                         n == kFileChannel ? m_fileCaption : m_toolCaption);
  m_statusBar.SetPaneMode(m_activityState);
  if (m_activityState == 1) {
    m_statusBar.ShowMessage(m_report, Preferences().Progress_Status_HoldTime_File);
  }
}

uint32_t ProgressManager::GetActivityState() {
  // File work adds 1 and tool work adds 2 to the idle value 1, so tools alone give 3 and both give
  // 4. Cancelled tasks do not count, even while still queued.
  return 1 + (m_channels.ActiveTaskCount(kFileChannel) > 0 ? 1 : 0) +
         (m_channels.ActiveTaskCount(kToolChannel) > 0 ? 2 : 0);
}

// Cancels the current file task at once, then asks about the rest. The first block copies the name
// and the counts into locals, so that the messages can be shown after the lock is released.
void ProgressManager::CancelFileOps() {
  String cancelledName;
  uint32_t remaining = 0;
  uint32_t waiting = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    RefPtr<ProgressTask> current = m_channels.GetCurrentTask(kFileChannel);
    if (!current) {
      m_fileCaption = m_channels.GetStatusText(kFileChannel, false);
      m_activityState = GetActivityState();
      ShowFileState();
      return;
    }
    current->Cancel();
    cancelledName = current->GetName();
    m_fileCaption = m_channels.GetStatusText(kFileChannel, false);
    if (m_channels.TaskCount(kFileChannel) < 2) {
      // The only file task has just been cancelled, so the tool channel alone decides between 3
      // and 1.
      m_activityState = m_channels.TaskCount(kToolChannel) > 0 ? 3 : 1;
    } else {
      m_activityState = GetActivityState();
    }
    ShowFileState();
    remaining = m_channels.WaitingTaskCount(kFileChannel, kKindOpen);
    waiting = remaining + m_channels.WaitingTaskCount(kFileChannel, kKindSave);
  }
  const uint32_t hold = Preferences().Progress_Status_HoldTime_File;
  if (waiting == 0) {
    String text;
    text.Format(kCancellingFile, cancelledName);
    m_statusBar.ShowMessage(text, hold);
    return;
  }
  // Asked with no lock held: the box runs a message loop, and the file thread
  // must still be able to report meanwhile.
  String question;
  question.Format(kRemainingQuestion, static_cast<int32_t>(remaining));
  const int answer = m_questions.Ask(m_mainWindow, question, kProgramTitle, MB_YESNO | MB_ICONQUESTION, kQuestionBoxId,
                                     kQuestionFlags);
  // Only an explicit No cancels the rest; Yes and any other result leave the queue running.
  if (answer != IDNO) {
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The list is read anew under the lock, because tasks may have ended or been added while the box
  // was open.
  for (auto& task : m_channels.Tasks(kFileChannel)) {
    task->Cancel();
  }
  m_fileCaption = m_channels.GetStatusText(kFileChannel, false);
  m_activityState = GetActivityState();
  ShowFileState();
  m_statusBar.ShowMessage(kCancellingAll, hold);
}

void ProgressManager::CancelToolOps() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_toolCaption = m_channels.GetStatusText(kToolChannel, false);
  m_activityState = GetActivityState();
  m_statusBar.SetBarText(ProgressStatusBar::kToolBar, m_toolCaption);
  m_statusBar.SetPaneMode(m_activityState);
}

void ProgressManager::EndOwnerTask(ProgressOwner& owner, uint32_t status) {
  ProgressChannels& channels = owner.Channels();
  // The text must be read before the pop, while the task is still current, and the elapsed time
  // after it, since the pop that empties the channel sets that time.
  const String text = channels.GetStatusText(0, false);
  RefPtr<ProgressTask> task = channels.GetCurrentTask(0);
  if (task) {
    channels.PopTask(task.Get(), status);
  }
  String ownerName;
  owner.GetName(ownerName);
  String name = text;
  name += " - ";
  name += ownerName;
  owner.SetStatus(ComposeTimeReport(status, channels.Elapsed(0), name), Preferences().Progress_Status_HoldTime_Tool);
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Looked up by id, so an owner already taken off the list gets no busy, status or active change.
  if (ProgressOwner* listed = FindOwner(owner.Id())) {
    listed->SetBusy(false);
    listed->ShowStatus(status);
    listed->SetActive(false);
  }
}

void ProgressManager::OnOwnerProgress(uint32_t ownerId) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The owner may have been removed since the message was posted; the id then finds nothing and is
  // ignored.
  if (ProgressOwner* owner = FindOwner(ownerId)) {
    const int32_t percent = owner->Channels().GetPercent(0);
    if (percent != -1) {
      owner->SetProgress(static_cast<float>(percent));
    }
  }
}

void ProgressManager::SetOwnerProgressEnabled(ProgressOwner& owner, bool enabled) {
  if (RefPtr<ProgressTask> task = owner.Channels().GetCurrentTask(0)) {
    // A frozen task drops its progress reports but can still be cancelled.
    task->SetFrozen(!enabled);
  }
}

bool ProgressManager::IsOwnerProgressOn(ProgressOwner& owner) {
  RefPtr<ProgressTask> task = owner.Channels().GetCurrentTask(0);
  return !task || !task->IsFrozen();
}

// A run that ended with status 0 gets no prefix, so its report goes straight from the name to the
// time. Milliseconds become seconds before formatting: 2500 gives 2.5.
String ProgressManager::ComposeTimeReport(uint32_t status, uint32_t elapsedMs, const String& name) {
  const char* prefix = "";
  if (status == ProgressChannels::kStatusCancelled || status == ProgressChannels::kStatusCancelAll) {
    prefix = kCancelledAfter;
  } else if (status == ProgressChannels::kStatusError) {
    prefix = kErrorAfter;
  }
  String time;
  FormatNumber(time, elapsedMs / 1000.0, NF_ELAPSED | NF_INPUT_DECIMAL, 3);
  String report;
  report.Format(kTimeReport, name, prefix, time);
  return report;
}
