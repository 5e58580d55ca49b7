#include "operations/render/RenderThread.h"

#include "operations/base/DocumentLock.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// What a request's view renders reads the content that commits, undo, redo
// and the layer state change in place under the document's lock.
template <typename Render>
auto UnderDocumentLock(RenderRequest& request, Render render) {
  if (!request.document) return render();
  DocumentLock lock(*request.document);
  return render();
}

}  // namespace

bool RenderThread::Post(UINT message, RenderRequest* request) {
  request->AddRef();
  if (PostThreadMessageA(GetThreadId(), message, 0, reinterpret_cast<LPARAM>(request))) return true;
  request->Release();
  return false;
}

void RenderThread::Sync(HWND window) {
  // Nothing is answered to a window that is gone, and the echo could not
  // come back: without a handle it would be posted to the render thread itself.
  if (!IsWindow(window)) return;
  if (!PostThreadMessageA(GetThreadId(), MsgRenderSync, static_cast<WPARAM>(window.value), 0)) return;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
      if (msg.message == MsgRenderSync) return;
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
  }
}

int RenderThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* request = reinterpret_cast<RenderRequest*>(lParam);
  switch (message) {
    case MsgRender:
    case MsgRenderAlt:
      // The queue takes its own reference; the message's one ends here.
      m_queue.Add(request);
      request->Release();
      break;
    case MsgRenderBlit:
      ComposeThumbnail(*request, lParam);
      request->Release();
      break;
    case MsgRenderSync:
      PostMessageA(HWND(static_cast<uint32_t>(wParam)), MsgRenderSync, 0, 0);
      break;
    default:
      break;
  }
  return 0;
}

void RenderThread::ComposeThumbnail(RenderRequest& request, LPARAM lParam) {
  const Status status = UnderDocumentLock(request, [&request] {
    // Without a document the view composes the content it holds, and checks the frame itself.
    if (!request.document) return request.view->ComposeFrame(request.frame, request.area);
    RefPtr<DocData> content = request.document->Content();
    if (!content || request.frame >= content->FrameCount()) return kStatusInvalidArgument;
    return request.view->ComposeFrame(request.frame, request.area);
  });
  if (IsWindow(request.window)) SendMessageA(request.window, MsgRenderBlit, status == kStatusOk ? 1 : 0, lParam);
}

int RenderThread::OnIdle() {
  if (m_queue.GetCount() == 0) return 0;
  RefPtr<RenderRequest> current = m_queue.GetAs<RenderRequest>(0);
  m_queue.RemoveAt(0);
  for (int32_t i = 0; i < m_queue.GetCount();) {
    RefPtr<RenderRequest> later = m_queue.GetAs<RenderRequest>(i);
    if (later->window != current->window) {
      ++i;
      continue;
    }
    later->view->MergeArea(*current->view, current->area, later->area);
    current = later;
    m_queue.RemoveAt(i);
  }
  UnderDocumentLock(*current, [&current] { current->view->Render(current->area); });
  if (IsWindow(current->window)) SendMessageA(current->window, MsgRender, 0, reinterpret_cast<LPARAM>(current.Get()));
  return m_queue.GetCount() != 0;
}
