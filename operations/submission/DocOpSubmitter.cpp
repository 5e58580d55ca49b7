/*
 * Turns a request into a task and keeps at most one task per document in the pool. Submit parks
 * the request in m_waiting or passes it to Start, which prepares the working copy and task, notes
 * the code in m_running and gives the task to the queue. Finished clears that entry and starts
 * parked requests in the order they came, so an accepted operation blocks its document until
 * Finished is called.
 */
#include "operations/submission/DocOpSubmitter.h"

#include "operations/base/OperationStatus.h"
#include "operations/history/UndoSteps.h"

DocOpRequest::~DocOpRequest() {
  // Still set only when the request never reached the queue, as after a refused selection; a plain
  // value has no reference to drop.
  if (params && !OperationRow(code).plainParameter) {
    params->Release();
  }
}

DocOpSubmitter::DocOpSubmitter(TaskQueue& queue, FrameServices& frame) : m_queue(queue), m_frame(frame) {}

DocOpSubmitter::~DocOpSubmitter() = default;

size_t DocOpSubmitter::WaitingCount(uint32_t documentId) const {
  auto found = m_waiting.find(documentId);
  return found == m_waiting.end() ? 0 : found->second.size();
}

Status DocOpSubmitter::Submit(std::unique_ptr<DocOpRequest> request) {
  OpDocument& document = *request->document;
  const uint32_t id = document.Id();
  if (HasRunning(id) || document.Busy()) {
    // A copy made before the running operation ends would lose its result.
    if (request->working) {
      return kStatusDocumentBusy;
    }
    m_waiting[id].push_back(std::move(request));
    return kStatusPending;
  }
  return Start(*request, request->waitLimit);
}

Status DocOpSubmitter::Start(DocOpRequest& request, uint32_t wait) {
  OpDocument& document = *request.document;
  RefPtr<DocData> working = request.working;
  if (!working) {
    RefPtr<DocData> current = document.Content();
    working.Set(new DocData(current->Manager()));
    if (current->CopyTo(*working, false) != kStatusOk) {
      return kStatusFailed;
    }
  }
  if (!working->SelectionInRange(request.selection)) {
    return kStatusInvalidArgument;
  }
  working->SetProgressOwner(&document.Owner());

  RefPtr<DocOpTask> task(new DocOpTask);
  if (RefPtr<OpWindow> window = WindowOfDocument(m_frame, document)) {
    window->GetViewSelection(task->before);
  }
  task->progress = BeginProgressTask(document.Owner(), request.progressText, request.steps, false);
  task->owner = &document.Owner();
  task->document = request.document;
  task->working = working;
  task->reference = request.reference;
  task->submitted = request.selection;
  task->undoName = request.undoName;
  task->name = request.progressText;
  task->opcode = request.code;
  task->recordsUndo = !request.undoName.IsEmpty();

  const uint32_t id = document.Id();
  // Entered before the queue gets the task: the queue may dispatch the completion before it
  // returns, and an entry made afterwards would outlive the operation.
  m_running[id] = request.code;
  DocOpTask* handed = task.Get();
  handed->AddRef();
  RefObject* params = request.params;
  // The queue owns this reference from here on, even if it fails, so the request's destructor must
  // not release it again.
  request.params = nullptr;
  const Status status = m_queue.Submit(request.code, params, handed, wait);
  // The queue's pending means running in the background, which is success here; Submit keeps
  // kStatusPending for a parked request.
  if (status == kStatusPending) {
    document.Owner().SetActive(true);
    return kStatusOk;
  }
  if (status == kStatusFailed) {
    m_running.erase(id);
  }
  return status;
}

void DocOpSubmitter::Finished(uint32_t documentId) {
  m_running.erase(documentId);
  auto found = m_waiting.find(documentId);
  // A start that fails leaves no m_running entry, so the loop goes on to the next request instead
  // of stalling the document.
  while (found != m_waiting.end() && !found->second.empty() && !HasRunning(documentId)) {
    std::unique_ptr<DocOpRequest> next = std::move(found->second.front());
    found->second.pop_front();
    // The submitter has long returned: the next one goes on in the background.
    Start(*next, 0);
    found = m_waiting.find(documentId);
  }
  if (found != m_waiting.end() && found->second.empty()) {
    m_waiting.erase(found);
  }
}

void DocOpSubmitter::DropWaiting(uint32_t documentId) { m_waiting.erase(documentId); }
