/*
 * Runs a button that drops a popup menu below itself. With m_source 0 the menu is built from the
 * choices and a pick becomes the current selection; with m_source 1 it is a loaded menu and a pick
 * goes to the parent as WM_COMMAND. A mouse press, or a key turned into one, leads to ShowMenu,
 * which returns after the menu has closed and posts MsgMenuButtonMenuClosed. Until that message
 * arrives, m_menuOpen blocks further presses and keeps the button painted as pressed.
 */
#include "framework/controls/buttons/MenuButton.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/controls/fields/ParentNotify.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/small/FontMessages.h"
#include "framework/core/keys/ShortcutKeys.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {
constexpr int kArrowColumn = 12;
constexpr int kArrowSide = 8;
constexpr LRESULT kWantedKeys = 5;  // DLGC_WANTARROWS | DLGC_WANTALLKEYS

// Private copies: each button frees its own.
HBITMAP LoadMapped(UINT id) {
  // LR_LOADMAP3DCOLORS replaces certain greys with the system's 3D colours at the time of loading,
  // so the result goes stale when those colours change.
  return HBITMAP(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(WORD(id)), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}
}  // namespace

MenuButton::~MenuButton() {
  Destroy();
  FreeArrows();
  if (m_image) {
    DeleteObject(m_image);
  }
}

void MenuButton::LoadArrows() {
  FreeArrows();
  m_arrow = LoadMapped(kArrowBitmap);
  m_disabledArrow = LoadMapped(kDisabledArrowBitmap);
}

void MenuButton::FreeArrows() {
  for (HBITMAP* bitmap : {&m_arrow, &m_disabledArrow}) {
    if (*bitmap) {
      // The field is emptied along with the deletion, so a second call, or a reload that fails,
      // cannot lead to deleting the same handle twice.
      DeleteObject(std::exchange(*bitmap, HBITMAP()));
    }
  }
}

Status MenuButton::Create(HWND parent, const char* text, DWORD style, int x, int y, int width, int height,
                          UINT controlId) {
  LoadArrows();
  String caption = text ? text : "";
  // An empty caption falls back on the menu's first item, which works only if LoadMenu ran before
  // Create.
  if (caption.IsEmpty() && m_source == 1) {
    const HMENU first = m_menu.GetPopup();
    char item[256] = {};
    if (first && GetMenuStringA(first, 0, item, sizeof item, MF_BYPOSITION) > 0) {
      caption = item;
    }
  }
  return Window::Create("Pavix.RedrawH", caption.c_str(), style, 0, x, y, width, height, parent, nullptr, controlId);
}

Status MenuButton::CreateInPlace(HWND dialog, UINT controlId, DWORD style) {
  char text[256] = {};
  // The text of the dialog's existing control becomes the caption; without such a control it stays
  // empty.
  if (const HWND placeholder = GetDlgItem(dialog, static_cast<int>(controlId))) {
    GetWindowTextA(placeholder, text, sizeof text);
  }
  return CreateOverPlaceholder(dialog, controlId, *this, [&](int x, int y, int width, int height) {
    return Create(dialog, text, style | WS_VISIBLE, x, y, width, height, controlId);
  });
}

LRESULT MenuButton::OnCreate(HWND window, CREATESTRUCTA* create) {
  m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // A window created disabled gets no WM_ENABLE for it, so the starting state is read from the
  // style.
  m_enabled = (create->style & WS_DISABLED) ? 0 : 1;
  if (m_tooltip.Create(TTS_ALWAYSTIP, window) != 0) {
    return -1;
  }
  RegisterTool();
  return 0;
}

void MenuButton::OnDestroy() {
  if (m_tooltip.GetHandle()) {
    m_tooltip.Destroy();
  }
}

// Copies the rows, so the caller may free its own array afterwards. The old list is dropped first:
// a null or empty input succeeds with no choices, and a failed allocation also leaves none. The
// selection returns to row 0 without notifying the parent.
Status MenuButton::SetItems(const MenuButtonChoice* rows, int count) {
  m_source = 0;
  m_choices.reset();
  m_choiceCount = 0;
  m_current = 0;
  if (count < 1 || !rows) {
    return 0;
  }
  m_choices.reset(new (std::nothrow) MenuButtonChoice[static_cast<size_t>(count)]);
  if (!m_choices) {
    return kStatusOutOfMemory;
  }
  std::copy(rows, rows + count, m_choices.get());
  m_choiceCount = count;
  Repaint();
  return 0;
}

Status MenuButton::LoadMenu(UINT menuId) {
  m_source = 1;
  return m_menu.Load(menuId);
}

// Paints before returning. Without a window it does nothing, so the setters that call it may run
// before Create.
void MenuButton::Repaint() {
  if (GetHandle()) {
    RedrawWindow(GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  }
}

// An index outside the list is ignored. The parent is notified after the field and the picture are
// up to date, even when the index was already current.
void MenuButton::SetCurSel(int index) {
  if (index < 0 || index >= m_choiceCount) {
    return;
  }
  m_current = index;
  Repaint();
  if (GetHandle()) {
    NotifyParentOf(GetHandle(), kSelectionChanged);
  }
}

// CurrentText only tests the marker for null: while it is set, a button with choices shows no
// text, though m_current is kept.
void MenuButton::SetIndeterminate(const void* marker, BOOL repaint) {
  m_indeterminate = marker;
  if (repaint) {
    Repaint();
  }
}

void MenuButton::SetImage(UINT bitmapId, BOOL repaint) {
  if (m_image) {
    DeleteObject(std::exchange(m_image, HBITMAP()));
  }
  m_image = LoadMapped(bitmapId);
  BITMAP info{};
  // The image is kept only if its size can be read, because PaintContent relies on m_imageWidth
  // and m_imageHeight whenever m_image is set.
  if (m_image && GetObjectA(m_image, sizeof info, &info) == sizeof info) {
    m_imageWidth = info.bmWidth;
    m_imageHeight = info.bmHeight;
  } else if (m_image) {
    DeleteObject(std::exchange(m_image, HBITMAP()));
  }
  if (repaint) {
    Repaint();
  }
}

void MenuButton::RegisterTool() {
  if (!m_tooltip.GetHandle() || !GetHandle()) {
    return;
  }
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = GetHandle();
  tool.uId = 1;
  // The tool is removed and added again because its rectangle is fixed when it is added; this runs
  // after creation, on each WM_SIZE and on a new text. With an empty text it stays removed.
  SendMessageA(m_tooltip.GetHandle(), TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  if (m_tooltipText.IsEmpty()) {
    return;
  }
  // TTF_SUBCLASS lets the tooltip watch this window's mouse messages itself, so WindowProc need
  // not relay them.
  tool.uFlags = TTF_SUBCLASS;
  GetClientRect(GetHandle(), &tool.rect);
  tool.lpszText = const_cast<LPSTR>(m_tooltipText.c_str());
  SendMessageA(m_tooltip.GetHandle(), TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

void MenuButton::SetTooltip(const char* text) {
  m_tooltipText = text ? text : "";
  RegisterTool();
}

// The button shows a choice's short text, while ShowMenu lists the long ones. With a loaded menu
// the text is the window's caption, which a pick does not change.
String MenuButton::CurrentText() const {
  String text;
  if (m_source == 1) {
    char caption[256] = {};
    GetWindowTextA(GetHandle(), caption, sizeof caption);
    text = caption;
  } else if (!m_indeterminate && m_current >= 0 && m_current < m_choiceCount) {
    text.LoadString(m_choices[m_current].shortTextId);
  }
  return text;
}

void MenuButton::UpdateCommandStates(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (const HMENU sub = GetSubMenu(menu, i)) {
      UpdateCommandStates(sub);
      continue;
    }
    const UINT command = GetMenuItemID(menu, i);
    // Separators have the id 0, and GetMenuItemID gives -1 where there is no command; neither is
    // asked about.
    if (command == 0 || command == static_cast<UINT>(-1)) {
      continue;
    }
    const LRESULT answer = SendMessageA(GetParent(GetHandle()), MsgMenuButtonCommandState, command, 0);
    if (answer < 0) {
      continue;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // Bit 0 of the parent's answer means enabled and bit 1 checked: 3 gives an enabled, checked
    // item, 2 a greyed, checked one and 0 a greyed, unchecked one. A negative answer leaves the
    // item as it was.
    info.fState = ((answer & 1) ? 0 : MFS_GRAYED) | ((answer & 2) ? MFS_CHECKED : 0);
    SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
  }
}

void MenuButton::SetReadOnly(BOOL readOnly, BOOL redraw) {
  m_readOnly = readOnly ? 1 : 0;
  if (redraw && GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void MenuButton::ShowMenu(HWND window) {
  m_menuOpen = 1;
  RECT frame{};
  GetWindowRect(window, &frame);
  const POINT corner{frame.left, frame.bottom};
  // TPM_RETURNCMD asks for the picked id as the result rather than as a message, so the code below
  // decides what a pick does; 0 means that nothing was picked.
  const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
  if (m_source == 0) {
    Menu popup;
    if (popup.CreatePopup() == 0) {
      for (int i = 0; i < m_choiceCount; ++i) {
        String text;
        text.LoadString(m_choices[i].longTextId);
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
        // Ids start at 1 to keep 0 free for "no pick": the third row has index 2 and id 3, and the
        // 1 is taken off again before SetCurSel.
        item.wID = static_cast<UINT>(i + 1);
        item.fState = i == m_current ? MFS_CHECKED : 0;
        // The menu copies the string, so text may go away at the end of each pass.
        item.dwTypeData = const_cast<LPSTR>(text.c_str());
        InsertMenuItemA(popup.GetPopup(), static_cast<UINT>(i), TRUE, &item);
      }
      const UINT_PTR command = popup.Track(window, corner, &frame, flags);
      if (command > 0) {
        SetCurSel(static_cast<int>(command) - 1);
        // A pick ends the indeterminate state. SetCurSel painted with the marker still set, so
        // this second repaint is the one that brings up the new text.
        SetIndeterminate(nullptr, TRUE);
      }
    }
  } else if (const HMENU menu = m_menu.GetPopup()) {
    // This menu is kept between openings, unlike the popup of choices, so its states are refreshed
    // each time before it shows.
    UpdateCommandStates(menu);
    if ((GetWindowLongA(window, GWL_STYLE) & kStyleShortcuts) && m_shortcuts) {
      m_shortcuts->AnnotateMenu(menu);
    }
    const UINT_PTR command = m_menu.Track(window, corner, &frame, flags);
    if (command > 0) {
      SendMessageA(GetParent(window), WM_COMMAND, static_cast<WPARAM>(command), static_cast<LPARAM>(window.value));
    }
  }
  m_visual = kNormal;
  // Posted rather than sent, so presses already posted to the window are handled while m_menuOpen
  // is still set, and are ignored.
  PostMessageA(window, MsgMenuButtonMenuClosed, 0, 0);
}

void MenuButton::PaintContent(HDC dc, const RECT& inner, int shift, const String& text) {
  const int height = inner.bottom - inner.top;
  SIZE extent{};
  // Measuring a fixed sample keeps the line at the same height for any text, even an empty one.
  // With a height of 20 and an extent of 13 the text starts 3 pixels down.
  GetTextExtentPoint32A(dc, "Ag", 2, &extent);
  const int textY = inner.top + std::max(0, (height - static_cast<int>(extent.cy)) / 2);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(GetHandle(), GWL_STYLE));
  const HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
  if (style & kStyleTextOnly) {
    // ETO_OPAQUE fills the whole inner rectangle along with the text, so this style needs no
    // separate fill.
    ExtTextOutA(dc, inner.left + shift + 3, textY + shift, ETO_OPAQUE | ETO_CLIPPED, &inner, text.c_str(),
                text.GetLength(), nullptr);
    return;
  }
  RECT textArea{inner.left, inner.top, inner.right - kArrowColumn, inner.bottom};
  int textX = inner.left + shift + 5;
  FillRect(dc, &inner, face);
  if (m_image) {
    // The image is cropped, not scaled. An inner width of 100 leaves it at most 86 pixels; below
    // 14 the limit is 0 rather than negative.
    const int width = std::min(m_imageWidth, std::max(0, static_cast<int>(inner.right - inner.left) - 14));
    const int shown = std::min(m_imageHeight, std::max(0, height - 2));
    const int y = inner.top + (height - shown) / 2 + shift;
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, m_image);
    BitBlt(dc, inner.left + shift, y, width, shown, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    textX = inner.left + shift + width + 5;
  }
  ExtTextOutA(dc, textX, textY + shift, ETO_CLIPPED, &textArea, text.c_str(), text.GetLength(), nullptr);
  if (const HBITMAP arrow = m_enabled ? m_arrow : m_disabledArrow) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, arrow);
    // Centres the arrow vertically: with inner from 1 to 23 it starts at (24 - 8) / 2 = 8 and ends
    // at 16, before the shift.
    BitBlt(dc, inner.right - kArrowColumn + shift, (inner.bottom + inner.top - kArrowSide) / 2 + shift, kArrowSide,
           kArrowSide, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
}

void MenuButton::Paint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const bool flat = (style & kStyleFlat) != 0;
  // An open menu overrides m_visual, so the button stays sunken even if the mouse leaves it
  // meanwhile.
  const int state = m_menuOpen ? kPressed : m_visual;
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  RECT edge = client;
  int shift = 0;
  if (state == kPressed) {
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    shift = 1;
  } else if (state == kHot && flat) {
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  } else if (!flat) {
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  }
  RECT inner = client;
  InflateRect(&inner, -1, -1);
  const HGDIOBJ oldFont = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, GetSysColor(m_enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  SetBkMode(dc, OPAQUE);
  PaintContent(dc, inner, shift, CurrentText());
  // The DC gets its former font back before EndPaint, so m_font is not left selected in it.
  SelectObject(dc, oldFont);
  if (GetFocus() == window) {
    RECT focus = client;
    const int inset = (style & kStyleTextOnly) ? 2 : 3;
    InflateRect(&focus, -inset, -inset);
    DrawFocusRect(dc, &focus);
  }
  EndPaint(window, &paint);
}

LRESULT MenuButton::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; OnFontMessage(window, message, wParam, lParam, m_font, &result)) {
    return result;
  }
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  switch (message) {
    case WM_SIZE:
      RegisterTool();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      m_enabled = wParam ? 1 : 0;
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since Paint fills the whole client area itself; erasing
      // first would only add flicker.
      return 1;
    case WM_SYSCOLORCHANGE:
      // The arrows carry the colours they were loaded with, so they are loaded again to match the
      // new ones.
      LoadArrows();
      return 0;
    case WM_GETDLGCODE:
      // Asking for all keys takes them away from the dialog's own handling, which is why Tab, the
      // arrows, Enter and Escape are dealt with under WM_KEYDOWN.
      return kWantedKeys;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_TAB:
          // With a zero lParam, WM_NEXTDLGCTL moves relative to the focus: 1 goes to the previous
          // control, 0 to the next. The high bit of GetKeyState tells that Shift is down.
          PostMessageA(GetParent(window), WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return 0;
        case VK_LEFT:
        case VK_RIGHT:
          PostMessageA(GetParent(window), WM_NEXTDLGCTL, wParam == VK_LEFT ? 1 : 0, 0);
          return 0;
        case VK_RETURN:
        case VK_SPACE:
        case VK_UP:
        case VK_DOWN:
          if (m_readOnly) return 0;
          m_visual = kPressed;
          InvalidateRect(window, nullptr, FALSE);
          // The keys share the mouse's path. The press handler ignores its coordinates, so zeros
          // will do, and posting lets this key message finish before the menu opens.
          PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
          return 0;
        case VK_ESCAPE:
          SendMessageA(GetParent(window), WM_COMMAND, IDCANCEL, static_cast<LPARAM>(window.value));
          return 0;
        default:
          break;
      }
      break;
    case WM_MOUSEMOVE:
      if ((style & kStyleFlat) && m_visual == kNormal) {
        m_visual = kHot;
        InvalidateRect(window, nullptr, FALSE);
        // TME_LEAVE reports a single leave, so it is requested anew on each change to hot; without
        // it the hot edge would stay after the mouse has gone.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
      }
      return 0;
    case WM_MOUSELEAVE:
      if ((style & kStyleFlat) && m_visual != kNormal) {
        m_visual = kNormal;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (!m_menuOpen && !m_readOnly) {
        m_visual = kPressed;
        // Repaint draws the pressed look at once, before ShowMenu holds up this handler for as
        // long as the menu is open.
        Repaint();
        SetFocus(window);
        ShowMenu(window);
      }
      return 0;
    case MsgMenuButtonMenuClosed:
      m_menuOpen = 0;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
