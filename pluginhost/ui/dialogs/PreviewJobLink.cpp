/*
 * Runs a dialog's worker thread and passes it messages that may carry a counted record in lParam.
 * Start sets m_available once the worker is seen running and Stop clears it; while it is clear,
 * Post fails and PostFlush does nothing.
 */
#include "pluginhost/ui/dialogs/PreviewJobLink.h"

#include "framework/core/app/Application.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// How long the dialog waits for its worker to come up, in 10 ms polls.
constexpr int kStartPolls = 500;

}  // namespace

bool PreviewJobLink::Start() {
  if (m_worker.Start() != 0) return false;
  SetThreadPriority(m_worker.GetThreadHandle(), THREAD_PRIORITY_BELOW_NORMAL);
  // 500 polls of 10 ms bound the wait to about five seconds.
  for (int poll = 0; poll < kStartPolls && !m_worker.IsRunning(); ++poll) Sleep(10);
  m_available = m_worker.IsRunning() ? 1 : 0;
  return m_available != 0;
}

bool PreviewJobLink::Post(UINT message, HWND dialog, RefObject* record) {
  // Taken before posting, because the worker may finish with the record before PostThreadMessageA
  // returns.
  if (record) record->AddRef();
  if (m_available &&
      PostThreadMessageA(m_worker.GetThreadId(), message, static_cast<WPARAM>(dialog.raw()),
                         reinterpret_cast<LPARAM>(record))) {
    return true;
  }
  if (record) record->Release();
  return false;
}

void PreviewJobLink::PostFlush(UINT message) {
  if (m_available) PostThreadMessageA(m_worker.GetThreadId(), message, 0, 0);
}

void PreviewJobLink::Stop() {
  if (!m_available) return;
  // Cleared before WM_QUIT is posted, so no later record is queued behind it.
  m_available = 0;
  PostThreadMessageA(m_worker.GetThreadId(), WM_QUIT, 0, 0);
  while (m_worker.IsRunning()) Sleep(1);
}

void PreviewJobLink::DrainQueue(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE)) {
    if (!IsInputMessage(&msg)) DispatchMessageA(&msg);
  }
}
