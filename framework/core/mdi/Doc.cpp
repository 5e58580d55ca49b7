#include "framework/core/mdi/Doc.h"

#include "framework/core/mdi/MDIChildWin.h"
#include "platform/window.h"

namespace {

// Documents are numbered from 256 on, once each per process.
uint32_t g_nextDocId = 256;

}  // namespace

Doc::Doc() : m_id(g_nextDocId++) {}

// Every listed view holds a reference to its document, so none can still
// point here; the list releases the views.
Doc::~Doc() = default;

void Doc::UpdateAllViews(MDIChildWin* sender, LPARAM hint, LPARAM param) {
  m_views.Lock();
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    if (view.Get() != sender) UpdateView(view.Get(), hint, param);
  }
  m_views.Unlock();
}

void Doc::UpdateAllViewsNow(MDIChildWin* sender, LPARAM hint) {
  m_views.Lock();
  m_updating = 1;
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    if (view.Get() != sender) UpdateViewNow(view.Get(), hint);
  }
  m_updating = 0;
  m_views.Unlock();
}

void Doc::UpdateView(MDIChildWin* view, LPARAM hint, LPARAM param) {
  const HWND window = view->GetHandle();
  InvalidateRect(window, nullptr, hint ? TRUE : FALSE);
  if (param) RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

void Doc::UpdateViewNow(MDIChildWin* view, LPARAM) { UpdateView(view, 0, 0); }

int32_t Doc::AddView(MDIChildWin* view) {
  view->SetDoc(this);
  return m_views.Add(view);
}

int32_t Doc::RemoveView(MDIChildWin* view) {
  const int32_t index = m_views.IndexOf(view);
  if (index < 0) return kStatusFailed;
  // The view's reference may be the last one to this document.
  const RefPtr<Doc> self(this);
  const RefPtr<MDIChildWin> held(view);
  view->SetDoc(nullptr);
  m_views.RemoveAt(index);
  return 0;
}

RefPtr<MDIChildWin> Doc::GetViewAt(int32_t index) { return m_views.GetAs<MDIChildWin>(index); }

RefPtr<MDIChildWin> Doc::GetActiveView() { return m_views.GetAs<MDIChildWin>(m_activeView); }

void Doc::SetActiveView(MDIChildWin* view) {
  const int32_t index = m_views.IndexOf(view);
  if (index >= 0) m_activeView = index;
}

int32_t Doc::IndexOfView(const MDIChildWin* view) { return m_views.IndexOf(view); }
