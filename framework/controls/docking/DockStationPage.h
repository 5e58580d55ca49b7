// The page site of a page holder: a child window with a tab strip and one
// page per hosted dock window, the selected page below the strip. It is a
// site of kind 16 among the frame's sites, so tool windows dragged over the
// tabs become pages, and a tab dragged out tears its page off.
#pragma once

#include "framework/controls/docking/DockSite.h"
#include "framework/controls/docking/PageTabCtl.h"
#include "platform/notify.h"

class PageHld;

constexpr UINT kNoPagesTitle = 28280;

class DockStationPage : public DockSite {
 public:
  static constexpr const char* kClassName = "PDOCKSTATIONPAGE";

  explicit DockStationPage(PageHld* holder) : DockSite(kSitePage), m_holder(holder) {}

  PageTabCtl& Tabs() { return m_tabs; }
  const PageTabCtl& Tabs() const { return m_tabs; }
  PageHld* Holder() const { return m_holder; }

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetActive(BOOL active) override {
    m_inactive = active ? 0 : 1;
    if (!active && m_popup) m_inactiveSinceOpen = true;
  }

  void Remove(PDockWin* window) override;
  Status Create(HWND holder) override;
  Status Show(PDockWin* window, BOOL show) override;
  void UpdatePlacement(PDockWin* window, int32_t index) override;
  void GetRect(RECT* rect) const override;
  void GetDropRect(RECT* rect) const override;
  void FrameRectFor(PDockWin* window, RECT* rect) const override;
  void GetHostedStyles(const PDockWin* window, DWORD* style, DWORD* exStyle) const override;
  void Attach(PDockWin* window) override;
  Status Detach(PDockWin* window, const POINT* point, const DockAnchor* anchor) override;
  Status PlaceAt(PDockWin* window, int left, int top, int x, int y) override;
  void ResizeWindow(PDockWin*, SIZE) override {}
  BOOL AcceptsDrop(PDockWin* window, int x, int y) override;
  void GetBorders(const PDockWin*, RECT* borders) const override { *borders = RECT{}; }
  BOOL NcPaint(PDockWin*, HDC, HRGN) override { return FALSE; }
  BOOL NcHitTest(PDockWin*, int, int, LRESULT*, int32_t*) override { return FALSE; }
  BOOL IsOnCaption(PDockWin*, int, int) override { return FALSE; }
  void GetButtonRect(PDockWin*, RECT* rect, int32_t) override { *rect = RECT{}; }
  void RedrawCaption(PDockWin*) override {}
  DockPlacement MakePlacement(PDockWin* window, int x, int y) override;

  void LayoutTabs(const RECT& rect);
  void LayoutPages(const RECT& rect);
  void Relayout();
  void SetHolderTitle();
  // The page drops down below its tab until a click elsewhere closes it.
  void ShowPageMenu(PDockWin* page, const RECT& tab);
  // Closes the open page popup, if any.
  static void EndPageMenuMode();
  // The display rectangle below the tabs, in this window's coordinates.
  RECT PageRect() const;

 private:
  void AddTab(PDockWin* window, int index);
  void OnSelChange();
  BOOL OnToolTipText(NMHDR* header);
  void OnPageMenuNotice(WPARAM wParam);
  // Leaves page-menu mode and starts dragging the holder, floating, from
  // the point in this window's client coordinates.
  void DragHolderAway(POINT point);
  // The open page leaves the popup: its own drag starts at the screen point.
  void TearOffPopup(POINT screen);
  static BOOL PopupFilter(MSG* message, uint32_t stage, void* parameter);
  BOOL FilterPopup(MSG* message, uint32_t stage);
  // 0 over the tabs, the frame and other docking windows; the loop goes on.
  bool IsOffTabs(POINT screen) const;
  bool IsOverOpenTab(POINT screen) const;
  BOOL ClosePopup(const MSG* message, bool store);

  PageHld* m_holder;
  PageTabCtl m_tabs;
  int m_mergeSelection = 0;
  uint32_t m_inactive = 0;
  uint32_t m_armed = 1;
  PDockWin* m_popup = nullptr;
  MSG m_storedMessage{};
  bool m_hasStoredMessage = false;
  bool m_inactiveSinceOpen = false;
  bool m_tornOff = false;
};
