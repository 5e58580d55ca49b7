/*
 * Printing and dropping both read a document and leave its content alone. Printing sends the
 * document's current content to a device context that arrives in the record and is used up by the
 * operation. A drop copies the submitted layers and frames into a new content object, optionally
 * merges its layers, and hands it back in the record's source field.
 */
#include "operations/executors/DropPrintExecutors.h"

#include <new>

#include "imaging/document/OpParams.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/params/PrinterDcParams.h"
#include "platform/gdi.h"

namespace {

Status Print(DocumentPrinter& printer, DocOpTask& task, PrinterDcParams& params) {
  // The content printed is the document's current one, held for the whole print.
  RefPtr<DocData> content = task.document->Content();
  ProgressReporter* owner = task.working->ProgressOwner();
  const Status printed = task.document->Kind() == kDocKindBitmap
                             ? printer.PrintBitmap(params.printer, *task.document, *content, owner)
                             : printer.PrintAnimation(params.printer, *task.document, *content, owner);
  // The operation owns the device context and deletes it whether or not the print succeeded.
  // Clearing the field keeps the record from holding a dead handle.
  DeleteDC(params.printer);
  params.printer = HDC();
  if (printed != kStatusOk) {
    return printed;
  }
  const Status reported = task.working->ReportProgress(1.0f);
  // Only a status with one of its two low bits set counts as a failure: 0x40002 & 3 is 2 and is
  // returned, while any status with both bits clear becomes kStatusOk.
  return (reported & 3) != 0 ? reported : kStatusOk;
}

Status NewDocFromDrop(DocOpTask& task, NewDocFromDropParams& params) {
  DocData& content = *task.working;
  FrameLayerSelection selection;
  selection = task.submitted;
  // A bitmap takes a single frame: with frames 2 to 5 submitted and 3 current, only frame 3 is
  // copied, with all the submitted layers.
  if (params.kind == NewDocFromDropParams::kBitmap) {
    FrameLayerSelection current;
    current.AssignLayers(selection);
    current.SetCurrentLayer(selection.CurrentLayer());
    current.AddFrame(static_cast<uint32_t>(selection.CurrentFrame()));
    current.SetCurrentFrame(selection.CurrentFrame());
    selection = current;
  }
  params.source.Set(new (std::nothrow) DocData(content.Manager()));
  if (!params.source) {
    return kStatusOutOfMemory;
  }
  // The new object is filled through the record, so after a failure it may be there but
  // incomplete; the status decides whether it can be used.
  Status status = content.CopySelectionTo(*params.source, selection, true);
  if (status == kStatusOk) status = content.ReportProgress(0.5f);
  if (status == kStatusOk && params.merged) {
    DocData& dropped = *params.source;
    FrameLayerSelection all;
    // Ranges include both ends, so three layers are 0 to 2.
    all.AddLayerRange(0, static_cast<uint32_t>(dropped.LayerCount() - 1));
    all.AddFrameRange(0, static_cast<uint32_t>(dropped.FrameCount() - 1));
    // Without an owner of its own: its fractions would run back over the copy's.
    status = dropped.MergeLayers(all);
  }
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

}  // namespace

void InstallDropPrintExecutors(DocOpExecutors& executors, DocumentPrinter* printer) {
  if (printer) {
    executors.Set(kDocOpPrint, WithRecord<PrinterDcParams>([printer](DocOpTask& task, PrinterDcParams& params) {
                    return Print(*printer, task, params);
                  }));
  }
  executors.Set(kDocOpNewDocFromDrop, WithRecord<NewDocFromDropParams>(NewDocFromDrop));
}
