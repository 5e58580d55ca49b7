/*
 * Supplies what document windows share: switching the frame's status layout on focus, fitting to
 * the client area, repainting, and reaching the document's data through the view.
 */
#include "views/windows/DocMdiChild.h"

#include "views/frame/MainViewFrame.h"

LRESULT DocMdiChild::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (ViewFrame* frame = MainViewFrame()) {
      frame->SetStatusLayout(GetDocKind() == 2 ? kStatusLayoutAnimation : kStatusLayoutBitmap, true);
    }
  }
  return MDIChildWin::WindowProc(window, message, wParam, lParam);
}

void DocMdiChild::Layout() { ResizeToClient(GetHandle()); }

void DocMdiChild::RedrawAll(BOOL now) {
  InvalidateRect(GetHandle(), nullptr, TRUE);
  if (now) UpdateWindow(GetHandle());
}

DocData* DocMdiChild::GetDocData() {
  RefPtr<ImageView> view = GetImageView();
  // The caller gets a plain pointer without a reference.
  return view ? view->Data() : nullptr;
}
