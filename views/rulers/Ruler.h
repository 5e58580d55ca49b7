// The rulers beside the canvas: image-pixel labels and ticks at the view's
// zoom and scroll, and panning the canvas by dragging along them.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

#include "framework/controls/input/MouseTracker.h"
#include "framework/core/windows/Window.h"
#include "platform/notify.h"
#include "views/rulers/RulerScale.h"

// A pan drag's notification to the partner: the new scroll position.
constexpr UINT kRulerPanCode = static_cast<UINT>(-100);

struct RulerPanNotify {
  NMHDR header;
  int32_t scroll;
};
static_assert(sizeof(RulerPanNotify) == 32 && offsetof(RulerPanNotify, scroll) == 24);

class RulerBase : public Window, protected MouseTracker {
 public:
  RulerBase();
  ~RulerBase() override;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetVertical(bool vertical) { m_vertical = vertical; }
  bool IsVertical() const { return m_vertical; }
  // Across the ruler, from the GUI font: text height + 4 for horizontal
  // rulers, digit width + 8 for vertical ones.
  int32_t Thickness() const { return ThicknessFor(m_vertical); }
  static int32_t ThicknessFor(bool vertical);
  void SetScale(std::unique_ptr<RulerScale> scale) { m_scale = std::move(scale); }
  RulerScale* Scale() const { return m_scale.get(); }
  // The window that pans when the ruler is dragged, and gets the focus.
  void SetPartner(Window* partner) { m_partner = partner; }
  // Where image coordinate 0 lies in the client (margin - scroll), the
  // image's length on screen and in image pixels.
  void SetGeometry(int32_t origin, int32_t zoomedLength, int32_t imageLength);
  int32_t Origin() const { return m_origin; }
  // Repaints at once.
  void Refresh();

 protected:
  virtual void DrawScale(HDC dc, const RECT& rect) = 0;
  int32_t ZoomedLength() const { return m_zoomedLength; }
  int32_t ImageLength() const { return m_imageLength; }

  HCURSOR CursorForHit(HWND window, int32_t hit) override;
  BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) override;

 private:
  void OnPaint(HWND window);
  void Paint(HDC dc, const RECT& client);
  int32_t ClientLength() const;

  bool m_vertical = false;
  std::unique_ptr<RulerScale> m_scale;
  bool m_dragging = false;
  int32_t m_dragStartOrigin = 0;
  int32_t m_origin = 0;
  int32_t m_zoomedLength = 1;
  int32_t m_imageLength = 1;
  Window* m_partner = nullptr;
};

class Ruler : public RulerBase {
 public:
  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;

 protected:
  void DrawScale(HDC dc, const RECT& rect) override;
};
