// The main frame's status bar: the progress strips of file and tool
// operations at its left, then the message area and the information panes
// the status texts choose for the active document.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/docking/StatBar.h"
#include "framework/controls/small/ProgressCancelBar.h"
#include "views/status/StatusTextMan.h"

// Who stops the operations when a strip's Cancel is pressed.
class ProgressCancel {
 public:
  virtual void CancelFileOps() = 0;
  virtual void CancelToolOps() = 0;

 protected:
  ~ProgressCancel() = default;
};

class MainStatBar : public StatBar, public StatusPaneBar {
 public:
  static constexpr UINT kFileStripId = 1117;
  static constexpr UINT kToolStripId = 1123;
  static constexpr UINT kMessagePaneId = 1316;

  MainStatBar() : StatBar(FALSE, 0) {}

  // The dock window in the bottom station, with both strips hidden.
  Status Create();
  void SetCancel(ProgressCancel* cancel) { m_cancel = cancel; }
  // 0 the file strip, 1 the tool strip.
  ProgressCancelBar& Strip(uint32_t which) { return which == 0 ? m_fileStrip : m_toolStrip; }

  // StatusPaneBar
  void SetPanes(const StatusPane* panes, uint32_t count) override;
  // The message area is written without borders, the panes with them.
  void SetPaneText(int32_t pane, const char* text) override {
    StatBar::SetPaneText(pane, text, pane == 0 ? FALSE : TRUE);
  }
  void SetPaneText(int32_t pane, const String& text) override { SetPaneText(pane, text.c_str()); }
  void SetPaneIcon(int32_t pane, uint32_t icon) override { StatBar::SetPaneIcon(pane, icon); }
  void SetProgressWidths(int32_t fileMinimum, int32_t filePreferred, int32_t toolMinimum,
                         int32_t toolPreferred) override;
  void Relayout(bool redraw) override;
  String DefaultText() override;

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct StripWidths {
    int32_t minimum = 0;
    int32_t preferred = 0;
  };

  int32_t DigitWidth();
  void Layout(int32_t width, int32_t height);
  // The message area takes what the strips and the information panes leave.
  void FitMessageArea(int32_t statusWidth);

  ProgressCancelBar m_fileStrip;
  ProgressCancelBar m_toolStrip;
  // In digits of the bar's font; a preferred width of 0 hides the strip.
  StripWidths m_file;
  StripWidths m_tool;
  // Pane 0 is the message area, the information panes follow.
  std::vector<StatBarPane> m_table;
  int32_t m_infoWidth = 0;
  ProgressCancel* m_cancel = nullptr;
};
