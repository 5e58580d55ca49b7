// The main frame's keeper of all progress owners: the file-operation queue
// with its captions in the main status bar, the progress bars, the cancel
// requests of the bars and the "Processing time" report. UI thread, except
// ReportFileProgress, which the file thread calls. Lock order: the manager,
// then a task.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "imaging/buffers/FileProgress.h"
#include "operations/progress/ProgressFrame.h"
#include "operations/progress/ProgressOwner.h"

// It is also the file channel the buffer manager and content loads report to.
class ProgressManager : public FileProgress {
 public:
  static constexpr uint32_t kFileChannel = 0;
  static constexpr uint32_t kToolChannel = 1;
  static constexpr uint32_t kKindOpen = 1;
  static constexpr uint32_t kKindSave = 2;

  ProgressManager(ProgressStatusBar& statusBar, QuestionBox& questions, HWND mainWindow);

  void AddOwner(ProgressOwner* owner);
  // 0x30002 when the owner is not in the list.
  Status RemoveOwner(ProgressOwner* owner);
  // Reports of file tasks are taken only from this thread.
  void SetFileThread(uint32_t threadId) { m_fileThread = threadId; }

  RefPtr<ProgressTask> AddFileTask(uint32_t kind, const String& name, uint32_t steps);
  // 0x50001 when the current file task is cancelled; reports from other threads are ignored.
  Status ReportFileProgress(uint32_t n, float fraction);
  // The file channel: the current file task, from its reporting thread only.
  Status ReportProgress(float fraction) override { return ReportFileProgress(kFileChannel, fraction); }
  Status SetStep(uint32_t step) override;
  void FinishFileTask();
  void FailFileTask(uint32_t status);
  void EndFileTask(ProgressTask* task, uint32_t status);
  void UpdateChannelBar(uint32_t n);
  void OnFileOpDone(uint32_t n);
  void CancelFileOps();
  void CancelToolOps();
  uint32_t GetActivityState();

  void EndOwnerTask(ProgressOwner& owner, uint32_t status);
  void EndOwnerTaskOk(ProgressOwner& owner) { EndOwnerTask(owner, ProgressChannels::kStatusDone); }
  void OnOwnerProgress(uint32_t ownerId);
  void SetOwnerProgressEnabled(ProgressOwner& owner, bool enabled);
  bool IsOwnerProgressOn(ProgressOwner& owner);

  static String ComposeTimeReport(uint32_t status, uint32_t elapsedMs, const String& name);

  const String& Report() const { return m_report; }
  ProgressChannels& Channels() { return m_channels; }

 private:
  void SetFileCaptions();
  void ShowFileState();
  void RefreshCurrentTasks();
  ProgressOwner* FindOwner(uint32_t id);

  ProgressStatusBar& m_statusBar;
  QuestionBox& m_questions;
  HWND m_mainWindow;
  std::recursive_mutex m_lock;
  ProgressChannels m_channels{2};
  uint32_t m_activeKinds = 0;
  RefPtr<ProgressTask> m_currentFileTask;
  RefPtr<ProgressTask> m_currentToolTask;
  String m_fileCaption;
  String m_toolCaption;
  uint32_t m_activityState = 1;
  String m_report;
  std::vector<ProgressOwner*> m_owners;
  uint32_t m_fileThread = 0;
};
