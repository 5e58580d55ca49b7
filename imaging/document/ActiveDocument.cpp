/*
 * Both lookups walk from the main frame to its MDI client and give null at the first missing link
 * or on a document of another type.
 */
#include "imaging/document/ActiveDocument.h"

#include "framework/core/mdi/MDIFrame.h"

namespace {

MDIClient* ActiveClient() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame ? frame->GetClient() : nullptr;
}

}  // namespace

MDIDoc* GetActiveDocument() {
  MDIClient* client = ActiveClient();
  return client ? dynamic_cast<MDIDoc*>(client->GetActiveDoc()) : nullptr;
}

MDIChildWin* GetActiveImageWin() {
  MDIClient* client = ActiveClient();
  return client ? client->GetActiveChild() : nullptr;
}
