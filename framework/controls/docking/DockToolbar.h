// A toolbar control inside a dock window that docks in the frame's
// stations or floats, or, embedded, a plain child dialog of another window.
// Its buttons send their commands to the main window; tooltips come from
// the commands' strings with the shortcut appended. While a floating bar is
// sized, a hidden toolbar measures how the buttons wrap.
#pragma once

#include "framework/controls/docking/PDockWin.h"
#include "platform/commctrl_bars.h"

constexpr UINT kToolbarControlId = 1000;
constexpr UINT kEmbeddedToolbarTemplate = 28020;
constexpr DWORD kDefaultToolbarStyles = 0x40010B4E;

struct ToolbarButtons {
  HINSTANCE bitmapInstance{};
  int bitmapCount = 0;
  UINT_PTR bitmapId = 0;
  const TBBUTTON* buttons = nullptr;
  int buttonCount = 0;
  int buttonWidth = 0;
  int buttonHeight = 0;
  int bitmapWidth = 0;
  int bitmapHeight = 0;
};

class DockToolbar : public PDockWin, public IFrameToolbar {
 public:
  DockToolbar(const ToolbarButtons& buttons, BOOL embedded);
  ~DockToolbar() override;

  // Before the toolbar window exists.
  void SetButtons(const ToolbarButtons& buttons) { m_buttons = buttons; }
  Status Create(BOOL show, int x, int y, uint32_t dockFlags, const String& title, UINT dialogId, HWND parent,
                UINT controlId, DWORD styles);
  // 1 when the toolbar window was made; never without buttons.
  BOOL CreateToolbar(DWORD styles);
  SIZE GetMaxSize() const;
  // The command's string, with " (shortcut)" when the display settings ask.
  virtual Status GetCommandText(String& text, UINT command);

  HWND GetToolbarControl() const override { return m_toolbar; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  Status GetFloatRect(RECT* rect, uint32_t siteKind) override;
  BOOL ConstrainSize(int32_t edge, SIZE* size) override;
  Status AfterMove() override;
  Status GetClientRect(RECT* rect) override;

 private:
  void Layout();
  BOOL OnToolTipText(NMTTDISPINFOA* info);
  // TTN_SHOW puts the button's prompt into the main status bar, TTN_POP "Ready".
  void ShowPrompt(const NMHDR* header);
  // The command of the button under the help point, 0 when none.
  int CommandAtHelpPoint(const HELPINFO* info) const;
  LRESULT OnHelp(HWND window, UINT message, LPARAM lParam);
  void OnCommand(WPARAM wParam);
  void CreateMeasuringToolbar();
  void DestroyMeasuringToolbar();

  ToolbarButtons m_buttons;
  BOOL m_embedded;
  DWORD m_styles = kDefaultToolbarStyles;
  HWND m_toolbar{};
  Window m_measureHost;
  HWND m_measureBar{};
  bool m_listed = false;
};
