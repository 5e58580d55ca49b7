/*
 * Turns the window messages of an item list into selection, focus moves, rubber bands, item drags,
 * renames, tooltips and context menus. HandleMessage relays mouse messages to the tooltip, offers
 * each message to MouseTracker, then deals with the rest. OnPress records the item, keys and
 * content point; OnMove turns that press into a band or an item drag; OnRelease ends the running
 * mode or completes a click. A right release leaves its kind in m_menuMode for ShowContextMenu to
 * read later. Hit testing, layout, scrolling and item changes come from overrides, whose neutral
 * defaults stand at the end.
 */
#include "framework/controls/lists/PUISel.h"

#include <algorithm>

#include "framework/core/app/Application.h"
#include "framework/core/menus/DrawHelpers.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {
// F2, which the platform header does not name.
constexpr UINT kRenameKey = 0x71;
// Mouse coordinates are signed 16-bit halves, so 0xFFFF must read as -1, as happens left of the
// client area or on a monitor left of the primary.
int SignedLow(LPARAM lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF); }
int SignedHigh(LPARAM lParam) { return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }
bool KeyHeld(int key) { return GetKeyState(key) < 0; }
bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}
bool IsRelease(UINT message) { return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP; }
// The codes from VK_PRIOR to VK_DOWN are contiguous: the page keys, End, Home and the four arrows.
bool IsNavigationKey(UINT key) { return key >= VK_PRIOR && key <= VK_DOWN; }
uint32_t RenameDelay() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetDisplaySettings().renameDelay : 1000;
}
}  // namespace

PUISel::PUISel() : MouseTracker(kPressThenDrag, 1.0f) {}

// The low word of the style holds the list's options. Without a tip option no tooltip window
// exists, which is why other methods test its handle first.
Status PUISel::Attach(HWND window, DWORD style, DWORD) {
  m_window = window;
  m_options = style & 0xFFFF;
  m_items.SetKeepOneSelected((m_options & kKeepOneSelected) != 0);
  if (!(m_options & (kTipsAnywhere | kTipsOverItems))) {
    return 0;
  }
  if (const Status status = m_tip.Create(TTS_ALWAYSTIP, window); status != 0) {
    return status;
  }
  m_tip.SetCustomDraw((m_options & kOwnerDrawnTips) != 0);
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // With TTF_IDISHWND the tool is the whole window. TTF_SUBCLASS is not set, so the tooltip sees
  // mouse messages only through RelayToTip.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = window;
  tool.uId = static_cast<UINT_PTR>(window.value);
  // The callback value makes the tooltip ask for its text by TTN_NEEDTEXTA, so the text can follow
  // the item under the pointer.
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(m_tip.GetHandle(), TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  return 0;
}

void PUISel::DestroyToolTip() {
  if (m_tip.GetHandle()) {
    m_tip.Destroy();
  }
}

void PUISel::ActivateTip(bool active) {
  if (m_tip.GetHandle()) {
    SendMessageA(m_tip.GetHandle(), TTM_ACTIVATE, active ? TRUE : FALSE, 0);
  }
}

POINT PUISel::CursorInClient(HWND window) const {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  return point;
}

// TTM_RELAYEVENT expects a complete MSG, so one is put together from the parameters plus the
// message time and cursor position.
void PUISel::RelayToTip(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG relayed{};
  relayed.hwnd = window;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  relayed.time = static_cast<DWORD>(GetMessageTime());
  GetCursorPos(&relayed.pt);
  if (message != WM_MOUSEMOVE) {
    SendMessageA(m_tip.GetHandle(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    return;
  }
  const POINT point{SignedLow(lParam), SignedHigh(lParam)};
  const bool inTipRect = PtInRect(&m_tipRect, point) != 0;
  // Leaving the rectangle recorded at TTN_SHOW ends the ban on a popped tip, so a tip may appear
  // again from this move on.
  if (m_tipPopped && !inTipRect) {
    ActivateTip(false);
    m_tipPopped = 0;
  }
  const bool overItem = HitItem(window, point.x, point.y, false) != nullptr;
  // A popped tip stays off, and a shown one goes, until the pointer leaves what it describes.
  const bool allowed = (m_options & (overItem ? kTipsOverItems : kTipsAnywhere)) != 0;
  const bool hideShown = m_tipShown && !inTipRect;
  ActivateTip(allowed && !m_tipPopped && !hideShown);
  if (overItem || (m_options & kTipsAnywhere)) {
    SendMessageA(m_tip.GetHandle(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
}

// The notifications carry no mouse point, so each answer is worked out from where the cursor is
// now.
LRESULT PUISel::OnTipNotify(HWND window, NMHDR* header) {
  const POINT point = CursorInClient(window);
  switch (header->code) {
    case TTN_NEEDTEXTA: {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
      PUISelItem* item = HitItem(window, point.x, point.y, false);
      String text;
      if ((!item && !(m_options & kTipsAnywhere)) || !GetTipText(item, &text, point.x, point.y)) {
        ActivateTip(false);
        return 0;
      }
      m_tipText = text;
      // The text is cut to fit the fixed szText buffer with its terminator, 79 characters at most.
      // m_tipText keeps the full text, which DrawTip receives later.
      const size_t length = std::min<size_t>(static_cast<size_t>(m_tipText.GetLength()), sizeof info->szText - 1);
      std::copy_n(m_tipText.c_str(), length, info->szText);
      info->szText[length] = '\0';
      info->lpszText = info->szText;
      SetWindowPos(m_tip.GetHandle(), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      return 0;
    }
    case TTN_SHOW: {
      PUISelItem* item = HitItem(window, point.x, point.y, false);
      // With tips allowed anywhere, a pointer between items takes the nearest item for placing the
      // tip.
      if (!item && (m_options & kTipsAnywhere)) {
        item = HitItem(window, point.x, point.y, true);
      }
      if (!item && !(m_options & kTipsAnywhere)) {
        ActivateTip(false);
        return 0;
      }
      PlaceTip(item, point.x, point.y, &m_tipRect);
      m_tipShown = 1;
      // A nonzero answer to TTN_SHOW tells the tooltip to keep the position it has been given
      // instead of choosing its own.
      return 1;
    }
    case TTN_POP:
      m_tipShown = 0;
      m_tipPopped = 1;
      return 0;
    case NM_CUSTOMDRAW: {
      PUISelItem* item = HitItem(window, point.x, point.y, false);
      if (!(m_options & kOwnerDrawnTips) || !item) {
        return 0;
      }
      auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
      if (draw->dwDrawStage == CDDS_PREPAINT) {
        // Only the measuring stage carries the tooltip's draw flags.
        auto* tipDraw = reinterpret_cast<NMTTCUSTOMDRAW*>(header);
        if ((tipDraw->uDrawFlags & DT_CALCRECT) && MeasureTip(item, &tipDraw->nmcd.rc)) {
          tipDraw->uDrawFlags &= ~static_cast<UINT>(DT_CALCRECT);
        }
        // Asks for the item stage; without this answer CDDS_ITEMPREPAINT would not arrive and
        // DrawTip would not be called.
        return CDRF_NOTIFYITEMDRAW;
      }
      if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
        // DrawTip answers above 0 when it drew the tip itself. The base answers 0, which leaves
        // the drawing to the tooltip control.
        return DrawTip(item, draw->hdc, draw->rc, m_tipText) > 0 ? CDRF_SKIPDEFAULT : 0;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// A return of 1 means the message is finished and *result holds its answer; 0 leaves it to the
// caller, even where some state was updated here.
BOOL PUISel::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_tip.GetHandle() && message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
    RelayToTip(window, message, wParam, lParam);
  }
  if (MouseTracker::HandleMessage(window, message, wParam, lParam, result)) {
    return 1;
  }
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (!m_tip.GetHandle() || !header || header->hwndFrom != m_tip.GetHandle()) {
        return 0;
      }
      *result = OnTipNotify(window, header);
      return 1;
    }
    case WM_SIZE:
      UpdateLayout();
      return 0;
    case WM_SETFOCUS:
      m_hasFocus = 1;
      // The click that brings the focus must not also start a rename. The flag holds
      // StartRenameTimer back until a button or key is released.
      m_suppressRename = 1;
      Redraw(window);
      return 0;
    case WM_KILLFOCUS:
      CancelRenameTimer(window);
      m_hasFocus = 0;
      Redraw(window);
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(window, lParam);
      *result = 0;
      return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      ActivateTip(false);
      if (OnKey(window, static_cast<UINT>(wParam), lParam)) {
        *result = 0;
        return 1;
      }
      // The dialog of a focused panel takes every key before the program's
      // shortcuts do, so a key the list leaves may still be one of them.
      if (Application* application = Application::Get()) {
        application->ForwardKeyMessage(message, wParam, lParam);
      }
      *result = 1;
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      m_suppressRename = 0;
      return 0;
    case WM_TIMER:
      if (wParam != kRenameTimer) {
        return 0;
      }
      {
        // Read before the cancel, which clears it. The cancel also kills the repeating system
        // timer, so one click leads to at most one rename.
        const bool pending = m_renamePending != 0;
        CancelRenameTimer(window);
        if (pending) {
          BeginRename(m_items.Focus());
        }
      }
      *result = 0;
      return 1;
    default:
      return 0;
  }
}

// Stores the item it finds in m_underPoint, which OnPress then takes as the pressed item. The
// early returns for points outside leave the earlier value there. The code for a selected item has
// kHitItem as its low byte, hence the tests with 0xFF elsewhere.
int32_t PUISel::HitTest(HWND window, int x, int y) {
  if (PressState() != kIdle && !InClient(window, x, y)) {
    return kHitOutside;
  }
  if (!InClient(window, x, y) && (GetModifierFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
    return kHitOutsideNoButton;
  }
  m_underPoint = HitItem(window, x, y, false);
  if (!m_underPoint) {
    return kHitNoItem;
  }
  return (m_underPoint->flags & PUISelItem::kSelected) ? kHitSelected : kHitItem;
}

HCURSOR PUISel::CursorForHit(HWND, int32_t hit) {
  const bool noEntry = (hit == kHitOutside || hit == kHitOutsideNoButton) && DragModeNow() == kItemDrag;
  return LoadCursorA(HINSTANCE(), noEntry ? IDC_NO : IDC_ARROW);
}

BOOL PUISel::OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  if (message == WM_MOUSEMOVE) {
    OnMove(window, x, y, keys);
    return 1;
  }
  if (IsPress(message)) {
    // SetFocus delivers WM_SETFOCUS before it returns, so a newly focused list has renaming held
    // back before OnPress and the release run.
    SetFocus(window);
    OnPress(window, message, x, y, keys, hit);
    return 1;
  }
  if (IsRelease(message)) {
    // The release decides on the rename before the next release may allow one.
    OnRelease(window, message, x, y, keys, hit);
    m_suppressRename = 0;
    return 1;
  }
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK) {
    OnDoubleClick(window, message, x, y, keys, hit);
    return 1;
  }
  return 0;
}

void PUISel::OnPress(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  // A band starts where the press was, even when the view scrolls before the drag begins.
  m_pressContent = ClientToContent(x, y, 1);
  const bool ctrl = (keys & MK_CONTROL) != 0;
  const bool shift = (keys & MK_SHIFT) != 0;
  if ((hit & 0xFF) == kHitItem) {
    m_pressed = m_underPoint;
    // OnMove and OnRelease judge by the keys held at the press, so letting go of Ctrl halfway does
    // not change the gesture.
    m_pressKeys = keys;
    if (message != WM_LBUTTONDOWN) {
      CancelRenameTimer(window);
    }
    // Adds the range from the anchor to what is selected already, then moves the anchor to the
    // pressed item.
    if (ctrl && shift) {
      CancelRenameTimer(window);
      SelectRange(m_items.Anchor(), m_pressed);
      SetFocusItem(m_pressed, false);
      OnFocusChanged(m_items.Focus(), message);
    } else if (shift) {
      CancelRenameTimer(window);
      // The range replaces the selection and the anchor stays, so a further Shift click measures
      // from the same item again.
      m_items.ClearSelectedList();
      SelectRange(m_items.Anchor(), m_pressed);
      SetFocusItem(m_pressed, true);
      OnFocusChanged(m_pressed, message);
    } else if (ctrl) {
      // The release toggles.
    } else if (hit == kHitSelected) {
      // The selection is left as it is, since this press may begin a drag of all selected items.
      // If no drag follows, OnRelease reduces it to this item.
      OnSelectedItemPressed(m_pressed, message);
    } else {
      CancelRenameTimer(window);
      SelectOnly(m_pressed);
      SetFocusItem(m_pressed, false);
      OnFocusChanged(m_items.Focus(), message);
    }
  } else {
    CancelRenameTimer(window);
    m_pressKeys = keys;
    m_pressed = nullptr;
    if (!ctrl && !shift) {
      // A plain press beside a selected item, where the nearest hit still finds it, counts as a
      // press on that item and can drag the selection.
      PUISelItem* nearest = HitItem(window, x, y, true);
      if (nearest && m_items.IsListed(nearest)) {
        m_pressed = nearest;
        // The tracker takes this as the press's hit code.
        m_hit = kHitSelected;
      } else if (message == WM_LBUTTONDOWN) {
        // A left press on empty space clears the selection, while a right press keeps it. When one
        // item must stay selected, the focus item is listed again and becomes the anchor.
        m_items.ClearSelectedList();
        if (m_items.KeepsOneSelected()) {
          PUISelItem* focus = m_items.Focus();
          if (focus) {
            m_items.Select(focus);
          }
          m_pressed = focus;
          m_items.SetAnchor(focus);
        }
      }
    }
  }
  Redraw(window);
}

void PUISel::OnMove(HWND window, int x, int y, uint32_t keys) {
  const uint32_t mode = DragModeNow();
  if (mode == kBand) {
    const POINT end = ClientToContent(x, y, 1);
    if (end.x == m_bandEnd.x && end.y == m_bandEnd.y) {
      return;
    }
    // The band is drawn by inversion, so the old one must be erased while m_bandEnd still holds
    // its old corner. Changing the corner first would leave the old outline on screen.
    if (m_bandDrawn) {
      ToggleBand(window);
    }
    m_bandEnd = end;
    UpdateBandSelection(window);
    ToggleBand(window);
    return;
  }
  if (mode == kItemDrag) {
    ItemDragMove(window, x, y, keys);
    return;
  }
  const uint32_t press = PressState();
  // Below this a press has become a drag whose kind is still open. Later moves find the drag mode
  // set and return above.
  if (press != kLeftDragging && press != kRightDragging) {
    return;
  }
  CancelRenameTimer(window);
  PUISelItem* atPointer = HitItem(window, x, y, true);
  const bool pressOnItem = (m_pressHit & 0xFF) == kHitItem;
  // A press off the items starts a band unless the pointer is now nearest to a listed item; the
  // other cases drag items.
  if (!pressOnItem && !(atPointer && m_items.IsListed(atPointer))) {
    SetDragMode(kBand);
    m_bandStart = m_pressContent;
    BeginBand(window, m_bandStart.x, m_bandStart.y);
    // Zero before the first ToggleBand, because the draw flips the flag and it must end up telling
    // that the band is visible.
    m_bandDrawn = 0;
    m_bandEnd = ClientToContent(x, y, 1);
    UpdateBandSelection(window);
    ToggleBand(window);
    return;
  }
  // A Ctrl press waits for the release to toggle the item. Once it becomes a drag, the item is
  // selected now so that it takes part.
  if ((m_pressKeys & MK_CONTROL) && !(m_pressKeys & MK_SHIFT) && m_pressed) {
    m_items.Select(m_pressed);
    SetFocusItem(m_pressed, false);
    OnFocusChanged(m_items.Focus(), kByDragStart);
    Redraw(window);
  }
  SetDragMode(kItemDrag);
  BeginItemDrag(window, x, y, keys);
}

// Handles a band first, then an item drag, then a plain click. On a right release inside the
// client area m_menuMode becomes 0 after a band, 1 after an item drag, 2 off the items and 3 on an
// item.
void PUISel::OnRelease(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  const bool right = message == WM_RBUTTONUP;
  const bool inClient = InClient(window, x, y);
  const uint32_t mode = DragModeNow();
  if (mode == kBand) {
    if (right && inClient) {
      m_menuMode = 0;
      m_contextMenuOnRightRelease = 1;
    }
    if (m_bandDrawn) {
      ToggleBand(window);
    }
    EndBand(window);
    // A cancelled band takes back its marks and leaves the listed items alone; otherwise the
    // band's items join the selection.
    if (m_cancelling) {
      m_items.DropBand();
    } else {
      m_items.KeepBand();
    }
    SetDragMode(kNoDrag);
    Redraw(window);
    return;
  }
  if (mode == kItemDrag) {
    // The mode is reset before the calls below, so repaints they cause take the ordinary path in
    // InvalidateArea and not the one for a visible drag image.
    SetDragMode(kNoDrag);
    ImageList_EndDrag();
    EndItemDrag(window, x, y, keys);
    // A right drop inside the client area is only announced here. ShowContextMenu sees mode 1 and
    // carries out the Drop.
    if (right && inClient) {
      m_menuMode = 1;
      m_contextMenuOnRightRelease = 1;
      return;
    }
    if (right) {
      m_contextMenuOnRightRelease = 0;
      Drop(window, x, y, keys, hit, 1);
    } else if (!m_cancelling) {
      Drop(window, x, y, keys, hit, 0);
    }
    return;
  }
  if (PressState() == kIdle) {
    if (right && inClient) {
      m_menuMode = 2;
      m_contextMenuOnRightRelease = 0;
    }
    return;
  }
  if ((!m_pressed && inClient) || (m_pressHit & 0xFF) != kHitItem) {
    if (right && inClient) {
      m_menuMode = 2;
      m_contextMenuOnRightRelease = 1;
    }
    return;
  }
  if (!m_pressed) {
    return;
  }
  const BOOL clickHandled = OnItemClick(m_pressed, message);
  const bool ctrl = (m_pressKeys & MK_CONTROL) != 0;
  const bool shift = (m_pressKeys & MK_SHIFT) != 0;
  if (right && inClient) {
    m_menuMode = 3;
    // An item click that was handled gets no menu unless Ctrl was held at the press.
    m_contextMenuOnRightRelease = (ctrl || !clickHandled) ? 1 : 0;
  }
  // The toggle that OnPress put off. Press and release on a listed item takes it out of the
  // selection; on another item they add it.
  if (ctrl && !shift) {
    if (m_items.IsListed(m_pressed)) {
      m_items.Deselect(m_pressed);
    } else {
      m_items.Select(m_pressed);
    }
    SetFocusItem(m_pressed, false);
    OnFocusChanged(m_items.Focus(), message);
    Redraw(window);
    return;
  }
  // Shift clicks were completed in OnPress, and running on would reduce the range to a single
  // item.
  if (ctrl || shift) {
    return;
  }
  // A rename needs a left click on an item that was already selected at the press and is the only
  // one selected, so the first click selects and a later one renames.
  if (message == WM_LBUTTONUP && m_pressHit == kHitSelected && m_items.Selected().size() == 1 &&
      m_items.Selected()[0] == m_pressed) {
    StartRenameTimer(window);
  }
  // A right click keeps a multiple selection, so the menu's commands can apply to all of it.
  if (!right) {
    SelectOnly(m_pressed);
  }
  SetFocusItem(m_pressed, false);
  OnFocusChanged(m_items.Focus(), message);
  Redraw(window);
}

void PUISel::ShowContextMenu(HWND window, LPARAM screenPoint) {
  const POINT screen{SignedLow(screenPoint), SignedHigh(screenPoint)};
  POINT point = screen;
  ScreenToClient(window, &point);
  const int32_t hit = HitTest(window, point.x, point.y);
  // The drop runs here with its last argument 1, where a left release passes 0, and no menu of the
  // list is opened.
  if (m_menuMode == 1) {
    Drop(window, point.x, point.y, 0, hit, 1);
    return;
  }
  if (!InClient(window, point.x, point.y)) {
    OnContextMenuOutside(window, screen.x, screen.y);
    return;
  }
  Menu menu;
  // The popup starts empty and PrepareMenu fills it. An answer of 0 from there means no menu,
  // which is what the base version gives.
  if (menu.CreatePopup() != 0 || !PrepareMenu(window, point.x, point.y, hit, m_menuMode, menu)) {
    return;
  }
  // With TPM_RETURNCMD the chosen command comes back as the return value instead of as WM_COMMAND;
  // 0 means nothing was chosen.
  const UINT command =
      static_cast<UINT>(menu.Track(window, screen, nullptr, TPM_RIGHTBUTTON | TPM_RETURNCMD));
  if (command != 0 && command != 2) {
    OnMenuCommand(window, point.x, point.y, hit, m_menuMode, menu, command);
  }
}

void PUISel::OnDoubleClick(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  if ((hit & 0xFF) != kHitItem) {
    return;
  }
  CancelRenameTimer(window);
  // Windows sends the double click in place of the second button-down message, so the matching
  // press is replayed to settle selection and focus before the item is activated.
  const UINT press = message == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                     : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                                                   : WM_MBUTTONDOWN;
  OnPress(window, press, x, y, keys, hit);
  OnItemDoubleClick(m_items.Focus(), message);
}

// Answers 1 for keys the list claims, even when being busy or having no focus makes them do
// nothing. An answer of 0 lets HandleMessage forward the key to the application.
BOOL PUISel::OnKey(HWND window, UINT key, LPARAM flags) {
  const bool ctrl = KeyHeld(VK_CONTROL);
  const bool shift = KeyHeld(VK_SHIFT);
  PUISelItem* focus = m_items.Focus();
  switch (key) {
    case VK_RETURN:
      if (!IsBusy() && focus) {
        OnItemEnter(focus);
      }
      return 1;
    case VK_SPACE:
      if (DragModeNow() == kItemDrag || !focus) {
        return 1;
      }
      // Shift+Ctrl leaves the focus item alone selected, Shift selects from the anchor to it, Ctrl
      // toggles it, and plain Space adds it.
      if (shift && ctrl) {
        SelectOnly(focus);
      } else if (shift) {
        m_items.ClearSelectedList();
        SelectRange(m_items.Anchor(), focus);
      } else if (ctrl && m_items.IsListed(focus)) {
        m_items.Deselect(focus);
      } else {
        m_items.Select(focus);
      }
      Redraw(window);
      return 1;
    case VK_INSERT:
      if (!IsBusy() && focus) {
        InsertNew(window, focus);
      }
      return 1;
    case VK_DELETE:
      if (!IsBusy() && !m_items.Selected().empty() && CanDelete()) {
        DeleteSelected();
        // The deleted items may include these two, and a later mouse release would otherwise use a
        // dangling pointer.
        m_pressed = nullptr;
        m_underPoint = nullptr;
        if (DragModeNow() == kBand) {
          UpdateBandSelection(window);
        }
        Redraw(window);
        UpdateLayout();
      }
      return 1;
    case kRenameKey:
      if (!IsBusy()) {
        BeginRename(focus);
      }
      return 1;
    default:
      break;
  }
  if (IsNavigationKey(key)) {
    MoveByKey(window, key, (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0));
    return 1;
  }
  // Virtual key codes of letters equal their capitals. Without Ctrl the letters are left to
  // others, and Copy is the one of the three that also runs while the list is busy.
  if (key == 'C' || key == 'V' || key == 'X') {
    if (!ctrl) {
      return 0;
    }
    if (key == 'C') {
      Copy();
    } else if (key == 'V') {
      if (!IsBusy() && focus) {
        PasteAtItem(window, focus);
      }
    } else if (!IsBusy()) {
      Cut();
    }
    return 1;
  }
  return OnKeyOther(key, flags);
}

void PUISel::MoveByKey(HWND window, UINT key, uint32_t modifiers) {
  PUISelItem* focus = m_items.Focus();
  // With no focus yet the first item receives it, whichever navigation key was pressed. The other
  // items lose their selection.
  if (!focus) {
    if (m_items.Count() == 0) {
      return;
    }
    m_items.ClearSelectedList();
    SetFocusItem(m_items.At(0), false);
    OnFocusChanged(m_items.Focus(), kByKeyboard);
    ScrollIntoView(m_items.Focus(), true, false);
  } else {
    const bool paging = key == VK_PRIOR || key == VK_NEXT;
    // Paging first brings the old focus into view and remembers the rectangle returned, which
    // ScrollToKeep receives together with the new item.
    const RECT before = paging ? ScrollIntoView(focus, true, false) : RECT{};
    PUISelItem* next = NextItem(focus, key);
    if (!next) {
      return;
    }
    const bool ctrl = (modifiers & MK_CONTROL) != 0;
    const bool shift = (modifiers & MK_SHIFT) != 0;
    // The focus moves alone, without touching selection or anchor. This also holds during an item
    // drag, where a changed selection would change what is being dragged.
    if ((ctrl && !shift) || DragModeNow() == kItemDrag) {
      SetFocusItem(next, true);
    } else if (shift) {
      // The range is rebuilt from the fixed anchor, so it grows and shrinks: with the anchor at 3
      // and the focus at 5, moving to 6 selects 3 to 6, and moving back selects 3 to 5.
      m_items.ClearSelectedList();
      SelectRange(m_items.Anchor(), next);
      SetFocusItem(next, true);
    } else {
      SelectOnly(next);
      SetFocusItem(next, false);
    }
    if (paging) {
      ScrollToKeep(next, before);
    }
    OnFocusChanged(m_items.Focus(), kByKeyboard);
    ScrollIntoView(m_items.Focus(), true, false);
  }
  // Clearing the selected list above may have removed marks from items inside the band, so the
  // band marks its items afresh.
  if (DragModeNow() == kBand) {
    UpdateBandSelection(window);
  }
  Redraw(window);
}

// Drops the old marks and collects the band again from its two corners. The copy taken first lets
// an unchanged set of items skip the repaint and its flicker.
void PUISel::UpdateBandSelection(HWND window) {
  const std::vector<PUISelItem*> before = m_items.Band();
  m_items.DropBand();
  SelectInRect(window, m_bandStart.x, m_bandStart.y, m_bandEnd.x, m_bandEnd.y);
  if (before != m_items.Band()) {
    // A visible band is erased before the items are repainted and drawn again afterwards;
    // inverting over fresh pixels without this would leave traces.
    if (m_bandDrawn) {
      ToggleBand(window);
      Redraw(window);
      ToggleBand(window);
    } else {
      Redraw(window);
    }
  }
}

void PUISel::ToggleBand(HWND window) {
  DrawBand(window, m_bandStart.x, m_bandStart.y, m_bandEnd.x, m_bandEnd.y);
}

void PUISel::RedrawBandAfterPaint(HWND window) {
  if (m_bandDrawn) {
    // The paint has already wiped the inverted outline, so the flag is cleared without erasing.
    // ToggleBand then draws the band and sets the flag again.
    m_bandDrawn = 0;
    ToggleBand(window);
  }
}

void PUISel::SelectOnly(PUISelItem* item) {
  m_items.ClearSelectedList();
  m_items.Select(item);
}

bool PUISel::InClient(HWND window, int x, int y) const {
  RECT client{};
  GetClientRect(window, &client);
  // Right and bottom are exclusive: in a client area 100 wide, x runs from 0 to 99.
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void PUISel::SelectAll(bool redraw) {
  m_items.SelectAll();
  AfterSelectionChange(redraw, false);
}

void PUISel::SelectNone(bool redraw) {
  m_items.SelectNone();
  AfterSelectionChange(redraw, false);
}

void PUISel::InvertSelection(bool redraw) { AfterSelectionChange(redraw, m_items.InvertSelection()); }

void PUISel::SelectPattern(int mode, int take, int skip) { AfterSelectionChange(true, m_items.SelectPattern(mode, take, skip)); }

// The focus change is reported before layout and repaint. Without an attached window the selection
// still changes, but nothing is laid out or drawn.
void PUISel::AfterSelectionChange(bool redraw, bool focusMoved) {
  if (focusMoved) {
    OnFocusChanged(m_items.Focus(), 0);
  }
  if (redraw && m_window) {
    UpdateLayout();
    Redraw(m_window);
  }
}

// The new item goes in front of the given one: with the item at index 1, the new one becomes 1 and
// the old one 2. A null or unknown item appends. When NewItem answers null, nothing has changed
// yet.
void PUISel::InsertNew(HWND window, PUISelItem* item) {
  const int found = item ? m_items.IndexOf(item) : -1;
  const int index = found < 0 ? m_items.Count() : found;
  PUISelItem* created = NewItem(index);
  if (!created) {
    return;
  }
  m_items.Insert(index, created);
  SelectOnly(created);
  SetFocusItem(created, false);
  OnFocusChanged(created, 0);
  Redraw(window);
  UpdateLayout();
}

void PUISel::DeleteSelection(HWND window) {
  if (!m_items.Selected().empty() && CanDelete()) {
    DeleteSelected();
    UpdateLayout();
    Redraw(window);
  }
}

void PUISel::PasteAtItem(HWND, PUISelItem* item) { PasteAt(item ? m_items.IndexOf(item) : -1); }

void PUISel::ActivateFocus(HWND) {
  if (m_items.Focus()) {
    OnItemEnter(m_items.Focus());
  }
}

void PUISel::RemoveSelectedItems(bool destroy) {
  // The callback runs before each item is destroyed, so m_pressed and m_underPoint are cleared
  // while the pointer is still valid.
  const bool focusRemoved = m_items.RemoveSelectedItems(destroy, [this](PUISelItem* item) { ForgetItem(item); });
  if (focusRemoved) {
    // The selection has already dropped its focus. This call passes the change through the
    // control's own SetFocusItem and keeps an anchor that was not removed.
    SetFocusItem(nullptr, m_items.Anchor() != nullptr);
    OnFocusChanged(nullptr, 0);
  }
}

void PUISel::ForgetItem(const PUISelItem* item) {
  if (m_pressed == item) m_pressed = nullptr;
  if (m_underPoint == item) m_underPoint = nullptr;
}

void PUISel::Relayout() {
  UpdateLayout();
  if (m_window) InvalidateRect(m_window, nullptr, TRUE);
}

void PUISel::RemoveAll(bool redraw) {
  m_items.RemoveAll([this](PUISelItem* item) { ForgetItem(item); });
  if (redraw) Relayout();
}

// Before a window is attached the layout runs with a size of 0 by 0.
void PUISel::UpdateLayout() {
  RECT client{};
  if (m_window) {
    GetClientRect(m_window, &client);
  }
  Layout(client.right - client.left, client.bottom - client.top);
}

void PUISel::InvalidateArea(HWND window, bool updateNow, const RECT* rect) {
  if (DragModeNow() == kItemDrag) {
    // The drag image would be painted over and then restored wrongly.
    ImageList_DragShowNolock(FALSE);
    // RDW_UPDATENOW paints while the drag image is hidden, so updateNow makes no difference during
    // a drag. A paint delayed until after the image returns would draw over it.
    RedrawWindow(window, rect, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    ImageList_DragShowNolock(TRUE);
    return;
  }
  InvalidateRect(window, rect, FALSE);
  if (updateNow) {
    UpdateWindow(window);
  }
}

COLORREF PUISel::GetItemBackColor(const PUISelItem* item) {
  if (item->flags & PUISelItem::kSelected) {
    return GetSysColor(m_hasFocus ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
  }
  return NormalBackColor();
}

COLORREF PUISel::NormalBackColor() { return GetSysColor(COLOR_BTNFACE); }

void PUISel::StartRenameTimer(HWND window) {
  m_renamePending = 1;
  // A timer already running is not restarted, so a second click does not put the rename off. While
  // the suppress flag is set no timer starts.
  if (!m_suppressRename && !m_renameTimer) {
    m_renameTimer = SetTimer(window, kRenameTimer, RenameDelay(), nullptr);
  }
}

// The pending flag is cleared even without a timer. KillTimer does not take back a WM_TIMER
// already queued, and such a message then finds nothing pending.
void PUISel::CancelRenameTimer(HWND window) {
  m_renamePending = 0;
  if (m_renameTimer) {
    KillTimer(window, kRenameTimer);
    m_renameTimer = 0;
  }
}

// Base behaviour of the operations the controls supply.
PUISelItem* PUISel::HitItem(HWND, int, int, bool) { return nullptr; }
bool PUISel::GetItemRect(const PUISelItem*, RECT* rect) {
  *rect = RECT{};
  return false;
}
bool PUISel::SetFocusItem(PUISelItem* item, bool keepAnchor) { return m_items.SetFocusItem(item, keepAnchor); }
void PUISel::OnFocusChanged(PUISelItem*, UINT) {}
void PUISel::OnSelectedItemPressed(PUISelItem*, UINT) {}
Status PUISel::SelectRange(const PUISelItem* from, const PUISelItem* to) { return m_items.SelectRange(from, to); }
PUISelItem* PUISel::NextItem(const PUISelItem*, UINT) { return nullptr; }
RECT PUISel::ScrollIntoView(const PUISelItem*, bool, bool) { return RECT{}; }
void PUISel::ScrollToKeep(const PUISelItem*, const RECT&) {}
BOOL PUISel::CanDelete() { return 1; }
// Rebuilding first puts the items in display order and includes those marked by a band. DeleteItem
// must leave the selected list alone, because the loop runs over it directly. Its status is not
// looked at: the items are removed and destroyed afterwards either way.
void PUISel::DeleteSelected() {
  m_items.RebuildSelectedList();
  BeginEdit();
  for (PUISelItem* item : m_items.Selected()) {
    DeleteItem(item);
  }
  EndEdit();
  RemoveSelectedItems(true);
}
void PUISel::BeginEdit() {}
void PUISel::EndEdit() {}
Status PUISel::DeleteItem(PUISelItem*) { return 0x10002; }
void PUISel::OnItemDoubleClick(PUISelItem* item, UINT) { ActivateItem(item); }
void PUISel::OnItemEnter(PUISelItem* item) { ActivateItem(item); }
void PUISel::ActivateItem(PUISelItem*) {}
PUISelItem* PUISel::CreateItemAt(int) { return nullptr; }
Status PUISel::SetItemValue(PUISelItem*, DragPayload*) { return kStatusNotHandled; }
PUISelItem* PUISel::NewItem(int index) { return CreateItemAt(index < 0 ? m_items.Count() : index); }
Status PUISel::Copy() { return 0; }
Status PUISel::Cut() { return 0; }
Status PUISel::PasteAt(int) { return 0; }
void PUISel::Layout(int, int) {}
BOOL PUISel::BeginBand(HWND, int, int) { return 1; }
// The corners arrive in content coordinates and are turned into client ones for drawing.
// DrawFocusRect inverts, so a second call with the same corners erases the first, and m_bandDrawn
// flips with each call.
void PUISel::DrawBand(HWND window, int x1, int y1, int x2, int y2) {
  const POINT a = ClientToContent(x1, y1, 0);
  const POINT b = ClientToContent(x2, y2, 0);
  m_bandDrawn = !m_bandDrawn;
  // The corners are sorted because a band may be pulled up or to the left: from (50, 40) to (10,
  // 90) gives the rectangle 10, 40, 50, 90.
  RECT band{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  HDC dc = GetDC(window);
  SetTextColor(dc, GetSysColor(COLOR_WINDOW));
  SetBkColor(dc, RGB(0, 0, 0));
  DrawFocusRect(dc, &band);
  ReleaseDC(window, dc);
}
void PUISel::EndBand(HWND) {}
void PUISel::SelectInRect(HWND, int, int, int, int) {}
POINT PUISel::ClientToContent(int x, int y, int) { return POINT{x, y}; }
Status PUISel::BeginItemDrag(HWND, int, int, uint32_t) { return 0x10002; }
void PUISel::ItemDragMove(HWND, int, int, uint32_t) {}
void PUISel::EndItemDrag(HWND, int, int, uint32_t) {}
void PUISel::Drop(HWND, int, int, uint32_t, int32_t, BOOL) {}
void PUISel::BeginRename(PUISelItem*) {}
BOOL PUISel::OnItemClick(PUISelItem*, UINT) { return 0; }
BOOL PUISel::OnKeyOther(UINT, LPARAM) { return 0; }
// The point and hit are stored before the walk, because QueryMenuState is given the command
// without them. The 0 returned means no menu is shown, so a control with a menu must answer
// nonzero itself.
BOOL PUISel::PrepareMenu(HWND, int x, int y, int32_t hit, int32_t, Menu& menu) {
  m_menuPoint = POINT{x, y};
  m_menuHit = hit;
  MenuWalker(menu.GetHandle()).UpdateStates(*this, 0);
  return 0;
}
int32_t PUISel::GetCommandState(uint32_t, HWND, int, int, int32_t, int32_t) {
  return static_cast<int32_t>(0x80000000u);
}
BOOL PUISel::OnMenuCommand(HWND, int, int, int32_t, int32_t, Menu&, UINT) { return 0; }
BOOL PUISel::OnContextMenuOutside(HWND, int, int) { return 0; }
BOOL PUISel::GetTipText(PUISelItem*, String*, int, int) { return 0; }
BOOL PUISel::PlaceTip(PUISelItem* item, int, int, RECT* rect) {
  GetItemRect(item, rect);
  return 1;
}
BOOL PUISel::MeasureTip(PUISelItem*, RECT*) { return 0; }
int PUISel::DrawTip(PUISelItem*, HDC, const RECT&, const String&) { return 0; }
// Completes the menu walker's question with the stored point and hit and the mode left by the last
// right release, so GetCommandState judges the place that was clicked.
int32_t PUISel::QueryMenuState(uint32_t command, uint32_t, LPARAM) {
  return GetCommandState(command, m_window, m_menuPoint.x, m_menuPoint.y, m_menuHit, m_menuMode);
}
