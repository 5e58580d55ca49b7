// The picture windows of the main frame: the active one with its marching
// ants, and every window of every open picture document.
#pragma once

#include "framework/core/mdi/MDIFrame.h"
#include "views/canvas/DrBmpWin.h"
#include "views/documents/Document.h"
#include "views/frame/MainViewFrame.h"
#include "views/windows/ImageWin.h"

// Null without an active document window.
inline ImageWin* ActiveImageWin() {
  ViewFrame* frame = MainViewFrame();
  return frame ? dynamic_cast<ImageWin*>(frame->GetActiveChild()) : nullptr;
}

// The marching ants of the active window step on; the frame's timer calls
// this every tick.
inline void AnimateActiveSelection() {
  ImageWin* window = ActiveImageWin();
  if (DrBmpWin* canvas = window ? window->GetCanvas() : nullptr) canvas->AnimateSelectionOutline();
}

template <typename Visit>
void ForEachPictureWindow(Visit visit) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return;
  for (const RefPtr<Doc>& held : frame->GetDocList().Snapshot()) {
    auto* document = dynamic_cast<Document*>(held.Get());
    if (!document || document->Kind() == DocKind::kNone) continue;
    for (int32_t i = 0; i < document->GetViewCount(); ++i) {
      RefPtr<MDIChildWin> view = document->GetViewAt(i);
      if (auto* window = dynamic_cast<ImageWin*>(view.Get())) visit(*window);
    }
  }
}
