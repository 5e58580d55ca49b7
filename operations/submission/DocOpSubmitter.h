// Hands document operations to the pool, one at a time per document: an
// operation submitted while its document has one in flight waits its turn
// and takes its working copy from the content as it is then, so no result
// overwrites another and progress reaches the right task. UI thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "operations/base/FrameServices.h"
#include "operations/tasks/TaskQueue.h"

struct DocOpRequest {
  RefPtr<OpDocument> document;
  UINT code = 0;
  // One reference handed over with the request; a plain value for the codes that take one.
  RefObject* params = nullptr;
  String progressText;
  String undoName;
  FrameLayerSelection selection;
  uint32_t steps = 1;
  // The caller's working copy and reference content, when it brings them.
  RefPtr<DocData> working;
  RefPtr<DocData> reference;
  uint32_t waitLimit = 0xFFFFFFFF;

  ~DocOpRequest();
};

class DocOpSubmitter {
 public:
  DocOpSubmitter(TaskQueue& queue, FrameServices& frame);
  ~DocOpSubmitter();

  // 0 completed or going on in the background, 0xa0001 waiting for the
  // document's running operation, 0x70001 a working copy brought while the
  // document is busy, 0x30002 a selection outside the content, 0x40002 not run.
  Status Submit(std::unique_ptr<DocOpRequest> request);
  // The document's running operation was committed or dropped: the next one goes.
  void Finished(uint32_t documentId);
  // A closed document's waiting operations go without running.
  void DropWaiting(uint32_t documentId);
  bool HasRunning(uint32_t documentId) const { return m_running.count(documentId) != 0; }
  size_t WaitingCount(uint32_t documentId) const;

 private:
  Status Start(DocOpRequest& request, uint32_t wait);

  TaskQueue& m_queue;
  FrameServices& m_frame;
  std::map<uint32_t, uint32_t> m_running;
  std::map<uint32_t, std::deque<std::unique_ptr<DocOpRequest>>> m_waiting;
};
