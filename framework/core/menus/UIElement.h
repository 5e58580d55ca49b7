// Window-less elements painted into a host window, among them a text link.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/gdi.h"

// An element lives inside a host window and has only a rectangle, an enabled flag and an attached
// flag. Attach stores the host and calls OnAttach, Detach calls OnDetach, and derived classes draw
// in Paint, using the host's client coordinates.
class UIElement {
 public:
  UIElement() = default;
  UIElement(const UIElement&) = delete;
  UIElement& operator=(const UIElement&) = delete;
  virtual ~UIElement() = default;
  virtual Status OnAttach() { return 0; }
  virtual Status OnDetach() { return 0; }
  virtual void Paint(HDC) {}

  // 0x40002 when already attached; the rectangle is taken without invalidating.
  Status Attach(HWND host, const RECT* rect);
  // 0x40002 when not attached.
  Status Detach();
  void Repaint();
  void SetRect(const RECT& rect, bool invalidate);
  const RECT& GetRect() const { return m_rect; }
  HWND GetHost() const { return m_host; }
  bool IsAttached() const { return m_attached != 0; }
  // Only sets the flag; the new look appears at the next paint.
  void Enable(bool enabled) { m_enabled = enabled ? 1 : 0; }
  bool IsEnabled() const { return m_enabled != 0; }

 private:
  uint32_t m_enabled = 1;
  // Kept after Detach, so test IsAttached rather than this handle.
  HWND m_host{};
  RECT m_rect{};
  uint32_t m_attached = 0;
};

// A one-line text link whose colour follows its state. The owner sets the state; the class does no
// mouse handling itself.
class HotText : public UIElement {
 public:
  static constexpr uint32_t kStyleBold = 2;
  enum State : uint32_t { kNormal = 0, kHot = 1, kVisited = 2 };

  // The style is read in OnAttach to choose the font, so it is fixed at construction.
  explicit HotText(uint32_t style = 0) : m_style(style) {}
  Status OnAttach() override;
  void Paint(HDC dc) override;

  void MeasureText(SIZE* size) const;
  void SetState(uint32_t state, bool repaint);
  uint32_t GetState() const { return m_state; }
  // Does not repaint, unlike SetState, which can do so on request.
  void SetText(const String& text) { m_text = text; }
  void SetTarget(const String& target) { m_target = target; }
  const String& GetTarget() const { return m_target; }

 private:
  // Borrowed from the GdiCache and not deleted here; null until an attach finds a cache.
  HFONT m_font{};
  uint32_t m_style;
  uint32_t m_state = kNormal;
  // Only stored and handed back; painting does not use it.
  String m_target;
  String m_text;
};
