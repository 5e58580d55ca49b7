/*
 * Describes each operation code in a fixed table and runs the executor registered for it on the
 * worker's own thread. OnThreadMessage takes over the two references in the message, runs or skips
 * the executor, stores the outcome in the task and posts the task back. The idle flag and its time
 * are shared with the thread that hands out work, so they are touched only under m_stateLock.
 */
#include "operations/tasks/DocOpThread.h"

#include <array>

#include "operations/base/AdoptRef.h"
#include "platform/com.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr UINT kFirstCode = 2300;

// The operations by code: cancel test, kept record, plain parameter.
struct OperationTable {
  // The index is the code less 2300, so 128 rows cover 2300 to 2427 and code 2330 lands in row 30;
  // a row no Add fills keeps known false.
  std::array<DocOpRow, 128> rows{};

  void Add(UINT code, bool cancelTest, bool kept, bool plain = false) {
    rows[code - kFirstCode] = DocOpRow{true, cancelTest, kept, plain};
  }

  OperationTable() {
    Add(2307, true, true);
    Add(2316, false, false);
    for (UINT code : {2324, 2325, 2327, 2328, 2329, 2330, 2333, 2334, 2336, 2337, 2338, 2344, 2345, 2346, 2347, 2348,
                      2349, 2350, 2352}) {
      Add(code, true, true);
    }
    for (UINT code : {2326, 2331, 2332, 2335, 2339, 2340, 2341, 2342, 2343}) {
      Add(code, true, false);
    }
    for (UINT code : {2351, 2353, 2355, 2356, 2357, 2359, 2360, 2361, 2362, 2363, 2364, 2365, 2366, 2367, 2368, 2369,
                      2370, 2374, 2375}) {
      Add(code, false, false);
    }
    Add(2354, false, false, true);
    Add(2371, false, true);
  }
};

}  // namespace

const DocOpRow& OperationRow(UINT code) {
  static const OperationTable table;
  static const DocOpRow unknown;
  if (code < kFirstCode || code >= kFirstCode + table.rows.size()) {
    return unknown;
  }
  return table.rows[code - kFirstCode];
}

void DocOpExecutors::Set(UINT code, DocOpExecutor executor) {
  // The known test also keeps the index in range, as m_table has as many entries as the row table.
  if (OperationRow(code).known) {
    m_table[code - kFirstCode] = std::move(executor);
  }
}

const DocOpExecutor* DocOpExecutors::Find(UINT code) const {
  if (!OperationRow(code).known || !m_table[code - kFirstCode]) {
    return nullptr;
  }
  return &m_table[code - kFirstCode];
}

// A new thread counts as busy until its first OnIdle. The completion event is manual-reset and
// starts signalled, so it has to be reset before an operation is waited for.
DocOpThread::DocOpThread(const DocOpExecutors& executors, HWND mainWindow)
    : m_executors(executors),
      m_mainWindow(mainWindow),
      m_idleSince(timeGetTime()),
      m_completion(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

DocOpThread::~DocOpThread() {
  if (m_completion) {
    CloseHandle(m_completion);
  }
}

void DocOpThread::SetIdle(bool idle) {
  m_stateLock.Lock();
  // Only the change from busy to idle sets the time, so a repeated call does not restart the idle
  // span.
  if (idle && !m_idle) {
    m_idleSince = timeGetTime();
  }
  m_idle = idle ? 1 : 0;
  m_stateLock.Unlock();
}

bool DocOpThread::IsIdle(uint32_t* idleSince) {
  m_stateLock.Lock();
  const bool idle = m_idle != 0;
  if (idleSince) {
    *idleSince = m_idleSince;
  }
  m_stateLock.Unlock();
  return idle;
}

int DocOpThread::OnIdle() {
  m_stateLock.Lock();
  if (!m_idle) {
    m_idle = 1;
    m_idleSince = timeGetTime();
  }
  m_stateLock.Unlock();
  return 0;
}

int DocOpThread::InitInstance() {
  // Plug-ins run on this thread.
  CoInitialize(nullptr);
  return 1;
}

int DocOpThread::ExitInstance() {
  CoUninitialize();
  return 1;
}

int DocOpThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const DocOpRow& row = OperationRow(message);
  if (!row.known) {
    return 0;
  }
  RefPtr<DocOpTask> task = AdoptRef(reinterpret_cast<DocOpTask*>(lParam));
  RefPtr<RefObject> params;
  if (!row.plainParameter) {
    params = AdoptRef(reinterpret_cast<RefObject*>(wParam));
  }
  // The record was adopted above, so a message without a task still releases it.
  if (!task) {
    return 0;
  }
  if (row.kept) {
    task->params = params;
  }
  Status result;
  if (row.cancelTest && task->progress && task->progress->IsCanceled()) {
    result = kStatusCancelled;
  } else if (const DocOpExecutor* executor = m_executors.Find(message)) {
    result = (*executor)(*this, *task, row.plainParameter ? reinterpret_cast<RefObject*>(wParam) : params.Get());
  } else {
    result = kStatusNotHandled;
  }
  params.Set(nullptr);
  // Asked again after the run, since a cancel may arrive during it; result can then be kStatusOk
  // with cancelled true.
  task->cancelled = task->progress && task->progress->IsCanceled();
  task->result = result;
  if (task->working) {
    task->working->SetProgressOwner(nullptr);
  }
  RefPtr<OpDocument> document = task->document;
  // The message gets its own reference and the worker drops its one before posting, so the
  // receiver decides when the task ends.
  DocOpTask* handed = task.Get();
  handed->AddRef();
  task.Set(nullptr);
  // A completion nobody will receive must not keep its task alive.
  if (!PostMessageA(m_mainWindow, MsgDocOpDone, message, reinterpret_cast<LPARAM>(handed))) {
    handed->Release();
  }
  // Set after the post, so a woken waiter finds the completion already queued; it is set after a
  // failed post too, which ends the wait.
  SetEvent(m_completion);
  return 0;
}
