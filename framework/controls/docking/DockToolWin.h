// A dockable tool window: a dock window that always lives as a page of a
// page holder. Tool panels derive from it and bring their template, title
// and icon; one call restores the stored placement, builds a new holder or
// joins the holder of another tool window.
#pragma once

#include "framework/controls/docking/PDockWin.h"

class PageHld;

constexpr UINT kToolWinDragHint = 28278;

class DockToolWin : public PDockWin {
 public:
  explicit DockToolWin(int32_t bitmapId) : m_bitmapId(bitmapId) {}

  // Show bit 0 shows the page; dockFlags 16 makes a page, 0 or a side the
  // site the new holder starts in. 0x40002 when a page finds no holder.
  Status Create(uint32_t showFlags, int x, int y, UINT dialogId, uint32_t dockFlags, uint32_t allowedSites,
                const String& title, DockToolWin* dockWith, uint32_t options, BOOL* loaded);
  PageHld* GetHolder() const;
  int32_t ImageIndex() const { return m_imageIndex; }
  bool IsLent() const { return m_lent != 0; }
  void SetLent(bool lent) { m_lent = lent ? 1 : 0; }
  // Set while the page shows as its holder's page popup; null ends it.
  void SetMenuMode(PageHld* holder) { m_menuHolder = holder; }
  bool IsInMenuMode() const { return m_menuHolder != nullptr; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ReleasePlacement() override {}
  uint32_t DockKind() const override { return kDockKindTool; }
  void BeginDrag(POINT point, uint32_t keyFlags, BOOL) override { PDockWin::BeginDrag(point, keyFlags, TRUE); }
  void DragHint() override;

 private:
  void StepPage(BOOL forward);
  // The gripper strip of the page popup, in window coordinates.
  RECT MenuGripper() const;
  void PaintMenuGripper();

  int32_t m_bitmapId;
  int32_t m_imageIndex = -1;
  uint32_t m_lent = 0;
  PageHld* m_menuHolder = nullptr;
};
