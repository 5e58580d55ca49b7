/*
 * Makes a document for a picture kind, lists it with the frame and opens its first window, undoing
 * the listing when the window fails.
 */
#include "app/documents/NewDocuments.h"

#include "framework/core/mdi/MDIChildWin.h"

RefPtr<Document> MakePictureDocument(uint32_t kind) {
  if (kind == kDocKindBitmap) return RefPtr<Document>(new DocBitmap);
  if (kind == kDocKindAnimation) return RefPtr<Document>(new DocAnimation);
  return RefPtr<Document>();
}

RefPtr<Document> OpenNewDocument(MDIFrame& frame, uint32_t kind, DocData& content, const RECT* placement,
                                 bool modified) {
  RefPtr<Document> document = MakePictureDocument(kind);
  if (!document) return document;
  // The lock spans listing and window creation; both ways out below must release it.
  document->Lock();
  frame.GetDocList().Add(document.Get());
  if (document->NewWindow(nullptr, TRUE, &content, placement) != kStatusOk) {
    // A window that was never made must not keep its document alive.
    while (document->GetViewCount() > 0) document->RemoveView(document->GetViewAt(0).Get());
    // The views go first, then the list entry, and the local reference last.
    frame.GetDocList().Remove(document.Get());
    document->Unlock();
    return RefPtr<Document>();
  }
  if (modified) document->SetModified(1);
  document->Unlock();
  document->UpdateWindowTitles();
  return document;
}
