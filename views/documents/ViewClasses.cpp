/*
 * Registers the canvas window class first and then one class for each document kind, stopping at
 * the first failure and returning its status; the counterpart unregisters all three by name.
 */
#include "views/documents/ViewClasses.h"

#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"
#include "views/canvas/DrBmpWin.h"
#include "views/documents/Document.h"

namespace {

constexpr UINT kArrowCursor = 32512;

}  // namespace

Status RegisterViewClasses() {
  if (const Status status = RegisterWindowClass(kCanvasWindowClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE,
                                                0, kArrowCursor, 0, &Window::CommonWndProc)) {
    return status;
  }
  for (DocKind kind : {DocKind::kBitmap, DocKind::kAnimation}) {
    WindowClassInfo info;
    // The status is not needed here, since only a document without kind is refused and the loop
    // names two real kinds.
    KindWindowClassInfo(kind, info);
    if (const Status status = MDIDoc::RegisterWindowClass(info)) return status;
  }
  return 0;
}

void UnregisterViewClasses() {
  UnregisterWindowClass(kCanvasWindowClass);
  UnregisterWindowClass(kBitmapWindowClass);
  UnregisterWindowClass(kAnimationWindowClass);
}
