// The main status bar's texts: which information panes show for the kind of
// the active document, what each pane says by its role, and the temporary
// messages of the message area, each held for its time, with one more
// waiting while another is held.
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/base/String.h"

// Posted to the main window when the held message's time is up.
constexpr uint32_t MsgStatusTextDue = 2381;

// An information pane. In memory only.
struct StatusPane {
  static constexpr uint32_t kFixedWidth = 0;
  static constexpr uint32_t kSampleWidth = 4;
  static constexpr uint32_t kRoleMemory = 2;
  static constexpr uint32_t kRoleSwap = 3;
  static constexpr uint32_t kRoleTool = 4;
  static constexpr uint32_t kRoleSelection = 5;

  uint32_t kind = kFixedWidth;
  uint32_t id = 0;
  uint32_t widthOrSample = 0;  // pixels, or the string id of the sample text
  uint32_t iconSize = 0;
  uint32_t icon = 0;
  uint32_t tooltip = 0;
  uint32_t role = 0;
};

// What the manager needs of the main status bar; pane 0 is the message area.
class StatusPaneBar {
 public:
  virtual void SetPanes(const StatusPane* panes, uint32_t count) = 0;
  virtual void SetPaneText(int32_t pane, const String& text) = 0;
  virtual void SetPaneIcon(int32_t pane, uint32_t icon) = 0;
  // Widths in digits of the bar's font; a preferred width of 0 hides a strip.
  virtual void SetProgressWidths(int32_t fileMinimum, int32_t filePreferred, int32_t toolMinimum,
                                 int32_t toolPreferred) = 0;
  // With redraw the bar is laid out and repainted at once, else laid out.
  virtual void Relayout(bool redraw) = 0;
  // The framework's default text of the message area.
  virtual String DefaultText() = 0;

 protected:
  ~StatusPaneBar() = default;
};

// The millisecond clock and the delayed message of the main window.
class StatusClock {
 public:
  virtual uint32_t Now() = 0;
  // Posts MsgStatusTextDue after the delay; false when it cannot.
  virtual bool PostDue(uint32_t delayMilliseconds) = 0;

 protected:
  ~StatusClock() = default;
};

class StatusTextMan {
 public:
  static constexpr uint32_t kLayoutNone = 4;
  static constexpr uint32_t kMaxPanes = 16;

  StatusTextMan(StatusPaneBar& bar, StatusClock& clock);

  // 0 bitmap, 1 animation (the same panes), 2 no document.
  void SetLayout(uint32_t layout, bool relayout);
  uint32_t Layout() const { return m_layout; }
  // 1 no progress strip, 2 file, 3 tool, 4 both.
  void SetPaneMode(uint32_t mode, bool redraw);
  void ShowMessage(const String& text, uint32_t holdMilliseconds);
  void OnHoldExpired();
  void ShowNoDocument();
  // In byte units of the number format's memory sizes.
  void ShowMemory(uint64_t used, uint64_t total);
  void ShowSwap(uint64_t bytes);
  void SetToolText(const String& text, uint32_t icon);
  void SetPluginText(const String& text) { SetToolText(text, kPluginIcon); }
  void SetSelectionIcon(uint32_t icon);
  void ClearSelectionIcon() { SetSelectionIcon(0); }

  static constexpr uint32_t kPluginIcon = 425;
  static constexpr uint32_t kMaskIcon = 423;
  static constexpr uint32_t kFloatingIcon = 424;

 private:
  struct PaneLayout {
    std::array<StatusPane, kMaxPanes> panes{};
    uint32_t count = 0;
  };
  // 1-based; 0 when the current layout has no pane of the role.
  int32_t PaneOf(uint32_t role) const;

  StatusPaneBar& m_bar;
  StatusClock& m_clock;
  uint32_t m_paneMode = 0;
  uint32_t m_layout = kLayoutNone;
  std::array<PaneLayout, 3> m_layouts;
  uint32_t m_holdEnd;
  bool m_pending = false;
  String m_pendingText;
  uint32_t m_pendingHold = 0;
};
