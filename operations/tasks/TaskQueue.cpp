/*
 * Picks or starts a worker, posts the operation to it and waits on its completion event for a
 * bounded time. Submit chooses the thread, Post does the handover and wait, and Refuse cleans up
 * when the handover failed. If the wait succeeds, the completion is dispatched inside Submit;
 * otherwise it stays queued for the ordinary message loop. The pool grows when no thread is idle
 * and shrinks only in StopAll.
 */
#include "operations/tasks/TaskQueue.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "operations/base/OperationStatus.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kStopPollMs = 5;

void SetPriority(DocOpThread& thread, int priority) {
  if (HANDLE handle = thread.GetThreadHandle()) {
    SetThreadPriority(handle, priority);
  }
}

}  // namespace

TaskQueue::TaskQueue(HWND mainWindow, ProgressManager* progress) : m_mainWindow(mainWindow), m_progress(progress) {}

// The workers refer to m_executors, so they must have ended before the members are destroyed.
TaskQueue::~TaskQueue() { StopAll(); }

Status TaskQueue::StartWorker(DocOpThread& thread) { return thread.Start() == 0 ? kStatusOk : kStatusFailed; }

Status TaskQueue::StartThread() {
  auto thread = std::make_unique<DocOpThread>(m_executors, m_mainWindow);
  if (StartWorker(*thread) != kStatusOk) {
    return kStatusFailed;
  }
  while (!thread->IsRunning()) {
    Sleep(1);
  }
  // The first OnIdle shows that the message loop is running; PostThreadMessageA fails for a thread
  // that has no message queue yet.
  while (!thread->IsIdle()) {
    Sleep(1);
  }
  SetPriority(*thread, THREAD_PRIORITY_BELOW_NORMAL);
  m_threads.push_back(std::move(thread));
  return kStatusOk;
}

void TaskQueue::Refuse(RefObject* params, DocOpTask* task, bool plainParameter) {
  if (params && !plainParameter) {
    params->Release();
  }
  if (!task) {
    return;
  }
  if (m_progress && task->owner && task->progress) {
    m_progress->EndOwnerTask(*task->owner, ProgressChannels::kStatusError);
  }
  task->Release();
}

Status TaskQueue::Submit(UINT code, RefObject* params, DocOpTask* task, uint32_t waitLimit) {
  const bool plain = OperationRow(code).plainParameter;
  const WPARAM wParam = reinterpret_cast<WPARAM>(params);
  const LPARAM lParam = reinterpret_cast<LPARAM>(task);
  for (auto& thread : m_threads) {
    if (thread->IsIdle() && !thread->IsStopRequested()) {
      // Post may dispatch a completion whose handler submits again and grows m_threads, so the
      // loop returns without touching its iterator again. The thread object itself does not move,
      // being held by pointer.
      const Status status = Post(*thread, code, wParam, lParam, waitLimit);
      if (status == kStatusFailed) {
        Refuse(params, task, plain);
      }
      return status;
    }
  }
  if (StartThread() != kStatusOk) {
    Refuse(params, task, plain);
    return kStatusFailed;
  }
  const Status status = Post(*m_threads.back(), code, wParam, lParam, waitLimit);
  if (status == kStatusFailed) {
    Refuse(params, task, plain);
  }
  return status;
}

bool TaskQueue::WaitForCompletion(DocOpThread& thread, uint32_t wait) {
  const HANDLE event = thread.CompletionEvent();
  const uint32_t start = timeGetTime();
  for (;;) {
    // Unsigned subtraction survives the wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 0x20, or
    // 32 ms.
    const uint32_t spent = timeGetTime() - start;
    if (spent >= wait) {
      return false;
    }
    // A worker may send to this thread (render answers, a box owned by the
    // main window): serve those sends while waiting, take nothing posted.
    const DWORD woken = MsgWaitForMultipleObjects(1, &event, FALSE, wait - spent, QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0) {
      return true;
    }
    if (woken != WAIT_OBJECT_0 + 1) {
      return false;
    }
    // Peeking is what delivers the pending sent messages; PM_NOREMOVE leaves a posted completion
    // in place for Post to dispatch.
    MSG msg;
    PeekMessageA(&msg, HWND(), MsgDocOpDone, MsgDocOpDone, PM_NOREMOVE | PM_NOYIELD);
  }
}

Status TaskQueue::Post(DocOpThread& thread, UINT code, WPARAM wParam, LPARAM lParam, uint32_t waitLimit) {
  // The smaller value wins: a limit of 0 posts without waiting, and 0xFFFFFFFF leaves the
  // preference in charge.
  const uint32_t wait = std::min(Preferences().Progress_Tool_WaitAsync, waitLimit);
  thread.SetIdle(false);
  const HANDLE event = thread.CompletionEvent();
  if (event) {
    // The event stays signalled from the previous run; resetting it after the post could wipe out
    // the new completion.
    ResetEvent(event);
  }
  if (!PostThreadMessageA(thread.GetThreadId(), code, wParam, lParam)) {
    thread.SetIdle(true);
    return kStatusFailed;
  }
  if (wait == 0 || !event) {
    return kStatusPending;
  }
  SetPriority(thread, THREAD_PRIORITY_NORMAL);
  Status result = kStatusPending;
  if (WaitForCompletion(thread, wait)) {
    MSG msg;
    // This also dispatches completions other workers have queued. The kStatusOk below means the
    // wait succeeded, while the operation's own outcome is in the task's result.
    while (PeekMessageA(&msg, HWND(), MsgDocOpDone, MsgDocOpDone, PM_REMOVE | PM_NOYIELD)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    result = kStatusOk;
  }
  SetPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
  return result;
}

Status TaskQueue::StopAll() {
  for (auto& thread : m_threads) {
    thread->RequestStop();
    PostThreadMessageA(thread->GetThreadId(), WM_QUIT, 0, 0);
  }
  // Waiting starts only after every thread was told to stop, so they wind down side by side.
  for (auto& thread : m_threads) {
    while (thread->IsRunning()) {
      Sleep(kStopPollMs);
    }
  }
  m_threads.clear();
  // Completions nobody will commit any more: their tasks, copies and records go.
  MSG msg;
  // Drained last, when no worker is left to post another; each message removed here still carries
  // a task reference.
  while (PeekMessageA(&msg, m_mainWindow, MsgDocOpDone, MsgDocOpDone, PM_REMOVE)) {
    if (auto* task = reinterpret_cast<DocOpTask*>(msg.lParam)) {
      task->Release();
    }
  }
  return kStatusOk;
}
