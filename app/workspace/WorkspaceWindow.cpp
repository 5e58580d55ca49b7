/*
 * Runs the empty workspace behind the document windows: it paints a column of text links in the
 * lower right corner and takes frames or layers dropped on it. WM_NCHITTEST notes the link under
 * the mouse, and the cursor and mouse-move messages then rely on it. A press captures the mouse,
 * and the page opens only when the release falls on the same link. Drops with either button pass
 * through ReadDrop, which checks and reads the drag, and RunDrop, which hands the result to the
 * handler set from outside.
 */
#include "app/workspace/WorkspaceWindow.h"

#include "app/preferences/FrameSettings.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/shell/ShellOpen.h"
#include "framework/core/windows/WindowClass.h"
#include "panels/lists/CtlLayer.h"
#include "panels/lists/ListMenus.h"
#include "platform/gdi.h"
#include "views/dragdrop/DropTargets.h"
#include "views/windows/ImageWin.h"

namespace {

// Both numbers are string ids: text is the label painted, target the string handed to OpenWebPage.
struct LinkRow {
  UINT text;
  UINT target;
  uint32_t flags;
};
constexpr LinkRow kLinkRows[] = {{5548, 5549, 0}, {5546, 5547, 0}};
constexpr UINT kTextGoTo = 5550;
constexpr UINT kTextLoadingBrowser = 5373;
constexpr UINT kHandCursor = 28023;
constexpr UINT kFramesDropMenu = 212;
constexpr UINT kLayersDropMenu = 217;
// The drop menus' commands that make a document.
constexpr UINT kFirstDropCommand = NewDocFromDropParams::kCreateBitmap;
// RunDrop tests the command against a closed range, so the four commands, 17332 to 17335, have to
// stay consecutive.
constexpr UINT kLastDropCommand = NewDocFromDropParams::kCreateMergedAnimation;
// The workspace's value of the drop properties.
constexpr int kWorkspaceTarget = 2;

String LoadText(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// Measures in the font PaintLinks draws with. With another one the underline and the clickable
// area would no longer fit the text.
SIZE TextSize(HWND window, const String& text) {
  SIZE size{};
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32A(dc, text.c_str(), text.GetLength(), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

// Without a main frame the text is simply dropped.
void ShowStatus(const String& text) {
  if (MDIFrame* frame = MDIFrame::GetMain()) frame->SetStatusText(text.c_str());
}

}  // namespace

Status WorkspaceWindow::Create(UINT firstChildId) {
  // Everything below needs the window handle, so a failed base call ends here and its status is
  // passed on.
  if (const Status status = MDIClient::Create(firstChildId)) return status;
  m_flashTimer = SetTimer(GetHandle(), kFlashTimer, kFlashPeriodMs, nullptr);
  SetDropFrameTarget(GetHandle(), kWorkspaceTarget);
  SetDropLayerTarget(GetHandle(), kWorkspaceTarget);
  BuildLinks();
  return 0;
}

void WorkspaceWindow::OnDestroy() {
  // The drop marks and the timer belong to the handle, so they go before the base class handles
  // the destruction.
  ClearDropTargets(GetHandle());
  if (m_flashTimer) KillTimer(GetHandle(), kFlashTimer);
  m_flashTimer = 0;
  m_links.clear();
  MDIClient::OnDestroy();
}

void WorkspaceWindow::DropLinks() {
  m_links.clear();
  // Both indices have to go with the list: the mouse messages use them on m_links after checking
  // only that they are not negative.
  m_hotLink = -1;
  m_pressedLink = -1;
  // Without a window there is nothing to repaint, and InvalidateRect with a null handle would
  // repaint all windows on the desktop.
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

void WorkspaceWindow::BuildLinks() {
  m_links.clear();
  for (const LinkRow& row : kLinkRows) {
    Link link;
    link.text = LoadText(row.text);
    link.target = LoadText(row.target);
    link.flags = row.flags;
    // A link without its texts is left out.
    if (!link.text.IsEmpty()) m_links.push_back(link);
  }
  LayoutLinks();
}

// Stacks the links upwards from the lower right corner. The list is walked backwards, so the last
// link sits lowest and the order on screen is that of the table. In a client area 800 wide, a text
// 100 wide starts at 700 less the margin.
void WorkspaceWindow::LayoutLinks() {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  int bottom = client.bottom - kLinkMargin;
  for (auto link = m_links.rbegin(); link != m_links.rend(); ++link) {
    const SIZE size = TextSize(GetHandle(), link->text);
    link->rect = RECT{client.right - kLinkMargin - size.cx, bottom - size.cy, client.right - kLinkMargin, bottom};
    bottom -= size.cy + kLinkGap;
  }
  // Repaints the whole area, since the links have to vanish from their old places too.
  InvalidateRect(GetHandle(), nullptr, TRUE);
}

void WorkspaceWindow::FlashLinks() {
  for (Link& link : m_links) {
    if (!(link.flags & kLinkFlashes)) continue;
    link.color = link.color == kLinkColor ? kLinkFlashColor : kLinkColor;
    InvalidateRect(GetHandle(), &link.rect, TRUE);
  }
}

// Gives the index into m_links, or -1 when the point is on no link. PtInRect leaves out the right
// and bottom edges.
int32_t WorkspaceWindow::LinkAt(POINT point) const {
  for (size_t i = 0; i < m_links.size(); ++i) {
    if (PtInRect(&m_links[i].rect, point)) return static_cast<int32_t>(i);
  }
  return -1;
}

void WorkspaceWindow::PaintLinks(HDC dc, int32_t pressed) {
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < m_links.size(); ++i) {
    const Link& link = m_links[i];
    // Pressed links show sunk by a pixel.
    const int shift = static_cast<int32_t>(i) == pressed ? 1 : 0;
    SetTextColor(dc, link.color);
    TextOutA(dc, link.rect.left + shift, link.rect.top + shift, link.text.c_str(), link.text.GetLength());
    const HPEN pen = CreatePen(PS_SOLID, 1, link.color);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // The underline runs along the last pixel row inside the rectangle, as bottom itself already
    // lies outside.
    MoveToEx(dc, link.rect.left + shift, link.rect.bottom - 1 + shift, nullptr);
    LineTo(dc, link.rect.right + shift, link.rect.bottom - 1 + shift);
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  SelectObject(dc, old);
}

void WorkspaceWindow::OnLinkReleased(POINT point) {
  const int32_t pressed = m_pressedLink;
  // Reset before the repaint so that the link is drawn raised again; the local copy keeps the
  // index for the comparison below.
  m_pressedLink = -1;
  ReleaseCapture();
  InvalidateRect(GetHandle(), nullptr, TRUE);
  // Letting go anywhere else than on the pressed link cancels the click.
  if (pressed < 0 || LinkAt(point) != pressed) return;
  ShowStatus(LoadText(kTextLoadingBrowser));
  Link& link = m_links[static_cast<size_t>(pressed)];
  link.flags &= ~kLinkFlashes;
  OpenWebPage(link.target, 0, 0);
  // Comes last because it clears m_links, which ends the life of the link referred to above.
  BuildLinks();
}

// Drops.

bool WorkspaceWindow::ReadDrop(DragSource* source, UINT keys, const DragPayloads& payloads,
                               WorkspaceDrop& drop) const {
  // Refusing every drag while no handler is set is what lets RunDrop call the handler without a
  // test. The command and the point are not read here; RunDrop fills them in.
  if (!m_dropHandler || payloads.empty()) return false;
  const Doc* document = nullptr;
  // The high word names the kind of source, but the word alone is not enough: the source and the
  // first payload must also have the matching types. A reel's word with a colour payload is
  // refused.
  switch ((keys >> 16) & 0xFFFF) {
    case kDragSourceReel: {
      auto* reel = dynamic_cast<DropFrameSource*>(source);
      auto* frames = dynamic_cast<FrameDragPayload*>(payloads[0]);
      if (!reel || !frames) return false;
      document = reel->FramesDocument();
      drop.selection = frames->selection;
      drop.layers = false;
      break;
    }
    case kDragSourceLayerList: {
      auto* list = dynamic_cast<CtlLayer*>(source);
      auto* layers = dynamic_cast<LayerDragPayload*>(payloads[0]);
      if (!list || !layers) return false;
      // A layer list that shows no window has no document, and the drop is refused below.
      document = list->ShownWindow() ? list->ShownWindow()->GetDoc() : nullptr;
      drop.selection = layers->selection;
      drop.layers = true;
      break;
    }
    default:
      return false;
  }
  // The selection may already be filled in at this point, so callers must not use the drop after a
  // false result.
  if (!document) return false;
  drop.sourceId = document->GetId();
  return true;
}

// Answers 1 only when the handler reports status 0. Cancel, which is 2, and numbers just outside
// the range such as 17331 or 17336 end here without reaching the handler.
int WorkspaceWindow::RunDrop(WorkspaceDrop& drop, int x, int y, UINT command) {
  if (command < kFirstDropCommand || command > kLastDropCommand) return 0;
  drop.command = command;
  drop.point = POINT{x, y};
  return m_dropHandler(drop) == 0 ? 1 : 0;
}

// A left drop asks nothing and takes the preferred command for frames or layers. RunDrop still
// checks it, so a setting outside the four commands makes no document.
int WorkspaceWindow::Drop(DragSource* source, int x, int y, UINT keys, int, const DragPayloads& payloads) {
  WorkspaceDrop drop;
  if (!ReadDrop(source, keys, payloads, drop)) return 0;
  const FrameSettings& prefs = Preferences();
  return RunDrop(drop, x, y, drop.layers ? prefs.Drop_LayerToClient_Default : prefs.Drop_FrameToClient_Default);
}

void WorkspaceWindow::BuildDropMenu(DragSource* source, int, int, UINT keys, int, const DragPayloads& payloads,
                                    HMENU menu) {
  WorkspaceDrop drop;
  // A refused drag leaves the menu as it was passed in.
  if (!ReadDrop(source, keys, payloads, drop)) return;
  if (CopyMenuItems(drop.layers ? kLayersDropMenu : kFramesDropMenu, menu) != 0) return;
  const FrameSettings& prefs = Preferences();
  // FALSE makes the call look for a command number and not for a position in the menu.
  SetMenuDefaultItem(menu, drop.layers ? prefs.Drop_LayerToClient_Default : prefs.Drop_FrameToClient_Default, FALSE);
}

// Reads the drag again, since BuildDropMenu keeps nothing of what it read.
int WorkspaceWindow::DropMenuCommand(DragSource* source, int x, int y, UINT keys, int, const DragPayloads& payloads,
                                     HMENU, UINT command) {
  WorkspaceDrop drop;
  if (!ReadDrop(source, keys, payloads, drop)) return 0;
  return RunDrop(drop, x, y, command);
}

LRESULT WorkspaceWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The base class handles the new size first; the links are then placed by the resulting
      // client area.
      const LRESULT result = MDIClient::WindowProc(window, message, wParam, lParam);
      LayoutLinks();
      return result;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      const HDC dc = HDC(static_cast<uint32_t>(wParam));
      // The fill has to come before the links, or it would cover them. Returning 1 tells Windows
      // that the background is done.
      FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
      PaintLinks(dc, m_pressedLink);
      return 1;
    }
    case WM_NCHITTEST: {
      const LRESULT result = MDIClient::WindowProc(window, message, wParam, lParam);
      // The position comes in screen coordinates and is signed: left of the main monitor 0xFFF6
      // means -10, which would read as 65526 without the cast.
      POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ScreenToClient(window, &point);
      // Windows sends this message ahead of WM_SETCURSOR and WM_MOUSEMOVE, which use the index
      // noted here.
      m_hotLink = LinkAt(point);
      return result;
    }
    case WM_SETCURSOR:
      if (m_hotLink >= 0) {
        const HCURSOR hand = LoadModuleCursor(kHandCursor);
        if (hand && ::GetCursor() != hand) SetCursor(hand);
        // TRUE ends the cursor handling, so the hand is not replaced by the window's own cursor.
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (GetCapture() != window) {
        // Stays empty when the mouse is on no link, which clears the hint left in the status bar.
        String text;
        if (m_hotLink >= 0) text.Format(LoadText(kTextGoTo).c_str(), m_links[static_cast<size_t>(m_hotLink)].target);
        ShowStatus(text);
      } else if (m_pressedLink >= 0) {
        InvalidateRect(window, &m_links[static_cast<size_t>(m_pressedLink)].rect, TRUE);
      }
      break;
    case WM_LBUTTONDOWN: {
      const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      // Unlike in WM_NCHITTEST the position is already in client coordinates, so it needs no
      // conversion.
      m_pressedLink = LinkAt(point);
      if (m_pressedLink < 0) break;
      // The capture brings the release to this window even when the mouse has left it by then.
      SetCapture(window);
      InvalidateRect(window, &m_links[static_cast<size_t>(m_pressedLink)].rect, TRUE);
      return 0;
    }
    case WM_LBUTTONUP:
      // The button was not pressed on a link, so the release belongs to the base class.
      if (m_pressedLink < 0) break;
      OnLinkReleased(POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
      return 0;
    case WM_TIMER:
      if (wParam == kFlashTimer) FlashLinks();
      break;
    default:
      break;
  }
  return MDIClient::WindowProc(window, message, wParam, lParam);
}
