// A worker that runs document operations, one at a time in the order their
// thread messages arrive: the message id is the operation's code, wParam its
// parameter record and lParam its task, both references handed over. The
// thread answers MsgDocOpDone to the main frame and sets its completion event.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/threads/UIThread.h"
#include "operations/tasks/DocOpTask.h"

class DocOpThread;

// An executor writes only into the task's working copy and answers a status.
using DocOpExecutor = std::function<Status(DocOpThread& thread, DocOpTask& task, RefObject* params)>;

// One row of the operation table: whether a cancelled task skips its
// executor, whether the record is kept for the commit, and the executor.
struct DocOpRow {
  bool known = false;
  bool cancelTest = false;
  bool kept = false;
  bool plainParameter = false;  // wParam is a value, not a record
};

const DocOpRow& OperationRow(UINT code);

class DocOpExecutors {
 public:
  // A known code without an executor answers 0x10002 through the ordinary completion.
  void Set(UINT code, DocOpExecutor executor);
  const DocOpExecutor* Find(UINT code) const;

 private:
  DocOpExecutor m_table[128];
};

class DocOpThread : public UIThread {
 public:
  DocOpThread(const DocOpExecutors& executors, HWND mainWindow);
  ~DocOpThread() override;

  void SetIdle(bool idle);
  bool IsIdle(uint32_t* idleSince = nullptr);
  HANDLE CompletionEvent() const { return m_completion; }
  // The main frame's window, for which the clipboard is opened.
  HWND MainWindow() const { return m_mainWindow; }

 protected:
  int OnIdle() override;
  int InitInstance() override;
  int ExitInstance() override;
  int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const DocOpExecutors& m_executors;
  HWND m_mainWindow;
  uint32_t m_idle = 0;
  uint32_t m_idleSince;
  ObjectLock m_stateLock;
  HANDLE m_completion;
};
