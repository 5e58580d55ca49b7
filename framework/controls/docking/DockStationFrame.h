// A dock station along one side of the main frame: a child window of the
// frame that lays its windows out in rows. Its depth is the sum of the row
// heights; when that changes the frame lays its client area out again.
// Rows work in row coordinates: x along the row, y across it, which for
// left and right stations is the screen's y and x.
#pragma once

#include "framework/controls/docking/DockSite.h"
#include "framework/controls/docking/DockStationRows.h"

struct DockingSettings;

// The gripper before a docked window's client area, and its close button.
constexpr int kGripperSize = 15;
constexpr int kGripperButtonBand = 14;

class DockStationFrame : public DockSite {
 public:
  static constexpr const char* kClassName = "Pavix.DockStationFrame";
  // A band's first pixels open a row before it.
  static constexpr int kNewRowZone = 3;

  DockStationFrame(uint32_t side, const DockingSettings* settings) : DockSite(side), m_settings(settings) {}

  bool IsVertical() const { return (GetKind() & (kSiteLeft | kSiteRight)) != 0; }
  DockStationRows& Rows() { return m_rows; }

  void BeginDrag() override { m_rows.CommitLayout(); }
  void EndDrag() override { m_rows.CommitLayout(); }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(HWND frame) override;
  Status Show(PDockWin* window, BOOL show) override;
  void UpdatePlacement(PDockWin* window, int32_t index) override;
  void GetRect(RECT* rect) const override;
  void GetDropRect(RECT* rect) const override;
  void FrameRectFor(PDockWin* window, RECT* rect) const override;
  void GetHostedStyles(const PDockWin* window, DWORD* style, DWORD* exStyle) const override;
  void Attach(PDockWin* window) override;
  Status Detach(PDockWin* window, const POINT* point, const DockAnchor* anchor) override;
  Status PlaceAt(PDockWin* window, int left, int top, int x, int y) override;
  void ResizeWindow(PDockWin* window, SIZE size) override;
  BOOL AcceptsDrop(PDockWin* window, int x, int y) override;
  void GetBorders(const PDockWin* window, RECT* borders) const override;
  BOOL NcPaint(PDockWin* window, HDC dc, HRGN region) override;
  BOOL NcHitTest(PDockWin* window, int x, int y, LRESULT* hit, int32_t* button) override;
  BOOL IsOnCaption(PDockWin* window, int x, int y) override;
  void GetButtonRect(PDockWin* window, RECT* rect, int32_t button) override;
  void RedrawCaption(PDockWin* window) override;
  DockPlacement MakePlacement(PDockWin* window, int x, int y) override;

  // Whether the frame keeps enough room for documents with the window's
  // rectangle (row coordinates) in this station.
  bool HasRoomFor(const RECT& rect) const;
  bool CanJoinRow(PDockWin* window, const RECT& rect, int32_t row, int32_t currentRow);

 private:
  RECT Swap(const RECT& rect) const;
  POINT ToRow(int x, int y) const;
  // The window's frame size, along and across the row.
  RECT EntryRectFor(PDockWin* window, int32_t along) const;
  RECT RowRect(int32_t row);
  bool FitInRow(int32_t row, PDockWin* window, int32_t x, bool noPushRight, bool keepX);
  // In window coordinates; empty for windows without decoration.
  RECT GripperOf(const PDockWin* window) const;
  RECT CloseBandOf(const PDockWin* window) const;
  void PaintGripper(PDockWin* window, HDC dc);
  void Relayout();
  // The frame lays out again when the strip changed, otherwise the station.
  void AfterRowsChanged(const RECT& stripBefore, bool keepRows);
  void OnSize(UINT type, int width, int height);

  const DockingSettings* m_settings;
  DockStationRows m_rows;
  RECT m_clientExtent{};
  uint32_t m_inLayout = 0;
  uint32_t m_depthChanged = 0;
};
