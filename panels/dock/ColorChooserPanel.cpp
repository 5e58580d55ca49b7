/*
 * Puts the cylinder and the shade picker into a child dialog with a movable bar between them, and
 * that dialog and the information pane into the dock panel. The panel is the owner of both
 * pickers: it passes their colours to the pane, and a colour from the cylinder becomes the base of
 * the shade picker. Commands reach the panel and are offered to the pickers in turn.
 */
#include "panels/dock/ColorChooserPanel.h"

#include "app/preferences/FrameSettings.h"
#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/fields/Placeholder.h"

namespace {
constexpr DWORD kCylinderStyle = 0x54000000;
constexpr uint32_t kSplitterFlags = 10;
constexpr int32_t kNoStoredPosition = -1;
constexpr UINT kMsgHelpQuery = 2124;
}  // namespace

// The cylinders.

ColorChooserCylinders::ColorChooserCylinders(ColorPickOwner& owner)
    : m_owner(owner), m_splitter(0, kSplitterFlags), m_splitterMouse(m_splitter) {}

void ColorChooserCylinders::Relayout() {
  const HWND window = GetHandle();
  m_splitter.SetPos(window, m_splitter.GetPos(window), true);
  m_splitter.Layout(window);
}

INT_PTR ColorChooserCylinders::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The splitter's mouse handling goes first, but not for WM_INITDIALOG, where the panes are yet
  // to be made.
  if (message != WM_INITDIALOG && m_splitterMouse.OnMessage(window, message, wParam, lParam, &result)) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      for (CtlColCl* picker : {&m_upper, &m_lower}) {
        const UINT id = picker == &m_upper ? kUpper : kLower;
        RECT rect{};
        if (const HWND placeholder = FindPlaceholder(window, id, &rect)) DestroyWindow(placeholder);
        picker->Create(this, kCylinderStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       &m_owner, id);
        if (picker->GetHandle()) SetWindowLongPtrA(picker->GetHandle(), GWL_EXSTYLE, WS_EX_CLIENTEDGE);
      }
      m_splitter.SetLimits(static_cast<int32_t>(Preferences().CtlColCl_MinHeight), 0x7FFFFFFF);
      // Needs both handles, so it comes after the loop.
      m_splitter.SetPanes(m_upper.GetHandle(), m_lower.GetHandle());
      RECT client{};
      GetClientRect(window, &client);
      // Starts at two thirds, 200 in a client height of 300; ColorChooserPanel::OnInitDialog later
      // puts a stored position in its place.
      m_splitter.SetPos(window, client.bottom * 2 / 3, true);
      m_splitter.Layout(window);
      return TRUE;
    }
    case WM_HELP:
    case kMsgHelpQuery:
      // A dialog procedure's TRUE just means handled; the answer itself, 0, goes through
      // DWLP_MSGRESULT.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
      return TRUE;
    case Splitter::kMsgLayout:
      Relayout();
      return TRUE;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

// The panel.

void ColorChooserPanel::OnCurrentColorChanged(const ColorValue& color, uint32_t) {
  m_cylinders.Lower().SetColor(color, false);
}

void ColorChooserPanel::OnColorPicked(CtlColCl& picker, const ColorValue* color, bool) {
  m_info.SetColor(color);
  // Hovering over the cylinder counts as well. The shade picker's own picks are left out, or its
  // picture would change under the pointer.
  if (color && picker.IsCylinder()) m_cylinders.Lower().SetColor(*color, false);
}

BOOL ColorChooserPanel::OnInitDialog() {
  const HWND panel = GetHandle();
  for (Dialog* child : {static_cast<Dialog*>(&m_cylinders), static_cast<Dialog*>(&m_info)}) {
    const UINT id = child == &m_info ? kInfoPlaceholder : kCylindersPlaceholder;
    RECT rect{};
    const HWND placeholder = FindPlaceholder(panel, id, &rect);
    // A child without a placeholder, or one that fails to be made, is skipped and the other still
    // gets its turn.
    if (!placeholder) continue;
    const Status made = child == &m_info ? m_info.Create(panel, id)
                                         : m_cylinders.CreateModeless(ColorChooserCylinders::kTemplate, panel, id);
    if (made != 0) continue;
    SetWindowPos(child->GetHandle(), HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    ReplacePlaceholder(placeholder, child->GetHandle());
  }
  const int32_t stored = Preferences().CtlColCl_SplitterPos;
  if (stored != kNoStoredPosition && m_cylinders.GetHandle()) {
    m_cylinders.Split().SetPos(m_cylinders.GetHandle(), stored, true);
    m_cylinders.Relayout();
  }
  return 0;
}

void ColorChooserPanel::SaveState() {
  // Without the child window the stored position stays as it was.
  if (m_cylinders.GetHandle()) Preferences().CtlColCl_SplitterPos = m_cylinders.Split().GetPos(m_cylinders.GetHandle());
  DockPanel::SaveState();
}

INT_PTR ColorChooserPanel::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The cylinder is asked first and a TRUE ends the search, so the preferences command runs
      // once. IDCANCEL is left to DockPanel.
      if (LOWORD(wParam) != IDCANCEL &&
          (m_cylinders.Upper().RunCommand(LOWORD(wParam)) || m_cylinders.Lower().RunCommand(LOWORD(wParam)))) {
        return TRUE;
      }
      break;
    case WM_EXITSIZEMOVE:
    case Splitter::kMsgLayout:
      // Not marked as handled, so DockPanel gets these messages too.
      if (m_cylinders.GetHandle()) m_cylinders.Relayout();
      break;
    case MsgMenuButtonCommandState:
      SetWindowLongPtrA(window, DWLP_MSGRESULT,
                        m_cylinders.Upper().GetCommandState(static_cast<UINT>(wParam)));
      return TRUE;
    default:
      break;
  }
  return DockPanel::DialogProc(window, message, wParam, lParam);
}
