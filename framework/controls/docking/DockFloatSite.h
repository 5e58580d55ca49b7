// The main frame's one floating site. Its windows are top-level popups, on
// top, with a thick frame and a small caption the site draws: the title, a
// close button and, on page holders, the page-menu button. The site has no
// window of its own.
#pragma once

#include "framework/controls/docking/DockSite.h"

constexpr DWORD kFloatHostedStyle = 0x86840000;
constexpr DWORD kFloatHostedExStyle = 0x10008;

class DockFloatSite : public DockSite {
 public:
  DockFloatSite() : DockSite(kSiteFloating) {}

  void SetActive(BOOL active) override;

  Status Create(HWND) override { return 0; }
  Status Show(PDockWin* window, BOOL show) override;
  void UpdatePlacement(PDockWin* window, int32_t index) override;
  void GetRect(RECT* rect) const override { *rect = RECT{}; }
  void GetDropRect(RECT* rect) const override { *rect = RECT{}; }
  void FrameRectFor(PDockWin* window, RECT* rect) const override;
  void GetHostedStyles(const PDockWin* window, DWORD* style, DWORD* exStyle) const override;
  void Attach(PDockWin* window) override;
  Status Detach(PDockWin* window, const POINT* point, const DockAnchor* anchor) override;
  Status PlaceAt(PDockWin* window, int left, int top, int x, int y) override;
  void ResizeWindow(PDockWin* window, SIZE size) override;
  BOOL AcceptsDrop(PDockWin*, int, int) override { return TRUE; }
  void GetBorders(const PDockWin* window, RECT* borders) const override;
  BOOL NcPaint(PDockWin* window, HDC dc, HRGN region) override;
  BOOL NcHitTest(PDockWin* window, int x, int y, LRESULT* hit, int32_t* button) override;
  BOOL IsOnCaption(PDockWin* window, int x, int y) override;
  void GetButtonRect(PDockWin* window, RECT* rect, int32_t button) override;
  void RedrawCaption(PDockWin* window) override;
  DockPlacement MakePlacement(PDockWin* window, int x, int y) override;

 private:
  // In window coordinates.
  static RECT CaptionBand(HWND window);
  static RECT ButtonInBand(const RECT& band, int32_t button);
  void PaintCaption(PDockWin* window, HDC dc);
};
