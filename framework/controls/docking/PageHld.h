// A page holder: a dock window whose client is a tabbed page site. Tool
// windows live as its pages. It shows them as tabs, or in page-menu mode as
// a strip of flat tab buttons. Holders are numbered so that a page's
// stored placement finds its holder again.
#pragma once

#include "framework/controls/docking/DockStationPage.h"
#include "framework/controls/docking/PDockWin.h"

constexpr uint32_t kPageMenuStyle = 0x1;
constexpr uint32_t kPageMenuSites = kSiteTop | kSiteBottom | kSitePage;
constexpr UINT kHolderDragHint = 28278;

class PageHld : public PDockWin, public IPageHolder {
 public:
  // -1 takes the next number; a given id moves the counter past it.
  explicit PageHld(uint32_t id);
  ~PageHld() override;

  // The process-wide image list of the page icons.
  static HIMAGELIST CreatePageImageList(int cx, int cy);
  static HIMAGELIST PageImages();
  static void DestroyPageImageList();
  static SIZE PageIconSize();
  // The holder the page's record 0 names, made when there is none.
  static PageHld* FindOrCreateHolder(PDockWin* window);

  Status CreateHolder(uint32_t flags, int x, int y, uint32_t dockFlags, uint32_t allowedSites, const String& title,
                      BOOL ignoreStored);
  void SetStyle(uint32_t style, BOOL resize);
  uint32_t GetStyle() const { return m_style; }
  void ToggleMode();
  Status AddPage(PDockWin* window, int index, BOOL select);
  int FindPage(const PDockWin* window) const { return m_pageSite.Tabs().FindPage(window); }
  // The holder's client is the rectangle; its default rectangle the frame
  // a floating holder has around it.
  void SetWinRect(const RECT& rect);
  void SetDefaultRect(const RECT& rect) { m_defaultRect = rect; }
  static void FloatFrameRect(RECT* rect);
  void MenuModeSize(RECT* rect);
  int MenuModeExtraWidth() const;
  const RECT& TabsRect() const { return m_tabsRect; }
  void SetTabsRect(const RECT& rect) { m_tabsRect = rect; }
  DockStationPage& PageSite() { return m_pageSite; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ReleasePlacement() override {}
  uint32_t DockKind() const override { return kDockKindPageHolder; }
  BOOL ConstrainSize(int32_t edge, SIZE* size) override;
  void Activate() override;
  void BeginDrag(POINT point, uint32_t keyFlags, BOOL showHint) override;
  void DragHint() override;
  Status EndDrag() override;
  Status GetClientRect(RECT* rect) override;
  void BeforeMove(int x, int y, DockAnchor anchor, uint32_t keyFlags) override;
  void TogglePageMenuMode() override { ToggleMode(); }
  BOOL IsPageMenuMode() const override { return (m_style & kPageMenuStyle) != 0; }

  // What the frame asks.
  IDockSite* GetPageSite() override { return &m_pageSite; }
  uint32_t GetHolderId() const override { return m_holderId; }
  int32_t GetPageCount() const override { return m_pageSite.Tabs().GetCount(); }
  HWND GetPageAt(int32_t index) const override;
  int32_t FindPage(HWND window) const override;
  HWND GetCurrentPage() const override;

 private:
  PDockWin* SelectedPage() const;
  int MinimumTabsWidth() const;
  void Layout();

  DockStationPage m_pageSite{this};
  RECT m_defaultRect{0, 0, 360, 100};
  uint32_t m_holderId;
  uint32_t m_style = 0;
  uint32_t m_dragKeys = 0;
  RECT m_tabsRect{};
  uint32_t m_savedAllowedSites = 15;
};
