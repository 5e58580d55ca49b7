/*
 * Routes colour changes through the host and tells listeners the outcome. A setter stores nothing
 * itself: it runs a host command, whose handler is expected to call the matching Store method, and
 * only then notifies from the stored values. Outline and fill live here, while the background is
 * read from the active document on each request.
 */
#include "imaging/document/CurrentColors.h"

#include <algorithm>

#include "imaging/document/DocData.h"
#include "platform/window.h"

namespace {

ColorValue Wide(const ColorValue& color) {
  ColorValue wide;
  wide.type = ColorType::Rgba16;
  color.To64(wide, ColorType::Rgba16);
  return wide;
}

}  // namespace

CurrentColors::CurrentColors(CurrentColorsHost& host, const ColorValue& outline, const ColorValue& fill,
                             uint32_t mode)
    : m_host(host), m_outline(outline), m_fill(fill), m_mode(mode) {}

CurrentColors::~CurrentColors() {
  // The background is not handed over, since it belongs to the document. The host must still be
  // alive at this point.
  m_host.SaveColors(Wide(m_outline), Wide(m_fill), m_mode);
}

void CurrentColors::SetOutline(const ColorValue& color, bool makeCurrent) {
  if (makeCurrent) {
    // The mode changes before NotifySet compares against it, so a colour made current is reported
    // once rather than twice.
    m_mode = kOutline;
  }
  // Must come before NotifySet, which reports the stored m_outline and not the argument.
  m_host.ExecuteColorCommand(kCmdOutline, color);
  m_host.SelectSolidFilter(kOutline);
  NotifySet(kOutline);
}

void CurrentColors::SetFill(const ColorValue& color, bool makeCurrent) {
  if (makeCurrent) {
    m_mode = kFill;
  }
  m_host.ExecuteColorCommand(kCmdFill, color);
  m_host.SelectSolidFilter(kFill);
  NotifySet(kFill);
}

void CurrentColors::SetBackground(const ColorValue& color, bool makeCurrent) {
  if (makeCurrent) {
    m_mode = kBackground;
  }
  m_host.ExecuteColorCommand(kCmdBackground, color);
  NotifySet(kBackground);
}

void CurrentColors::SetColor(const ColorValue& color, uint32_t which, bool makeCurrent) {
  switch (which) {
    case kOutline:
      SetOutline(color, makeCurrent);
      break;
    case kFill:
      SetFill(color, makeCurrent);
      break;
    case kBackground:
      SetBackground(color, makeCurrent);
      break;
    // An unknown selector runs no command and notifies nobody.
    default:
      break;
  }
}

// Returns the content that took the colour, or null when no document is active and the colour is
// dropped.
DocData* CurrentColors::StoreBackground(const ColorValue& color) {
  DocData* content = m_host.ActiveContent();
  if (content) {
    content->SetBackground(color);
  }
  return content;
}

ColorValue CurrentColors::GetBackground() {
  DocData* content = m_host.ActiveContent();
  // Without a document the background is transparent black.
  return content ? content->Background() : ColorValue();
}

ColorValue CurrentColors::ColorOf(uint32_t mode) {
  // A mode other than outline or fill reads as the background.
  return mode == kOutline ? m_outline : mode == kFill ? m_fill : GetBackground();
}

void CurrentColors::SetMode(uint32_t mode) {
  m_mode = mode;
  Notify();
}

void CurrentColors::Notify() { NotifyOf(m_mode); }

void CurrentColors::NotifyOf(uint32_t mode) {
  const ColorValue color = ColorOf(mode);
  // A listener must not add or remove listeners from inside this call, as that would invalidate
  // the loop's iterators.
  for (CurColorListener* listener : m_listeners) {
    listener->OnCurrentColorChanged(color, mode);
  }
}

// Setting the fill while the outline is current reports (fill, 1) and then (outline, 0), so
// listeners end on the current colour.
void CurrentColors::NotifySet(uint32_t which) {
  // The current colour alone would leave the well of one set beside it
  // showing the old colour.
  if (which != m_mode) NotifyOf(which);
  Notify();
}

void CurrentColors::NotifyAllModes() {
  // Indexed by the current mode; each row ends with that mode. With fill current the order is 2,
  // 0, 1.
  static constexpr uint32_t kOrder[3][3] = {
      {kBackground, kFill, kOutline}, {kBackground, kOutline, kFill}, {kOutline, kFill, kBackground}};
  const uint32_t mode = m_mode;
  // The table has rows for modes 0 to 2 only.
  if (mode > kBackground) {
    return;
  }
  for (uint32_t reported : kOrder[mode]) {
    // Notify reads m_mode, so the member itself steps through the row; a listener asking for
    // Mode() sees the one being reported.
    m_mode = reported;
    Notify();
  }
  m_mode = mode;
}

void CurrentColors::CycleMode(bool backwards) {
  const bool hasBackground = m_host.ActiveContent() != nullptr;
  if (!backwards) {
    // Forwards runs 0, 1, 2, 0; without a document the background is skipped, giving 0, 1, 0.
    // Backwards is the reverse.
    m_mode = m_mode == kOutline ? kFill : m_mode == kFill ? (hasBackground ? kBackground : kOutline) : kOutline;
  } else {
    m_mode = m_mode == kOutline ? (hasBackground ? kBackground : kFill) : m_mode == kFill ? kOutline : kFill;
  }
  m_host.UpdateColorWells();
}

void CurrentColors::UnregisterWindow(HWND window) {
  const auto found = std::find(m_windows.begin(), m_windows.end(), window);
  if (found != m_windows.end()) {
    m_windows.erase(found);
  }
}

void CurrentColors::BroadcastChanged() const {
  for (HWND window : m_windows) {
    SendMessageA(window, kMsgColorsChanged, 0, 0);
  }
}
