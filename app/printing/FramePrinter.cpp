/*
 * Passes each print request on to the free function of the same name, adding the document's title
 * and the margins and layout kept here.
 */
#include "app/printing/FramePrinter.h"

#include "app/documents/DocumentBridge.h"
#include "app/printing/PrintPages.h"

namespace {

// The print job is named after the document's title.
String TitleOf(OpDocument& document) {
  // Any other kind of document gives an empty title and is still printed.
  auto* bridge = dynamic_cast<DocumentBridge*>(&document);
  return bridge ? bridge->Doc().GetTitle() : String();
}

}  // namespace

Status FramePrinter::PrintBitmap(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) {
  // Without the leading :: the name would find this member instead of the free function.
  return ::PrintBitmap(printer, TitleOf(document), content, bitmapType, margins, nullptr, owner);
}

Status FramePrinter::PrintAnimation(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) {
  return ::PrintAnimation(printer, TitleOf(document), content, animationType, margins, nullptr, owner);
}
