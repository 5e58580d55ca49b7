// Base of every place that hosts dock windows: the floating site, the four
// stations along the frame's sides and the page site of each page holder.
// Dock windows and the frame's drag treat every site alike through these
// operations; the site does not own the windows it hosts.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/docking/DockPlacement.h"
#include "framework/core/mdi/DockHost.h"
#include "framework/core/windows/Window.h"

class PDockWin;

// Where the pointer holds a window, as fractions of its width and height.
struct DockAnchor {
  double x = 0;
  double y = 0;
};

// Caption buttons.
constexpr int32_t kButtonNone = 0;
constexpr int32_t kButtonClose = 1;
constexpr int32_t kButtonPageMenu = 2;

class DockSite : public Window, public IDockSite {
 public:
  explicit DockSite(uint32_t kind) : m_kind(kind) {}
  ~DockSite() override;

  uint32_t GetKind() const { return m_kind; }
  bool Hosts(const PDockWin* window) const;
  int32_t HostedCount() const { return static_cast<int32_t>(m_hosted.size()); }
  PDockWin* HostedAt(int32_t index) const { return m_hosted[static_cast<size_t>(index)]; }

  // What the frame calls.
  Status CreateSite(HWND frame) override { return Create(frame); }
  void DestroySite() override;
  HWND GetWindow() const override { return GetHandle(); }
  void GetScreenRect(RECT* rect) const override { GetRect(rect); }
  BOOL HasRoom(IDockWin* window, POINT screenPoint) override;
  void SetActive(BOOL) override {}
  void BeginDrag() override {}
  void EndDrag() override {}
  uint32_t GetDockStyles() const override { return m_kind; }
  int32_t GetDockWinCount() const override { return HostedCount(); }
  IDockWin* GetDockWinAt(int32_t index) const override;

  // From the last hosted window to the first, each loses its site.
  virtual void DetachAll();
  virtual void Remove(PDockWin* window);
  virtual Status Create(HWND frame) = 0;
  virtual Status Show(PDockWin* window, BOOL show) = 0;
  virtual void UpdatePlacement(PDockWin* window, int32_t index) = 0;
  // In screen coordinates.
  virtual void GetRect(RECT* rect) const = 0;
  void GetDropRect(RECT* rect) const override = 0;
  virtual void FrameRectFor(PDockWin* window, RECT* rect) const = 0;
  virtual void GetHostedStyles(const PDockWin* window, DWORD* style, DWORD* exStyle) const = 0;
  virtual void Attach(PDockWin* window) = 0;
  // 0x40002 when the window is not hosted here.
  virtual Status Detach(PDockWin* window, const POINT* point, const DockAnchor* anchor) = 0;
  virtual void SaveAll();
  // left, top: where the window's corner goes; x, y: the pointer.
  virtual Status PlaceAt(PDockWin* window, int left, int top, int x, int y) = 0;
  virtual void ResizeWindow(PDockWin* window, SIZE size) = 0;
  virtual BOOL AcceptsDrop(PDockWin* window, int x, int y) = 0;
  // Offsets of the client area inside the window's frame, 0 or negative.
  virtual void GetBorders(const PDockWin* window, RECT* borders) const = 0;
  virtual BOOL NcPaint(PDockWin* window, HDC dc, HRGN region) = 0;
  // Nonzero when the point is on a caption button; hit gets its code.
  virtual BOOL NcHitTest(PDockWin* window, int x, int y, LRESULT* hit, int32_t* button) = 0;
  virtual BOOL IsOnCaption(PDockWin* window, int x, int y) = 0;
  virtual void GetButtonRect(PDockWin* window, RECT* rect, int32_t button) = 0;
  virtual void RedrawCaption(PDockWin* window) = 0;
  // A fresh placement for a window that enters this kind of site at (x, y).
  virtual DockPlacement MakePlacement(PDockWin* window, int x, int y) = 0;

  // The placement takes the site kind and the window's allowed sites and
  // float rectangle, its winRect moves to (x, y), and it becomes the
  // window's record index.
  void FillPlacement(PDockWin* window, DockPlacement placement, int32_t index, int x, int y);
  // Kind, allowed sites, the window rectangle in its parent's client
  // coordinates and the float rectangle.
  void FillFromWindow(PDockWin* window, DockPlacement& placement) const;
  // What AdjustWindowRectEx makes of an empty rectangle.
  static RECT NonClientOf(DWORD style, DWORD exStyle);

 protected:
  void AddHosted(PDockWin* window) { m_hosted.push_back(window); }
  void InsertHosted(PDockWin* window, int32_t index) { m_hosted.insert(m_hosted.begin() + index, window); }
  // false when the window was not hosted.
  bool RemoveHosted(PDockWin* window);
  void NotifySiteChanged(PDockWin* window, BOOL attached);

 private:
  uint32_t m_kind;
  std::vector<PDockWin*> m_hosted;
};
