// Base of every document: the windows that show it (its views), which of
// them is active, change notices to them, its process-unique id and its
// modified flag. Each view holds a reference to its document and the
// document one to each view, until the view is removed.
#pragma once

#include <cstdint>

#include "framework/core/base/LockedRefList.h"
#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "platform/types.h"

class MDIChildWin;

class Doc : public RefObject {
 public:
  Doc();
  ~Doc() override;

  // Every view but the sender gets the notice, while the view list stays locked.
  virtual void UpdateAllViews(MDIChildWin* sender, LPARAM hint, LPARAM param);
  virtual void UpdateAllViewsNow(MDIChildWin* sender, LPARAM hint);
  // Invalidates the view's window (erasing when hint is nonzero); with a
  // param, repaints it at once.
  virtual void UpdateView(MDIChildWin* view, LPARAM hint, LPARAM param);
  virtual void UpdateViewNow(MDIChildWin* view, LPARAM hint);

  // The view's document becomes this one; the list takes a reference. 0.
  int32_t AddView(MDIChildWin* view);
  // 0x40002 when the view is not listed; else its document is cleared and
  // the list's reference released.
  int32_t RemoveView(MDIChildWin* view);
  // Null for an index outside the list.
  RefPtr<MDIChildWin> GetViewAt(int32_t index);
  // Null while the active index is not a listed view.
  RefPtr<MDIChildWin> GetActiveView();
  // A view that is not listed leaves the active index.
  void SetActiveView(MDIChildWin* view);
  int32_t GetViewCount() { return m_views.GetCount(); }
  int32_t IndexOfView(const MDIChildWin* view);

  uint32_t GetId() const { return m_id; }
  uint32_t IsModified() const { return m_modified; }
  void SetModified(uint32_t modified) { m_modified = modified; }
  uint32_t IsUpdating() const { return m_updating; }

 protected:
  LockedRefList m_views{16, 16};

 private:
  uint32_t m_modified = 0;
  uint32_t m_id;
  int32_t m_activeView = 0;
  uint32_t m_updating = 0;
};
