/*
 * Handles the end of each document operation. OnOperationDone notes the state from before, lets
 * CompleteOperation finish the task, and then takes one of three ways: EndSave for a save, a
 * canvas update for a failed drawing, or Redraw for a success with a result row. Redraw follows
 * the row to refresh windows or open a dropped document. EndSave updates the document's title and
 * modified state, and carries on a pending close.
 */
#include "app/documents/FinishedOperations.h"

#include "app/documents/DocumentBridge.h"
#include "app/documents/NewDocuments.h"
#include "app/preferences/FrameSettings.h"
#include "app/results/OperationResults.h"
#include "imaging/document/OpParams.h"
#include "framework/core/io/FileSystem.h"
#include "operations/base/OperationStatus.h"
#include "operations/commands/OperationCompletion.h"
#include "operations/files/SaveJob.h"
#include "platform/dialogs.h"

namespace {

constexpr UINT kTextCouldNotSave = 5074;
constexpr UINT kTextCouldNotReplace = 5122;
constexpr uint32_t kWarningBox = 9;
constexpr Status kStatusGaveUp = 0x40001;

// Only the two low bits decide: 0x40001 & 3 is 1, a failure, while 0 passes.
bool Succeeded(Status status) { return (status & 3) == 0; }

// The name of the file as its folder lists it, else the path's last part.
String FileTitle(const String& path) {
  String title;
  if (FindFirstFileName(path.c_str(), title) == 1) return title;
  // For "pics/cat.png" the length is 12 and the slash is at 4, so the last 7 characters remain:
  // "cat.png".
  const int slash = path.ReverseFindChar('/');
  return slash < 0 ? path : path.Right(path.GetLength() - slash - 1);
}

ImageInfo InfoOf(OpDocument* document) {
  RefPtr<DocData> content = document ? document->Content() : RefPtr<DocData>();
  return content ? content->Info() : ImageInfo{};
}

}  // namespace

FinishedOperations::FinishedOperations(MDIFrame& frame, DocCommandProcessor& processor, ProgressManager& progress,
                                       DocOpSubmitter& submitter, QuestionBox& boxes,
                                       std::function<void()> completeClose)
    : m_frame(frame),
      m_processor(processor),
      m_progress(progress),
      m_submitter(submitter),
      m_boxes(boxes),
      m_completeClose(std::move(completeClose)) {}

void FinishedOperations::OnOperationDone(uint32_t opcode, DocOpTask* adopted) {
  if (!adopted) return;
  // The completion adopts the message's reference; this one outlives it.
  const RefPtr<DocOpTask> task(adopted);
  const OperationResult* row = FindOperationResult(opcode);
  // Read before CompleteOperation, so that Redraw can compare the old image size with the one the
  // document has afterwards.
  const ImageInfo before = InfoOf(task->document.Get());
  // The undo choice has to be on the task before CompleteOperation receives it; setting it later
  // would come too late.
  if (row) task->recordsUndo = row->recordsUndo;
  // Frames imported from an empty list leave the history alone.
  if (opcode == kDocOpImportFrames && task->working &&
      task->working->FrameCount() == static_cast<int32_t>(before.frameCount)) {
    task->recordsUndo = false;
  }
  // Tells whether the operation itself went through, apart from the status of its completion.
  // EndSave needs both to choose its message.
  const bool ran = task->result == kStatusOk && !task->cancelled;
  const SaveJob* save = opcode == kDocOpSaveFile ? dynamic_cast<const SaveJob*>(task->params.Get()) : nullptr;
  const Status status = CompleteOperation(m_processor, m_progress, m_submitter, adopted);
  if (save) {
    EndSave(*task, *save, status, ran);
  } else if (!ran) {
    // The canvas drops what the failed stroke showed.
    if (opcode == kDocOpDrawOperation && task->document) task->document->UpdateAllWindows(0, 8, 0);
  } else if (row && status == kStatusOk) {
    Redraw(opcode, *task, before);
  }
}

// Called only when OnOperationDone has found a row for the opcode, which is why the look-up is
// dereferenced unchecked.
void FinishedOperations::Redraw(uint32_t opcode, DocOpTask& task, const ImageInfo& before) {
  const OperationResult& row = *FindOperationResult(opcode);
  OpDocument* document = task.document.Get();
  if (!document) return;
  // A committed drawing only invalidates the frames it was submitted for; it skips the undo
  // notice, the selection and the window fitting below.
  if (row.followUp == ResultFollowUp::CommitDrawing) {
    document->InvalidateFrames(task.submitted);
    return;
  }
  if (row.followUp == ResultFollowUp::OpenDroppedDocument) {
    OpenDroppedDocument(task);
    return;
  }
  UndoState state;
  state.before = task.before;
  state.after = task.after;
  NotifyUndoStateChange(*document, row.changeKind, state);
  ApplySelection(m_processor.Frame(), *document, state.after);
  RefreshAfterCommit(*document, row.followUp);
  auto* bridge = dynamic_cast<DocumentBridge*>(document);
  // Windows are refitted only when the image size changed, and after the refresh, so an edit that
  // keeps the size leaves their size and zoom alone.
  if (bridge && ImageSizeChanged(document->Kind(), before, InfoOf(document))) {
    const FrameSettings& settings = Preferences();
    bridge->Doc().FitWindows(settings.ImageWin_Resize_Resize != 0, settings.ImageWin_Resize_CalcZoom != 0);
  }
}

void FinishedOperations::OpenDroppedDocument(DocOpTask& task) {
  auto* params = dynamic_cast<NewDocFromDropParams*>(task.params.Get());
  if (!params || !params->source) return;
  // An empty rectangle carries just the drop point: a drop at 40, 30 becomes 40, 30, 40, 30.
  const RECT at{params->point.x, params->point.y, params->point.x, params->point.y};
  OpenNewDocument(m_frame, params->kind, *params->source, &at);
}

void FinishedOperations::TellNotSaved(UINT textId, const String& target) {
  String format, text;
  format.LoadString(textId);
  text.Format(format.c_str(), target);
  m_boxes.Ask(m_frame.GetHandle(), text, kProgramTitle, MB_ICONEXCLAMATION, kWarningBox, 0);
}

void FinishedOperations::EndSave(DocOpTask& task, const SaveJob& job, Status status, bool ran) {
  auto* bridge = dynamic_cast<DocumentBridge*>(task.document.Get());
  // A task without a document bridge takes the failure path even with a good status, since there
  // is no document to mark as saved.
  if (!Succeeded(status) || !bridge) {
    // The document stays open with its changes, and a quitting program stays.
    m_frame.SetClosePending(0);
    // A save that never ran has told the user already; giving up needs no box.
    if (status == kStatusSaveUndone) {
      TellNotSaved(kTextCouldNotReplace, job.target);
    } else if (ran && status != kStatusGaveUp) {
      TellNotSaved(kTextCouldNotSave, job.target);
    }
    return;
  }
  Document& document = bridge->Doc();
  // The modified flag is cleared before any closing below, so the document no longer counts as
  // changed when its windows go.
  document.SetModified(0);
  document.SetTitle(FileTitle(job.target).c_str(), job.target.c_str());
  document.UpdateWindowTitles();
  document.ClearKeep();
  // A pending close of the program comes before the job's own close mode. Each finished save asks
  // again whether a document is still kept, and the callback runs only when none is.
  if (m_frame.IsClosePending()) {
    if (MDIDoc::NoDocumentKept() && m_completeClose) m_completeClose();
  } else if (job.saveMode == SaveJob::kCloseAfterSaving) {
    // The user closed its last window and answered Yes to saving it.
    document.CloseAllWindows(1);
  }
}
