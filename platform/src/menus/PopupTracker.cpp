// TrackPopupMenu/TrackPopupMenuEx: the popup window of a menu and the modal
// loop that follows the mouse and keys until an item is chosen or the menu
// is dismissed.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "menus/Menu.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"

using platform::Menu;
using platform::MenuItem;

namespace {
constexpr const char* kPopupClass = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kBorder = 3;
constexpr int kCheckColumn = 18;
constexpr int kRightColumn = 18;
constexpr int kMinimumWidth = 60;
constexpr size_t kNoItem = SIZE_MAX;
constexpr WORD kMenuClosed = 0xFFFF;

struct Row {
  MenuItem item;
  RECT rect;
};

struct Tracker {
  HMENU menu;
  HWND owner;
  std::vector<Row> rows;
  size_t hot = kNoItem;
};

bool Selectable(const MenuItem& item) {
  return !(item.type & MFT_SEPARATOR) && !(item.state & (MF_GRAYED | MF_DISABLED)) && !item.submenu;
}

void PaintRow(HDC dc, const Row& row, bool hot) {
  RECT rect = row.rect;
  if (row.item.type & MFT_SEPARATOR) {
    RECT line{rect.left, (rect.top + rect.bottom) / 2 - 1, rect.right, (rect.top + rect.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  FillRect(dc, &rect, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  bool grayed = (row.item.state & (MF_GRAYED | MF_DISABLED)) != 0;
  COLORREF text = GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  if (row.item.state & MFS_CHECKED) {
    int cx = rect.left + kCheckColumn / 2;
    int cy = (rect.top + rect.bottom) / 2;
    HBRUSH mark = CreateSolidBrush(text);
    if (row.item.type & MFT_RADIOCHECK) {
      HGDIOBJ oldBrush = SelectObject(dc, mark);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    } else {
      for (int i = 0; i < 3; ++i) {
        RECT left{cx - 3 + i, cy - 1 + i, cx - 2 + i, cy + 2 + i};
        FillRect(dc, &left, mark);
      }
      for (int i = 0; i < 4; ++i) {
        RECT right{cx + i, cy + 1 - i, cx + 1 + i, cy + 4 - i};
        FillRect(dc, &right, mark);
      }
    }
    DeleteObject(mark);
  }
  std::string label = row.item.text;
  std::string shortcut;
  if (size_t tab = label.find('\t'); tab != std::string::npos) {
    shortcut = label.substr(tab + 1);
    label.resize(tab);
  }
  RECT textRect{rect.left + kCheckColumn, rect.top, rect.right - kRightColumn, rect.bottom};
  DrawTextA(dc, label.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  DrawTextA(dc, shortcut.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    auto* tracker = reinterpret_cast<Tracker*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    if (tracker != nullptr) {
      HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      for (size_t i = 0; i < tracker->rows.size(); ++i) PaintRow(dc, tracker->rows[i], i == tracker->hot);
      SelectObject(dc, oldFont);
    }
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterPopupClass() {
  WNDCLASSA popupClass{};
  popupClass.style = CS_SAVEBITS;
  popupClass.lpfnWndProc = PopupProc;
  popupClass.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_MENU + 1));
  popupClass.lpszClassName = kPopupClass;
  RegisterClassA(&popupClass);
}

// Rows in client coordinates and the client size they need.
SIZE Layout(Tracker* tracker) {
  tracker->rows.clear();
  std::vector<MenuItem> items;
  {
    std::lock_guard lock(Menu::Lock());
    if (auto menu = Menu::Find(tracker->menu)) items = menu->items;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int width = kMinimumWidth;
  int y = 0;
  for (const MenuItem& item : items) {
    int height = (item.type & MFT_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    SIZE extent{};
    GetTextExtentPoint32A(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
    width = std::max<int>(width, extent.cx + kCheckColumn + 2 * kRightColumn);
    tracker->rows.push_back(Row{item, RECT{0, y, 0, y + height}});
    y += height;
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  for (Row& row : tracker->rows) row.rect.right = width;
  return SIZE{width, y};
}

// Keeps the popup on the screen and off the exclusion rectangle.
POINT Place(POINT at, SIZE size, const RECT* exclude) {
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT popup{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT overlap;
  if (exclude != nullptr && IntersectRect(&overlap, &popup, exclude)) {
    if (exclude->bottom + size.cy <= screen.bottom) {
      at.y = exclude->bottom;
    } else {
      at.y = exclude->top - size.cy;
    }
  }
  at.x = std::clamp<LONG>(at.x, screen.left, std::max<LONG>(screen.left, screen.right - size.cx));
  at.y = std::clamp<LONG>(at.y, screen.top, std::max<LONG>(screen.top, screen.bottom - size.cy));
  return at;
}

size_t RowAt(const Tracker& tracker, HWND popup, POINT screen) {
  POINT client = screen;
  ScreenToClient(popup, &client);
  for (size_t i = 0; i < tracker.rows.size(); ++i) {
    if (PtInRect(&tracker.rows[i].rect, client)) return i;
  }
  return kNoItem;
}

void SetHot(Tracker* tracker, HWND popup, size_t hot) {
  if (hot == tracker->hot) return;
  tracker->hot = hot;
  InvalidateRect(popup, nullptr, FALSE);
  if (hot == kNoItem) return;
  const MenuItem& item = tracker->rows[hot].item;
  UINT flags = item.type | item.state | MF_HILITE | (item.submenu ? MF_POPUP : 0);
  WPARAM which = item.submenu ? hot : item.id;
  SendMessageA(tracker->owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(which), static_cast<WORD>(flags)),
               static_cast<LPARAM>(tracker->menu.raw()));
}

void Step(Tracker* tracker, HWND popup, int direction) {
  size_t count = tracker->rows.size();
  if (count == 0) return;
  size_t at = tracker->hot;
  for (size_t tries = 0; tries < count; ++tries) {
    at = at == kNoItem ? (direction > 0 ? 0 : count - 1) : (at + count + direction) % count;
    if (!(tracker->rows[at].item.type & MFT_SEPARATOR)) break;
  }
  SetHot(tracker, popup, at);
}

size_t Mnemonic(const Tracker& tracker, char key) {
  for (size_t i = 0; i < tracker.rows.size(); ++i) {
    const std::string& text = tracker.rows[i].item.text;
    size_t amp = text.find('&');
    if (amp != std::string::npos && amp + 1 < text.size() &&
        std::tolower(static_cast<unsigned char>(text[amp + 1])) == std::tolower(static_cast<unsigned char>(key))) {
      return i;
    }
  }
  return kNoItem;
}

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The modal loop; answers the chosen row or kNoItem.
size_t Run(Tracker* tracker, HWND popup, UINT flags) {
  const bool right = (flags & TPM_RIGHTBUTTON) != 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    if (!IsWindow(tracker->owner)) return kNoItem;
    if (IsMouse(msg.message)) {
      size_t row = RowAt(*tracker, popup, msg.pt);
      switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
          if (row != kNoItem) SetHot(tracker, popup, row);
          break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
          if (row == kNoItem) return kNoItem;
          SetHot(tracker, popup, row);
          break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
          if (msg.message == WM_RBUTTONUP && !right) break;
          if (row != kNoItem && Selectable(tracker->rows[row].item)) return row;
          break;
        default:
          break;
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      switch (msg.wParam) {
        case VK_ESCAPE:
          return kNoItem;
        case VK_UP:
          Step(tracker, popup, -1);
          break;
        case VK_DOWN:
          Step(tracker, popup, 1);
          break;
        case VK_RETURN:
          if (tracker->hot != kNoItem && Selectable(tracker->rows[tracker->hot].item)) return tracker->hot;
          break;
        default:
          TranslateMessage(&msg);
          break;
      }
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      size_t row = Mnemonic(*tracker, static_cast<char>(msg.wParam));
      if (row != kNoItem && Selectable(tracker->rows[row].item)) return row;
      continue;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // WM_QUIT ends the menu and stays for the caller's own loop.
  PostQuitMessage(static_cast<int>(msg.wParam));
  return kNoItem;
}
}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (platform::Menu::Find(menu) == nullptr || !IsWindow(owner)) return FALSE;
  RegisterPopupClass();
  Tracker tracker{menu, owner, {}, kNoItem};
  HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, kPopupClass, "",
                               WS_POPUP | WS_BORDER, x, y, 1, 1, owner, nullptr, nullptr, nullptr);
  if (!popup) return FALSE;
  SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tracker));
  SetCapture(popup);
  const bool notify = (flags & TPM_NONOTIFY) == 0;
  if (notify) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.raw()), MAKELPARAM(0, FALSE));
  }
  SIZE client = Layout(&tracker);
  RECT frame{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_DLGMODALFRAME);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  POINT at = Place(POINT{x, y}, size, params != nullptr ? &params->rcExclude : nullptr);
  SetWindowPos(popup, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);

  size_t chosen = Run(&tracker, popup, flags);

  if (GetCapture() == popup) ReleaseCapture();
  DestroyWindow(popup);
  if (notify) {
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
    SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  }
  if (chosen == kNoItem) return FALSE;
  UINT command = tracker.rows[chosen].item.id;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
