// Finished document operations on the UI thread: the result is committed
// or dropped through the operations' completion, then the windows redraw
// what the operation's change kind says, a resized picture's windows fit
// again, and a save ends with the document named after its new file.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/mdi/MDIFrame.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/progress/ProgressManager.h"
#include "operations/submission/DocOpSubmitter.h"
#include "operations/tasks/DocOpTask.h"

class SaveJob;

class FinishedOperations {
 public:
  // completeClose ends the frame's close that waited for a save.
  FinishedOperations(MDIFrame& frame, DocCommandProcessor& processor, ProgressManager& progress,
                     DocOpSubmitter& submitter, QuestionBox& boxes, std::function<void()> completeClose);

  // MsgDocOpDone: adopts the task the message carried.
  void OnOperationDone(uint32_t opcode, DocOpTask* adopted);

 private:
  void Redraw(uint32_t opcode, DocOpTask& task, const ImageInfo& before);
  // A saved document takes the file's name, and closes when its save was
  // asked for by a close; a failed save keeps it open and tells why.
  void EndSave(DocOpTask& task, const SaveJob& job, Status status, bool ran);
  void TellNotSaved(UINT textId, const String& target);
  // The content built from dropped frames or layers becomes a document of its own.
  void OpenDroppedDocument(DocOpTask& task);

  MDIFrame& m_frame;
  DocCommandProcessor& m_processor;
  ProgressManager& m_progress;
  DocOpSubmitter& m_submitter;
  QuestionBox& m_boxes;
  std::function<void()> m_completeClose;
};
