/*
 * Routes texts and icons to status bar panes by role, and times the messages of pane 0. SetLayout
 * chooses the pane set, and PaneOf then finds a role's number in it, so updates for a role the
 * layout lacks are dropped. ShowMessage either shows a text at once or parks it until the clock's
 * posted message leads to OnHoldExpired.
 */
#include "views/status/StatusTextMan.h"

#include "framework/controls/format/FormatNumber.h"

namespace {

constexpr uint32_t kTextIconSize = 24;
constexpr int32_t kStripMinimumDigits = 25;
constexpr int32_t kStripPreferredDigits = 50;
constexpr uint32_t kMemoryTextId = 5110;
constexpr uint32_t kMemoryFormat = 0x50012;

StatusPane Pane(uint32_t kind, uint32_t id, uint32_t widthOrSample, uint32_t iconSize, uint32_t icon,
                uint32_t tooltip, uint32_t role) {
  return StatusPane{kind, id, widthOrSample, iconSize, icon, tooltip, role};
}

const StatusPane kSelectionPane = Pane(StatusPane::kFixedWidth, 1321, 24, 0, 0, 5379, StatusPane::kRoleSelection);
const StatusPane kToolPane = Pane(StatusPane::kSampleWidth, 1320, 5374, kTextIconSize, 420, 5375, StatusPane::kRoleTool);
const StatusPane kMemoryPane =
    Pane(StatusPane::kSampleWidth, 1174, 5160, kTextIconSize, 422, 5151, StatusPane::kRoleMemory);
const StatusPane kSwapPane = Pane(StatusPane::kSampleWidth, 1175, 5161, kTextIconSize, 421, 5152, StatusPane::kRoleSwap);

}  // namespace

StatusTextMan::StatusTextMan(StatusPaneBar& bar, StatusClock& clock)
    : m_bar(bar), m_clock(clock), m_holdEnd(clock.Now()) {
  for (uint32_t layout = 0; layout < 2; ++layout) {
    m_layouts[layout].panes = {kSelectionPane, kToolPane, kMemoryPane, kSwapPane};
    m_layouts[layout].count = 4;
  }
  m_layouts[2].panes = {kMemoryPane, kSwapPane};
  m_layouts[2].count = 2;
}

void StatusTextMan::SetLayout(uint32_t layout, bool relayout) {
  if (layout == m_layout) return;
  // Bitmaps and animations show the same panes, so their texts stay.
  if (layout <= 1 && m_layout <= 1) return;
  if (m_layout < m_layouts.size()) {
    // Old texts are cleared before the switch because the numbers change meaning: pane 1 is the
    // selection in layout 0 but memory in layout 2. The initial kLayoutNone lies past the array
    // and has nothing to clear.
    for (uint32_t i = 0; i < m_layouts[m_layout].count; ++i) m_bar.SetPaneText(static_cast<int32_t>(i + 1), "");
  }
  m_layout = layout;
  if (m_layout < m_layouts.size()) m_bar.SetPanes(m_layouts[m_layout].panes.data(), m_layouts[m_layout].count);
  if (relayout) m_bar.Relayout(false);
}

void StatusTextMan::SetPaneMode(uint32_t mode, bool redraw) {
  // m_paneMode starts at 0, outside the accepted range, so a first call with mode 1 still sets the
  // widths.
  if (mode == m_paneMode || mode < 1 || mode > 4) return;
  m_paneMode = mode;
  const bool file = mode == 2 || mode == 4;
  const bool tool = mode == 3 || mode == 4;
  m_bar.SetProgressWidths(file ? kStripMinimumDigits : 0, file ? kStripPreferredDigits : 0,
                          tool ? kStripMinimumDigits : 0, tool ? kStripPreferredDigits : 0);
  if (redraw) m_bar.Relayout(true);
}

void StatusTextMan::ShowMessage(const String& text, uint32_t hold) {
  const uint32_t now = m_clock.Now();
  // The unsigned difference keeps the comparison right across the clock's wrap.
  const int32_t remaining = static_cast<int32_t>(m_holdEnd - now);
  if (remaining > 0) {
    const bool scheduled = m_pending;
    // A newer text replaces the one already waiting.
    m_pendingText = text;
    m_pending = true;
    // The time spent waiting counts toward the hold: 5000 ms asked with 2000 remaining leaves 3000
    // after the text appears. A hold no longer than the wait leaves 0, so the text appears but the
    // next message may replace it at once.
    m_pendingHold = hold > static_cast<uint32_t>(remaining) ? hold - static_cast<uint32_t>(remaining) : 0;
    // One posted message serves whichever text is waiting when it arrives, so a replacement posts
    // no second one.
    if (!scheduled) m_clock.PostDue(static_cast<uint32_t>(remaining));
    return;
  }
  m_holdEnd = now + hold;
  m_bar.SetPaneText(0, text);
  // The hold may have run out before its posted message arrived; the older waiting text is dropped
  // so that it cannot overwrite this one.
  m_pending = false;
}

void StatusTextMan::OnHoldExpired() {
  if (!m_pending) return;
  m_bar.SetPaneText(0, m_pendingText);
  m_pending = false;
  m_holdEnd = m_clock.Now() + m_pendingHold;
}

void StatusTextMan::ShowNoDocument() {
  SetPaneMode(1, false);
  SetLayout(2, true);
  m_bar.SetPaneText(0, m_bar.DefaultText());
}

int32_t StatusTextMan::PaneOf(uint32_t role) const {
  if (m_layout >= m_layouts.size()) return 0;
  const PaneLayout& layout = m_layouts[m_layout];
  for (uint32_t i = 0; i < layout.count; ++i) {
    if (layout.panes[i].role == role) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

void StatusTextMan::ShowMemory(uint64_t used, uint64_t total) {
  const int32_t pane = PaneOf(StatusPane::kRoleMemory);
  // Pane 0 is the message area, so writing without this test would overwrite the current message.
  if (pane == 0) return;
  String format, usedText, totalText, text;
  format.LoadString(kMemoryTextId);
  FormatNumber(usedText, static_cast<double>(used), kMemoryFormat, 0);
  FormatNumber(totalText, static_cast<double>(total), kMemoryFormat, 0);
  text.Format(format.c_str(), usedText.c_str(), totalText.c_str());
  m_bar.SetPaneText(pane, text);
}

void StatusTextMan::ShowSwap(uint64_t bytes) {
  const int32_t pane = PaneOf(StatusPane::kRoleSwap);
  if (pane == 0) return;
  String text;
  FormatNumber(text, static_cast<double>(bytes), kMemoryFormat, 0);
  m_bar.SetPaneText(pane, text);
}

void StatusTextMan::SetToolText(const String& text, uint32_t icon) {
  const int32_t pane = PaneOf(StatusPane::kRoleTool);
  if (pane == 0) return;
  m_bar.SetPaneText(pane, text);
  m_bar.SetPaneIcon(pane, icon);
}

void StatusTextMan::SetSelectionIcon(uint32_t icon) {
  if (const int32_t pane = PaneOf(StatusPane::kRoleSelection)) m_bar.SetPaneIcon(pane, icon);
}
