/*
 * Runs the attach and detach steps of a window-less element and paints the text link. Attaching
 * supplies the host and the font, and painting then picks colours from the state and the enabled
 * flag.
 */
#include "framework/core/menus/UIElement.h"

#include "framework/core/base/TextMeasure.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/window.h"

namespace {

constexpr COLORREF kStateColors[] = {0xff0000, 0x0000ff, 0x800080};  // normal blue, hot red, visited purple

}  // namespace

Status UIElement::Attach(HWND host, const RECT* rect) {
  if (m_attached) {
    return kStatusFailed;
  }
  m_host = host;
  if (rect) {
    m_rect = *rect;
  }
  m_attached = 1;
  // The element already counts as attached while OnAttach runs, and stays attached whatever status
  // it returns.
  return OnAttach();
}

Status UIElement::Detach() {
  if (!m_attached) {
    return kStatusFailed;
  }
  // Runs before the flag is cleared, so the override still sees an attached element; its status is
  // not passed on.
  OnDetach();
  m_attached = 0;
  return 0;
}

void UIElement::Repaint() {
  // Paints at once into the host's client DC, without waiting for a WM_PAINT.
  HDC dc = GetDC(m_host);
  Paint(dc);
  ReleaseDC(m_host, dc);
}

void UIElement::SetRect(const RECT& rect, bool invalidate) {
  m_rect = rect;
  if (invalidate && m_attached && m_host) {
    InvalidateRect(m_host, &m_rect, FALSE);
  }
}

Status HotText::OnAttach() {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  if (cache) {
    // The cache owns the font. Without a cache the link is drawn in the plain default GUI font.
    m_font = (m_style & kStyleBold) ? cache->guiBoldUnderlineFont : cache->guiUnderlineFont;
  }
  return 0;
}

void HotText::Paint(HDC dc) {
  const HGDIOBJ previous = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(DEFAULT_GUI_FONT));
  // A state beyond the table gives black; a disabled link turns gray whatever its state.
  COLORREF color = m_state < 3 ? kStateColors[m_state] : 0;
  if (!IsEnabled()) {
    color = GetSysColor(COLOR_GRAYTEXT);
  }
  SetTextColor(dc, color);
  SetBkColor(dc, GetSysColor(COLOR_APPWORKSPACE));
  SetBkMode(dc, OPAQUE);
  const RECT& rect = GetRect();
  // The opaque fill covers the whole rectangle, so a shorter new text leaves nothing of the old
  // one behind.
  ExtTextOutA(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, m_text.c_str(), m_text.GetLength(), nullptr);
  SelectObject(dc, previous);
}

void HotText::MeasureText(SIZE* size) const { MeasureTextSize(m_font, m_text, size); }

void HotText::SetState(uint32_t state, bool repaint) {
  m_state = state;
  if (repaint) {
    Repaint();
  }
}
