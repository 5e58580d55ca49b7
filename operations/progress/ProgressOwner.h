// Something that runs progress tasks and shows them on its own windows:
// every document, and the save-options dialog. Its one channel holds its
// tasks; the first is the one its work reports to.
#pragma once

#include <cstdint>

#include "imaging/base/ProgressReporter.h"
#include "operations/progress/ProgressChannels.h"

class ProgressOwner : public ProgressReporter {
 public:
  ProgressOwner();
  virtual ~ProgressOwner();
  ProgressOwner(const ProgressOwner&) = delete;
  ProgressOwner& operator=(const ProgressOwner&) = delete;

  virtual void Unregister() {}
  virtual void SetBusy(bool busy) { m_busy = busy ? 1 : 0; }
  virtual void SetProgress(float) {}
  virtual void SetStatusText(const String&, bool) {}
  virtual void ShowStatus(uint32_t) {}
  virtual void ShowText(const String&, uint32_t) {}
  virtual void GetName(String& name) { name = ""; }
  virtual void SetActive(bool) {}

  // The long edits of the content report here, keeping the task's step.
  Status ReportProgress(float fraction) override;

  ProgressChannels& Channels() { return m_channels; }
  uint32_t Id() const { return m_id; }
  uint32_t IsBusy() const { return m_busy; }
  const String& StatusText() const { return m_statusText; }
  uint32_t HoldTime() const { return m_holdTime; }
  void SetStatus(const String& text, uint32_t holdTime) {
    m_statusText = text;
    m_holdTime = holdTime;
  }

 private:
  ProgressChannels m_channels{1};
  String m_statusText;
  uint32_t m_holdTime = 0;
  uint32_t m_busy = 0;
  uint32_t m_id;
};

// An operation task on the owner's channel; the owner is told it is busy.
RefPtr<ProgressTask> BeginProgressTask(ProgressOwner& owner, const String& name, uint32_t steps, bool activate);
// 0x50001 once the owner's current task is cancelled, else 0.
Status ReportProgress(ProgressOwner& owner, float fraction, int32_t step);
void CancelProgressTask(ProgressOwner& owner, bool quiet);
