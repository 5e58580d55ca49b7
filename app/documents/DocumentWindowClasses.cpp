/*
 * Registers and unregisters one window class for each kind in kKinds, building the same class
 * description both times so that the names match.
 */
#include "app/documents/DocumentWindowClasses.h"

#include "framework/core/windows/WindowClass.h"
#include "views/documents/Document.h"

namespace {

constexpr DocKind kKinds[] = {DocKind::kBitmap, DocKind::kAnimation};

}  // namespace

Status RegisterDocumentWindowClasses() {
  for (DocKind kind : kKinds) {
    WindowClassInfo info;
    KindWindowClassInfo(kind, info);
    // The first failure ends the loop and its status goes to the caller.
    if (const Status status = MDIDoc::RegisterWindowClass(info)) return status;
  }
  return 0;
}

void UnregisterDocumentWindowClasses() {
  for (DocKind kind : kKinds) {
    WindowClassInfo info;
    KindWindowClassInfo(kind, info);
    UnregisterWindowClass(info.className.c_str());
  }
}
