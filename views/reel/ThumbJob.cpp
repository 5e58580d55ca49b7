/*
 * Packs a thumbnail's box, content and reply window into a render request, whose view later
 * composes the frame into its own picture.
 */
#include "views/reel/ThumbJob.h"

#include "platform/kernel.h"

Status ThumbView::ComposeFrame(uint32_t frame, const RECT& area) {
  if (!m_content || frame >= m_content->FrameCount()) return kStatusFailed;
  ComposeRequest request;
  // The zoomed size equals the area's size, so the whole frame is scaled into it; the area's
  // position drops out.
  request.rect = {0, 0, area.right - area.left, area.bottom - area.top};
  request.zoomedWidth = request.rect.right;
  request.zoomedHeight = request.rect.bottom;
  request.frame = frame;
  m_content->Lock();
  const Status status = ::ComposeFrame(*m_content, request, picture);
  m_content->Unlock();
  composedOn = GetCurrentThreadId();
  return status;
}

ThumbJob::ThumbJob(HWND reply, const RECT& box, DocData* content, uint32_t frameIndex, uint32_t item, Doc* owner)
    : itemId(item), keep(owner) {
  window = reply;
  area = box;
  view.Set(new ThumbView(content));
  frame = frameIndex;
}
