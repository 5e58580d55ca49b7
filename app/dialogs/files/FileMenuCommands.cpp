/*
 * Runs File menu commands for a frame window: a handler opens its dialog and passes the result on,
 * either to the frame's processor or into the application's printer handles. Print and Print Setup
 * work on the same pair of handles, and page setup is given that pair too, so a printer chosen in
 * one is there for the next.
 */
#include "app/dialogs/files/FileMenuCommands.h"

#include <new>

#include "app/dialogs/document/DlgNew.h"
#include "app/dialogs/files/PrintChoice.h"
#include "app/frame/AnimFrame.h"
#include "app/printing/PageSetup.h"
#include "app/shell/AnimApp.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/PrinterDcParams.h"
#include "platform/gdi.h"
#include "views/documents/Document.h"

void OnFileNew(AnimFrame& frame) {
  NewDocRecord record;
  if (ChooseNewDocument(frame.GetHandle(), record) != kStatusOk) return;
  const NewDocRecord::Bytes bytes = record.Pack();
  NewDocument(*frame.Processor(), bytes.data(), bytes.size());
}

void OnFileSaveAll(AnimFrame& frame) {
  // The references are taken at once, so a Save As dialog runs with the
  // document list free for everything else that needs it.
  for (const RefPtr<Doc>& listed : frame.GetDocList().Snapshot()) {
    // Listed entries that are not a Document are passed over. A document whose format choice ends
    // in anything but kFormatChosen is left unsaved, and the loop goes on.
    auto* document = dynamic_cast<Document*>(listed.Get());
    if (document != nullptr && document->ChooseSaveFormat() == Document::kFormatChosen) document->Save(0);
  }
}

void OnPageSetup(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  AnimApp* application = AnimApp::Get();
  if (document == nullptr || application == nullptr || frame.Printer() == nullptr || !document->Data()) return;
  // Holds a reference of its own to the content for as long as the dialog runs.
  const RefPtr<DocData> content(document->Data());
  PageSetup setup(*frame.Printer(), application->Printer());
  setup.Run(frame.GetHandle(), document->Kind(), *content, document->GetTitle(), PageSetupDlgA);
}

void OnFilePrintSetup(AnimFrame& frame) {
  if (AnimApp* application = AnimApp::Get()) SetUpPrinter(frame.GetHandle(), application->Printer(), PrintDlgA);
}

void OnFilePrint(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  AnimApp* application = AnimApp::Get();
  if (document == nullptr || application == nullptr) return;
  const HDC printer = ChoosePrinter(frame.GetHandle(), application->Printer(), PrintDlgA);
  if (!printer) return;
  // A failed allocation must come back as null: an exception would leave before the DeleteDC below
  // and leak the printer context.
  RefPtr<PrinterDcParams> params(new (std::nothrow) PrinterDcParams);
  if (!params) {
    DeleteDC(printer);
    return;
  }
  params->printer = printer;
  PrintDocument(*frame.Processor(), static_cast<int32_t>(document->GetId()), params.Get());
}
