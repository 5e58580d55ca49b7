// The pool of operation threads. An operation goes to the earliest started
// idle thread, or to a new one; the UI thread then waits a short time for
// it, serving only sent messages and the completions, so a quick operation
// completes as if synchronous and a long one goes on in the background.
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "operations/progress/ProgressManager.h"
#include "operations/tasks/DocOpThread.h"

class TaskQueue {
 public:
  // Completions go to the main window; the manager ends the progress task of
  // an operation that could not be handed to a thread.
  TaskQueue(HWND mainWindow, ProgressManager* progress);
  virtual ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  DocOpExecutors& Executors() { return m_executors; }

  // 0, or 0x40002 when the thread cannot be started (nothing is kept of it).
  Status StartThread();
  // Takes over one reference to the record and one to the task: 0 completed
  // within the wait (its completion is handled), 0xa0001 going on in the
  // background, 0x40002 not run (both references released, the progress
  // task ended with an error).
  Status Submit(UINT code, RefObject* params, DocOpTask* task, uint32_t waitLimit);
  // Stops every thread after what it was given, then releases the
  // completions still queued, uncommitted.
  Status StopAll();

  size_t ThreadCount() const { return m_threads.size(); }
  DocOpThread* Thread(size_t index) const { return m_threads[index].get(); }

 protected:
  // Starting the thread's body; 0 or 0x40002.
  virtual Status StartWorker(DocOpThread& thread);

 private:
  Status Post(DocOpThread& thread, UINT code, WPARAM wParam, LPARAM lParam, uint32_t waitLimit);
  void Refuse(RefObject* params, DocOpTask* task, bool plainParameter);
  bool WaitForCompletion(DocOpThread& thread, uint32_t wait);

  HWND m_mainWindow;
  ProgressManager* m_progress;
  DocOpExecutors m_executors;
  std::vector<std::unique_ptr<DocOpThread>> m_threads;
};
