// The render thread: canvas requests wait in a locked queue and are rendered
// in idle time, the requests of one window merged into one; thumbnails are
// composed at once. Every rendering reads the document under its lock, and
// the answer goes back to the window with SendMessage.
#pragma once

#include "framework/core/base/LockedRefList.h"
#include "framework/core/threads/UIThread.h"
#include "operations/render/RenderRequest.h"

// A canvas request of a window that is not (2308) or is (2309) the active one.
constexpr UINT MsgRender = 2308;
constexpr UINT MsgRenderAlt = 2309;
// A thumbnail request; answered with wParam 1 on success, 0 on failure.
constexpr UINT MsgRenderBlit = 2310;
// wParam a window, answered by posting 2311 back once what came before is done.
constexpr UINT MsgRenderSync = 2311;

class RenderThread : public UIThread {
 public:
  RenderThread() = default;
  ~RenderThread() override = default;

  // Posts a request, handing the thread the caller's reference.
  bool Post(UINT message, RenderRequest* request);
  // Posts 2311 for the window, then serves its messages until 2311 comes back;
  // returns at once for a window that is gone.
  void Sync(HWND window);

 protected:
  int OnIdle() override;
  int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ComposeThumbnail(RenderRequest& request, LPARAM lParam);

  LockedRefList m_queue{16, 16};
};
