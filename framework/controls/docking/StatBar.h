// The status bar: a status window of panes with texts, icons and tooltips.
// The main frame's is a dock window in the bottom or top station; a
// document window embeds one as a plain child dialog.
#pragma once

#include <vector>

#include "framework/controls/docking/PDockWin.h"
#include "framework/controls/docking/StatBarPane.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/controls/small/ToolTipCtl.h"

constexpr UINT kStatusWindowId = 28343;
constexpr UINT kEmbeddedStatBarTemplate = 28019;
constexpr UINT kStatusBarTitle = 28246;
// What SetPanes redoes.
constexpr int32_t kPaneWidths = 0x1;
constexpr int32_t kPaneIcons = 0x2;
constexpr int32_t kPaneTooltips = 0x4;
constexpr int32_t kPaneEverything = -1;

class StatBar : public PDockWin, public IStatusBar {
 public:
  StatBar(BOOL embedded, DWORD statusStyles) : m_embedded(embedded), m_statusStyles(statusStyles) {}
  ~StatBar() override;

  Status Create(int32_t count, StatBarPane* table, HWND parent, UINT controlId);
  // The widths are written back into the caller's table.
  void SetPanes(int32_t count, StatBarPane* table, int32_t what);
  void SetPaneText(int32_t pane, const char* text, BOOL borders);
  void SetPaneText(int32_t pane, const char* text) override { SetPaneText(pane, text, m_panes.size() > 1); }
  void SetPaneIcon(int32_t pane, uint32_t iconId);
  void ClearPaneIcon(int32_t pane);
  SIZE GetIdealSize() const;
  int32_t HitTestPane(POINT point) const;
  void RemoveTooltips();
  HWND GetStatusWindow() const { return m_status; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void ReleasePlacement() override;
  Status GetFloatRect(RECT* rect, uint32_t siteKind) override;
  BOOL ConstrainSize(int32_t edge, SIZE* size) override;
  Status AfterMove() override;
  Status GetClientRect(RECT* rect) override;
  Status LoadPlacement(const char* title, uint32_t* kind) override;

 protected:
  // Room kept free at the bar's sides for windows of a derived bar; takes
  // effect at the next layout.
  void SetMargins(int32_t left, int32_t right) {
    m_leftMargin = left;
    m_rightMargin = right;
  }
  // A derived bar's new width rule for one pane; the parts are laid out again.
  void SetPaneValue(int32_t pane, int32_t value) {
    if (pane < 0 || static_cast<size_t>(pane) >= m_panes.size()) return;
    m_panes[static_cast<size_t>(pane)].value = value;
    ApplyWidths(nullptr);
  }

 private:
  struct PaneIcon {
    uint32_t id = 0;
    HICON icon{};
  };

  BOOL CreateParts();
  int32_t PaneIndex(int32_t pane) const;
  int32_t PartHeight() const;
  int32_t OldStyleExtra() const { return !m_embedded && m_oldStyle ? 1 : 0; }
  int32_t MeasureWidth(const StatBarPane& pane) const;
  void ApplyWidths(StatBarPane* table);
  void ApplyIcons();
  void ApplyTooltips();
  void Layout(int width, int height);
  LRESULT OnHelp(HWND window, UINT message, LPARAM lParam);
  void FreeIcons();

  BOOL m_embedded;
  DWORD m_statusStyles;
  std::vector<StatBarPane> m_panes;
  StatBarPane* m_createTable = nullptr;  // the caller's, while the window is made
  std::vector<String> m_texts;
  std::vector<PaneIcon> m_icons;
  StaticImageCtl m_container;
  HWND m_status{};
  ToolTipCtl m_tooltips;
  int32_t m_leftMargin = 0;
  int32_t m_rightMargin = 0;
  uint32_t m_oldStyle = 1;
};
