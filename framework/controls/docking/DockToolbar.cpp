/*
 * Wraps a common-controls toolbar in a dialog that is either a dockable bar or, when m_embedded is
 * set, a plain child of another dialog; the flag picks the base class for messages and the
 * receiver of commands. The real toolbar is made in WM_INITDIALOG, and its one-row size from
 * GetMaxSize then drives docking sizes and Layout. For a floating bar, ConstrainSize tries
 * proposed sizes on a second, hidden toolbar, which is kept for the length of a sizing loop. One
 * string per command serves both tooltip and status bar, split at its line feed.
 */
#include "framework/controls/docking/DockToolbar.h"

#include <cstdio>

#include "framework/core/app/AppModule.h"
#include "framework/core/app/Application.h"
#include "framework/core/keys/ShortcutKeys.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/messages.h"
#include "platform/notify.h"

namespace {

constexpr UINT kAllowedStations = 15;
constexpr int kHelpIdBase = 0x10000;
constexpr int kTipLength = 80;

HWND MainWindow() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame ? frame->GetHandle() : HWND();
}

}  // namespace

DockToolbar::DockToolbar(const ToolbarButtons& buttons, BOOL embedded) : m_buttons(buttons), m_embedded(embedded) {}

// Covers a bar that goes away while the measuring toolbar still exists, as in the middle of a
// sizing loop.
DockToolbar::~DockToolbar() { DestroyMeasuringToolbar(); }

// Zero styles keep the ones already set. An embedded bar uses only the parent, control id and
// styles; position, title, dialog id and dock flags count for a dockable bar alone.
Status DockToolbar::Create(BOOL show, int x, int y, uint32_t dockFlags, const String& title, UINT dialogId,
                           HWND parent, UINT controlId, DWORD styles) {
  if (styles) m_styles = styles;
  if (m_embedded) return CreateModeless(kEmbeddedToolbarTemplate, parent, controlId);
  DockCreateRequest request;
  request.flags = show ? 1 : 0;
  request.x = x;
  request.y = y;
  request.templateId = dialogId;
  request.dockFlags = dockFlags;
  request.allowedSites = kAllowedStations;
  request.title = title;
  const Status status = PDockWin::Create(request);
  if (status) return status;
  if (MDIFrame* frame = MDIFrame::GetMain()) {
    frame->AddToolbar(this);
    // Set only once the frame has been given the bar, so that OnDestroy takes out only a bar that
    // was added.
    m_listed = true;
  }
  return 0;
}

BOOL DockToolbar::CreateToolbar(DWORD styles) {
  if (m_buttons.buttonCount <= 0 || !m_buttons.buttons) return FALSE;
  m_toolbar = CreateToolbarEx(GetHandle(), styles, kToolbarControlId, m_buttons.bitmapCount, m_buttons.bitmapInstance,
                              m_buttons.bitmapId, m_buttons.buttons, m_buttons.buttonCount, m_buttons.buttonWidth,
                              m_buttons.buttonHeight, m_buttons.bitmapWidth, m_buttons.bitmapHeight, sizeof(TBBUTTON));
  return m_toolbar ? TRUE : FALSE;
}

SIZE DockToolbar::GetMaxSize() const {
  SIZE size{0, 0};
  if (m_toolbar) SendMessageA(m_toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  return size;
}

// The string resource has the command's own id and holds the prompt, a line feed and the tip. Keys
// are appended at the end and so join the tip: "Save the file\nSave" becomes "Save the file\nSave
// (Ctrl+S)". Embedded bars get the text without keys.
Status DockToolbar::GetCommandText(String& text, UINT command) {
  text.LoadString(command);
  AppModule* module = AppModule::Get();
  Application* application = Application::Get();
  const auto* shortcuts = application ? dynamic_cast<const ShortcutKeys*>(application->GetShortcuts()) : nullptr;
  if (m_embedded || !module || !module->GetDisplaySettings().showKeyInTooltip || !shortcuts) return 0;
  String keys;
  if (shortcuts->GetShortcutText(command, keys) == 0 && !keys.IsEmpty()) {
    text += " (";
    text += keys;
    text += ")";
  }
  return 0;
}

void DockToolbar::OnDestroy() {
  if (m_embedded) return;
  if (m_listed) {
    if (MDIFrame* frame = MDIFrame::GetMain()) frame->RemoveToolbar(this);
    m_listed = false;
  }
  PDockWin::OnDestroy();
}

// Docked sizes come from the one-row size plus a small margin, with the sides swapped for a
// vertical station. Buttons of 200 by 24 ask for 202 by 28 at the top or bottom and 26 by 202 at
// the left or right.
Status DockToolbar::GetFloatRect(RECT* rect, uint32_t siteKind) {
  const SIZE max = GetMaxSize();
  if (siteKind & (kSiteTop | kSiteBottom)) {
    *rect = RECT{0, 0, max.cx + 2, max.cy + 4};
  } else if (siteKind & (kSiteLeft | kSiteRight)) {
    *rect = RECT{0, 0, max.cy + 2, max.cx + 2};
  } else {
    return PDockWin::GetFloatRect(rect, siteKind);
  }
  return 0;
}

// Answers the one-row size, not the window's present client area; Layout therefore calls the
// system function with a leading :: to get the real one.
Status DockToolbar::GetClientRect(RECT* rect) {
  const SIZE max = GetMaxSize();
  *rect = RECT{0, 0, max.cx, max.cy};
  return 0;
}

Status DockToolbar::AfterMove() {
  Layout();
  return 0;
}

void DockToolbar::Layout() {
  if (!m_toolbar) return;
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  const SIZE max = GetMaxSize();
  // An embedded bar has no dock site, so it is treated as floating and its toolbar fills the
  // client area.
  const uint32_t kind = m_embedded ? kSiteFloating : GetSiteKind();
  RECT placed{0, 0, client.right, client.bottom};
  if (kind & (kSiteLeft | kSiteRight)) {
    placed = RECT{0, 0, max.cy + 1, max.cx};
  } else if (kind & (kSiteTop | kSiteBottom)) {
    placed = RECT{0, 2, max.cx, 2 + max.cy};
  } else if (!m_embedded) {
    // Only a floating bar records its size here, so docking does not overwrite the size it floats
    // back to.
    SetFloatRect(client);
  }
  SetWindowPos(m_toolbar, HWND(), placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Builds a twin with the same buttons and styles, so that it wraps as the real toolbar would. Its
// host is an empty popup that is not made visible. A nonzero result from creating the host means
// failure; m_measureBar then stays null and ConstrainSize leaves the proposed size alone.
void DockToolbar::CreateMeasuringToolbar() {
  if (m_measureBar) return;
  if (m_buttons.buttonCount <= 0 || !m_buttons.buttons ||
      m_measureHost.Create("PKFLOAT", "", WS_POPUP, 0, 0, 0, 0, 0, HWND(), nullptr, 0)) {
    return;
  }
  m_measureBar = CreateToolbarEx(m_measureHost.GetHandle(), m_styles, kToolbarControlId, m_buttons.bitmapCount,
                                 m_buttons.bitmapInstance, m_buttons.bitmapId, m_buttons.buttons,
                                 m_buttons.buttonCount, m_buttons.buttonWidth, m_buttons.buttonHeight,
                                 m_buttons.bitmapWidth, m_buttons.bitmapHeight, sizeof(TBBUTTON));
}

void DockToolbar::DestroyMeasuringToolbar() {
  // Destroying the host destroys the toolbar inside it, so its handle only needs clearing.
  if (m_measureHost.GetHandle()) m_measureHost.Destroy();
  m_measureBar = HWND();
}

// Sizes the measuring toolbar as proposed, lets it wrap its buttons, and replaces the proposal
// with the extent they really take. Outside a sizing loop the measuring toolbar is made and
// destroyed within this call.
BOOL DockToolbar::ConstrainSize(int32_t, SIZE* size) {
  if (m_embedded || IsDockedInStation()) return 0;
  const bool ownMeasure = !m_measureBar;
  if (ownMeasure) CreateMeasuringToolbar();
  if (m_measureBar) {
    SetWindowPos(m_measureBar, HWND(), 0, 0, size->cx, size->cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT all{};
    const int count = static_cast<int>(SendMessageA(m_measureBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      RECT button{};
      SendMessageA(m_measureBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
      UnionRect(&all, &all, &button);
    }
    // Right and bottom count from the toolbar's corner, so a margin above the buttons is included.
    // Two rows of three 24 by 22 buttons starting at y 2 join to {0, 2, 72, 46} and give 72 by 46.
    if (count > 0) *size = SIZE{all.right, all.bottom};
  }
  if (ownMeasure) DestroyMeasuringToolbar();
  return 0;
}

BOOL DockToolbar::OnToolTipText(NMTTDISPINFOA* info) {
  UINT command = static_cast<UINT>(info->hdr.idFrom);
  // With this flag idFrom is a window handle rather than a command, so the control's id is looked
  // up.
  if (info->uFlags & TTF_IDISHWND) command = static_cast<UINT>(GetDlgCtrlID(HWND(static_cast<uint32_t>(info->hdr.idFrom))));
  String text;
  GetCommandText(text, command);
  const int lineFeed = text.FindChar('\n');
  // Text without a line feed has no tip part and gives an empty tip.
  const String tip = lineFeed >= 0 ? text.Mid(lineFeed + 1, text.GetLength() - lineFeed - 1) : String();
  // Cuts a longer tip to 79 characters and the terminator, which is what szText holds.
  std::snprintf(info->szText, kTipLength, "%s", tip.c_str());
  info->lpszText = info->szText;
  // Raises the tip window above the others without moving, sizing or activating it.
  SetWindowPos(info->hdr.hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void DockToolbar::ShowPrompt(const NMHDR* header) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return;
  if (header->code == TTN_POP) {
    frame->SetStatusReady();
    return;
  }
  // While a button's tip shows, the status bar shows its prompt, as for a menu item.
  String text;
  GetCommandText(text, static_cast<UINT>(header->idFrom));
  const int lineFeed = text.FindChar('\n');
  // The prompt is the part before the line feed, or the whole text when there is none.
  frame->SetStatusText(lineFeed >= 0 ? text.Left(lineFeed).c_str() : text.c_str());
}

int DockToolbar::CommandAtHelpPoint(const HELPINFO* info) const {
  if (!m_toolbar || !info) return 0;
  POINT point = info->MousePos;
  ScreenToClient(m_toolbar, &point);
  // The hit test is negative off the buttons and on separators, and both count as no command. It
  // expects toolbar client coordinates, hence the conversion from screen ones.
  const int index = static_cast<int>(SendMessageA(m_toolbar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
  if (index < 0) return 0;
  TBBUTTON button{};
  if (!SendMessageA(m_toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return 0;
  return button.idCommand;
}

// Help away from a button goes on to the base class. On a button the answer travels through
// DWLP_MSGRESULT, and it stays 0 when no help provider is set.
LRESULT DockToolbar::OnHelp(HWND window, UINT message, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  const int command = CommandAtHelpPoint(info);
  if (!command) {
    return m_embedded ? Dialog::DialogProc(window, message, 0, lParam) : PDockWin::DialogProc(window, message, 0, lParam);
  }
  LRESULT answer = 0;
  // In help mode the frame shows the command's help itself; a plain request
  // for help must not run the command.
  if (!m_embedded && message == MsgContextHelp) {
    answer = SendMessageA(MainWindow(), WM_COMMAND, static_cast<WPARAM>(command), 0);
  } else if (DialogHelp* help = Dialog::GetHelp()) {
    answer = help->OnDialogHelp(info, message == MsgContextHelp, window, GetTemplateId(),
                                static_cast<UINT>(command + kHelpIdBase));
  }
  SetWindowLongPtrA(window, DWLP_MSGRESULT, answer);
  return 1;
}

// An embedded bar passes the command to its parent dialog. A dockable one sends it to the main
// window and then moves the focus there, so the keyboard does not stay with the bar.
void DockToolbar::OnCommand(WPARAM wParam) {
  if (m_embedded) {
    SendMessageA(GetParent(GetHandle()), WM_COMMAND, wParam, static_cast<LPARAM>(GetHandle().value));
    return;
  }
  const HWND main = MainWindow();
  SendMessageA(main, WM_COMMAND, wParam, static_cast<LPARAM>(GetHandle().value));
  SetFocus(main);
}

INT_PTR DockToolbar::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto base = [&]() {
    return m_embedded ? Dialog::DialogProc(window, message, wParam, lParam)
                      : PDockWin::DialogProc(window, message, wParam, lParam);
  };
  switch (message) {
    case WM_INITDIALOG: {
      // Must come before the measuring below, since GetMaxSize answers 0 by 0 without a toolbar.
      CreateToolbar(m_styles | WS_VISIBLE);
      if (!m_embedded && m_toolbar) {
        // A floating bar starts as large as its buttons in one row.
        const SIZE max = GetMaxSize();
        RECT frame{0, 0, max.cx, max.cy};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
        SetWindowPos(window, HWND(), 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return m_embedded ? 1 : base();
    }
    case WM_SIZE:
      Layout();
      return 1;
    case WM_ENABLE:
      if (m_toolbar) EnableWindow(m_toolbar, static_cast<BOOL>(wParam));
      return m_embedded ? 0 : base();
    case WM_GETMINMAXINFO:
      // The bar can be narrowed down to the width of a single button.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = m_buttons.buttonWidth;
      return 1;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_NEEDTEXTA) return OnToolTipText(reinterpret_cast<NMTTDISPINFOA*>(lParam));
      // Only the status bar is updated here; the notification still goes on to the base class.
      if (header->code == TTN_SHOW || header->code == TTN_POP) ShowPrompt(header);
      return base();
    }
    case WM_COMMAND:
      // The base class of a dockable bar has the first try at a command, and a nonzero answer
      // keeps it from the main window.
      if (!m_embedded && base()) return 1;
      OnCommand(wParam);
      return 1;
    case WM_ENTERSIZEMOVE:
      // Kept until WM_EXITSIZEMOVE, so that ConstrainSize need not build a toolbar for each size
      // it is asked about.
      if (!m_embedded) CreateMeasuringToolbar();
      return base();
    case WM_EXITSIZEMOVE:
      if (!m_embedded) DestroyMeasuringToolbar();
      return base();
    case WM_HELP:
    case MsgContextHelp:
      return OnHelp(window, message, lParam);
    default:
      return base();
  }
}
