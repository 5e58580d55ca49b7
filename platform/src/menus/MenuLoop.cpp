/*
 * Runs a menu as a nested message loop that takes mouse and keyboard input itself and dispatches
 * the other messages except key releases. A Tracker holds the session: a stack of open popups, the
 * selected bar item, and the outcome. It must go through Begin, then the opening or selection,
 * then Run, which closes the popups and sends the closing notifications. Handlers do not leave the
 * loop themselves; they set done_ and record a choice or a pressed bar button. Popup trackers
 * return the choice to their caller, while bar trackers post it as WM_COMMAND after Run has
 * cleaned up.
 */
#include "menus/MenuLoop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menus/BarButton.h"
#include "menus/MenuBar.h"
#include "menus/PopupView.h"
#include "messages/MessageKinds.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "window/Mnemonic.h"

namespace platform {

namespace {
constexpr const char* kPopupClass = "#32768";
// The same value MenuBar::ItemAt returns for a miss and MenuBar::Highlight takes for no item.
// Being the largest size_t, it also fails a plain index < size() test.
constexpr size_t kNone = SIZE_MAX;
// As the flags word of WM_MENUSELECT, together with a null menu, this tells the owner that the
// menu has closed.
constexpr WORD kMenuClosed = 0xFFFF;
constexpr DWORD kPopupStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
// A submenu overlaps its parent by this much.
constexpr int kSubmenuOverlap = 3;

// One open popup. Its window keeps a raw pointer to it in GWLP_USERDATA, so a Level must stay at
// one address as long as the window lives; Tracker therefore holds each in a unique_ptr.
struct Level {
  HMENU menu;
  HWND window;
  std::vector<PopupRow> rows;
  size_t hot = kNone;
};

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // The pointer is null until OpenPopup has stored it, hence the test before the rows are
    // painted.
    auto* level = reinterpret_cast<Level*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    if (level != nullptr) PopupView::Paint(dc, level->rows, level->hot);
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
  // This runs at the start of each session. A repeated registration of the name fails and leaves
  // the first in place, so the result is not looked at.
  RegisterClassA(&popupClass);
}

RECT Screen() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Keeps the popup on the screen and off the exclusion rectangle, flipping
// it above the rectangle when there is no room below. The rectangle is
// looked at once the popup is on the screen: a popup asked for just below a
// button at the bottom edge is pushed up over the button otherwise.
POINT Place(POINT at, SIZE size, const RECT* exclude) {
  RECT screen = Screen();
  // The inner max keeps clamp's upper bound from dropping below its lower one when the popup is
  // larger than the screen; the popup then starts at the left or top edge.
  at.x = std::clamp<LONG>(at.x, screen.left, std::max<LONG>(screen.left, screen.right - size.cx));
  at.y = std::clamp<LONG>(at.y, screen.top, std::max<LONG>(screen.top, screen.bottom - size.cy));
  RECT popup{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT overlap;
  if (exclude != nullptr && IntersectRect(&overlap, &popup, exclude)) {
    // On a screen 600 high, a popup 100 high asked for at y 580 under a button spanning 560 to 580
    // is first clamped to 500. It then covers the button, and as 580 + 100 exceeds 600 it moves up
    // to 460.
    at.y = exclude->bottom + size.cy <= screen.bottom ? exclude->bottom : exclude->top - size.cy;
    at.y = std::max<LONG>(at.y, screen.top);
  }
  return at;
}

// The first match wins, so of two items that share a key the later one cannot be reached by it.
// The result is an index into texts, which callers build in item order.
size_t MnemonicIn(const std::vector<std::string>& texts, char key) {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (NamesKey(texts[i].c_str(), key)) return i;
  }
  return kNone;
}

// Double clicks count as presses, because the second press of a quick pair arrives as a DBLCLK
// message in windows that ask for them.
bool IsButtonDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// The state of one menu session. With bar_ null it tracks a free-standing popup and the bar
// methods find no entries; with bar_ set the loop may run while no popup is open.
class Tracker {
 public:
  Tracker(HWND owner, UINT flags, HMENU bar)
      : owner_(owner), notify_((flags & TPM_NONOTIFY) == 0), rightButton_((flags & TPM_RIGHTBUTTON) != 0), bar_(bar) {}

  // Must precede OpenPopup, which reports the flag in WM_INITMENUPOPUP. The time is kept so that
  // Mouse can recognise a double click on the icon.
  void MarkSystemMenu() {
    systemMenu_ = true;
    openedAt_ = static_cast<DWORD>(GetMessageTime());
  }

  void Begin(HMENU first) {
    RegisterPopupClass();
    // Capture directs mouse input outside the popups to the owner's thread, so the loop sees a
    // press elsewhere and can end the menu.
    SetCapture(owner_);
    if (notify_) {
      SendMessageA(owner_, WM_ENTERMENULOOP, bar_ ? FALSE : TRUE, 0);
      SendMessageA(owner_, WM_INITMENU, static_cast<WPARAM>(first.raw()), 0);
    }
  }

  bool OpenPopup(HMENU menu, WORD position, POINT at, const RECT* exclude) {
    if (notify_) {
      // Sent before the menu is measured, so that items the owner adds, removes or changes in
      // response appear in the popup. Only the first popup of a system menu carries TRUE.
      SendMessageA(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.raw()),
                   MAKELPARAM(position, systemMenu_ && levels_.empty() ? TRUE : FALSE));
    }
    auto level = std::make_unique<Level>();
    level->menu = menu;
    SIZE client = PopupView::Layout(menu, &level->rows);
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, kPopupStyle, FALSE, kPopupExStyle);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    level->window = CreateWindowExA(kPopupExStyle, kPopupClass, "", kPopupStyle, at.x, at.y, size.cx, size.cy, owner_,
                                    nullptr, nullptr, nullptr);
    // Nothing has been pushed yet, so a failure leaves the stack as it was.
    if (!level->window) return false;
    // Set before the window is shown, so that its first paint finds the rows. Moving the
    // unique_ptr into levels_ later does not move the Level.
    SetWindowLongPtrA(level->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
    SetPropA(level->window, kPopupMenuProperty, HANDLE(menu.raw()));
    POINT placed = Place(at, size, exclude);
    SetWindowPos(level->window, HWND_TOPMOST, placed.x, placed.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    levels_.push_back(std::move(level));
    return true;
  }

  // The loop itself, until a choice, a dismissal, WM_QUIT or the owner's end.
  void Run() {
    // A popup that failed to open leaves nothing to track, so the loop is skipped, but the cleanup
    // below still runs and balances Begin.
    done_ = done_ || (!bar_ && levels_.empty());
    MSG msg;
    while (!done_) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) {
        // WM_QUIT ends the menu and stays for the caller's own loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // Handling the previous message may have destroyed the owner, and the code below sends to
      // it.
      if (!IsWindow(owner_)) break;
      if (IsMouseMessage(msg.message)) {
        Mouse(msg);
      } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Keys go to Key untranslated, so Enter, Escape and the arrows give no WM_CHAR that would
        // be taken for a mnemonic.
        Key(msg);
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        Mnemonic(static_cast<char>(msg.wParam));
      } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) {
        // Paint, timer and other messages are still delivered, which keeps the popups drawn and
        // the program running. Key releases are dropped.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    CloseFrom(0);
    // Capture is released only if the owner still has it, since another window may have taken it
    // meanwhile.
    if (GetCapture() == owner_) ReleaseCapture();
    if (bar_) SelectBar(kNone);
    if (notify_ && IsWindow(owner_)) {
      SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
      SendMessageA(owner_, WM_EXITMENULOOP, bar_ ? FALSE : TRUE, 0);
    }
  }

  // From the bar: selects the item and opens its submenu, or leaves a plain
  // command selected for the button's release.
  void PressBar(size_t index) {
    // The old popup goes before the selection moves, so it is never open under a different title.
    CloseFrom(0);
    SelectBar(index);
    OpenBarPopup(false);
  }

  // Needs an open popup, because Step reads levels_[0]. From no selection it lands on the first
  // row that is not a separator.
  void SelectFirst() { Step(0, 1); }

  size_t BarMnemonic(char key) const { return MnemonicIn(BarTexts(), key); }

  // What Alt selects: the first title, passing over a maximized child's
  // icon, which is one step to the left.
  size_t FirstTitle() const {
    std::vector<MenuBar::Entry> entries = BarEntries();
    size_t icon = kNone;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (MenuBar::IsButton(entries[i].item)) continue;
      if (!MenuBar::IsSystemIcon(entries[i].item)) return i;
      // The icon is kept as a fallback for a bar without titles. For icon, File, Edit the result
      // is 1; for an icon alone it is 0.
      if (icon == kNone) icon = i;
    }
    return icon;
  }

  MenuLoop::Choice choice() const { return choice_; }
  size_t buttonPressed() const { return buttonPressed_; }

  // The bar item shown selected carries MFS_HILITE while the loop runs.
  void SelectBar(size_t index) {
    // Staying on the same item neither repaints the bar nor sends WM_MENUSELECT again.
    if (index == barHot_) return;
    barHot_ = index;
    MenuBar::Highlight(owner_, index);
    std::vector<MenuBar::Entry> entries = BarEntries();
    // kNone fails the range test, so clearing the selection sends no WM_MENUSELECT from here.
    if (index < entries.size()) Selected(entries[index].item, index, bar_);
  }

  void ActivateBarItem() {
    std::vector<MenuBar::Entry> entries = BarEntries();
    if (barHot_ >= entries.size()) return;
    const MenuItem& item = entries[barHot_].item;
    // An item that neither opens nor can be chosen does nothing, and the loop goes on.
    if (PopupView::Opens(item)) {
      CloseFrom(0);
      OpenBarPopup(true);
    } else if (PopupView::Choosable(item)) {
      Choose(item.id);
    }
  }

 private:
  // What lies under a screen point: a popup, a bar item or a bar button, never more than one of
  // these. A level without a row means a part of the popup outside its rows.
  struct Target {
    size_t level = kNone;  // the popup under the point
    size_t row = kNone;    // its row there
    size_t barItem = kNone;
    size_t button = kNone;  // a bar button, which ends the menu to be pressed
  };

  Target TargetAt(POINT screen) const {
    Target target;
    // Deepest first, because a submenu overlaps its parent and lies on top of it. Returning at the
    // first hit also keeps a popup from passing the point on to the bar beneath it.
    for (size_t i = levels_.size(); i-- > 0;) {
      RECT rect;
      GetWindowRect(levels_[i]->window, &rect);
      if (!PtInRect(&rect, screen)) continue;
      target.level = i;
      POINT client = screen;
      ScreenToClient(levels_[i]->window, &client);
      const std::vector<PopupRow>& rows = levels_[i]->rows;
      for (size_t r = 0; r < rows.size(); ++r) {
        if (PtInRect(&rows[r].rect, client)) target.row = r;
      }
      return target;
    }
    if (!bar_) return target;
    std::vector<MenuBar::Entry> entries = BarEntries();
    size_t item = MenuBar::ItemAt(owner_, entries, screen);
    if (item >= entries.size()) return target;
    if (MenuBar::IsButton(entries[item].item)) {
      target.button = item;
    } else {
      target.barItem = item;
    }
    return target;
  }

  void Mouse(const MSG& msg) {
    Target target = TargetAt(msg.pt);
    bool nowhere = target.level == kNone && target.barItem == kNone && target.button == kNone;
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        Hover(target);
        return;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_NCLBUTTONUP:
      case WM_NCRBUTTONUP: {
        bool right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
        // Without TPM_RIGHTBUTTON, releasing the right button chooses nothing.
        if (right && !rightButton_) return;
        if (target.row != kNone) {
          const MenuItem& item = levels_[target.level]->rows[target.row].item;
          if (PopupView::Choosable(item)) Choose(item.id);
        } else if (target.barItem != kNone && target.barItem == barHot_ && levels_.empty()) {
          ActivateBarItem();
        }
        return;
      }
      default:
        break;
    }
    if (!IsButtonDown(msg.message)) return;
    // Opened at 1000 with a double click time of 500, a press at 1400 counts and one at 1600 does
    // not. The unsigned subtraction stays right when the tick count wraps. The owner is asked
    // again whether the point is on its icon.
    if (nowhere && systemMenu_ && msg.time - openedAt_ <= GetDoubleClickTime() &&
        SendMessageA(owner_, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y)) == HTSYSMENU) {
      // The second press of a double click on the icon that opened it.
      Choose(static_cast<UINT>(SC_CLOSE));
    } else if (nowhere) {
      // The press is used up by closing the menu; it is not dispatched to the window under it.
      done_ = true;
    } else if (target.button != kNone) {
      // The menu ends and the button is pressed on its own, by the left button.
      if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) buttonPressed_ = target.button;
      done_ = true;
    } else if (target.barItem != kNone) {
      // A press on the open item's title closes the menu.
      if (target.barItem == barHot_ && !levels_.empty()) {
        done_ = true;
      } else {
        PressBar(target.barItem);
      }
    } else {
      Hover(target);
    }
  }

  void Hover(const Target& target) {
    if (target.barItem != kNone) {
      // Resting on the selected title must not close and reopen its popup.
      if (target.barItem == barHot_) return;
      bool wasOpen = !levels_.empty();
      CloseFrom(0);
      SelectBar(target.barItem);
      // Sliding along the bar opens the next popup only if one was open before.
      if (wasOpen) OpenBarPopup(false);
      return;
    }
    // Leaving the rows keeps the last selection and any open submenu.
    if (target.row == kNone) return;
    Level& level = *levels_[target.level];
    // Back on the item whose submenu is open: that submenu stays.
    if (target.row == level.hot && target.level + 1 < levels_.size()) {
      // The submenu stays at target.level + 1 while anything deeper closes. With levels 0, 1 and 2
      // open and the mouse back on the hot row of level 0, level 2 closes and level 1 stays.
      CloseFrom(target.level + 2);
      return;
    }
    CloseFrom(target.level + 1);
    const MenuItem& item = level.rows[target.row].item;
    if (item.type & MFT_SEPARATOR) {
      SetHot(target.level, kNone);
      return;
    }
    // The row must be hot before OpenSubmenu, which takes the item to open from level.hot.
    SetHot(target.level, target.row);
    if (PopupView::Opens(item)) OpenSubmenu(target.level, false);
  }

  void Key(const MSG& msg) {
    size_t deepest = levels_.empty() ? kNone : levels_.size() - 1;
    switch (msg.wParam) {
      case VK_ESCAPE:
        // One level at a time; the bar stays selected after its popup.
        if (levels_.size() > 1 || (bar_ && levels_.size() == 1)) {
          CloseFrom(deepest);
        } else {
          done_ = true;
        }
        return;
      case VK_UP:
      case VK_DOWN: {
        int direction = msg.wParam == VK_DOWN ? 1 : -1;
        if (deepest != kNone) {
          Step(deepest, direction);
        } else if (bar_ && barHot_ != kNone) {
          // With a title selected and no popup open, either arrow opens the popup on its first
          // row.
          OpenBarPopup(true);
        }
        return;
      }
      case VK_RIGHT:
        // Right goes into a submenu if the hot row has one, and otherwise moves on to the next
        // title, from a nested popup too.
        if (deepest != kNone && HotOpens(deepest)) {
          OpenSubmenu(deepest, true);
        } else if (bar_) {
          MoveBar(1);
        }
        return;
      case VK_LEFT:
        // Left steps back out of a submenu first, and moves along the bar only from the outermost
        // popup or a closed bar.
        if (levels_.size() > 1) {
          CloseFrom(deepest);
        } else if (bar_) {
          MoveBar(-1);
        }
        return;
      case VK_RETURN:
        if (deepest != kNone) {
          Activate(deepest, levels_[deepest]->hot);
        } else if (bar_) {
          ActivateBarItem();
        }
        return;
      case VK_MENU:
      case VK_F10:
        done_ = true;
        return;
      default:
        // This turns a letter key into a WM_CHAR or WM_SYSCHAR, which Run then hands to Mnemonic.
        TranslateMessage(&msg);
        return;
    }
  }

  void Mnemonic(char key) {
    if (levels_.empty()) {
      // Letters address the bar only while no popup is open; after that, just the deepest popup is
      // searched.
      size_t index = BarMnemonic(key);
      if (index == kNone) return;
      SelectBar(index);
      ActivateBarItem();
      return;
    }
    size_t deepest = levels_.size() - 1;
    std::vector<std::string> texts;
    for (const PopupRow& row : levels_[deepest]->rows) texts.push_back(row.item.text);
    size_t row = MnemonicIn(texts, key);
    if (row == kNone) return;
    // Selecting first is required, because Activate may call OpenSubmenu, which reads the hot row.
    SetHot(deepest, row);
    Activate(deepest, row);
  }

  void Activate(size_t level, size_t row) {
    // Enter with no row selected leaves the menu open.
    if (row == kNone) return;
    const MenuItem& item = levels_[level]->rows[row].item;
    if (PopupView::Opens(item)) {
      OpenSubmenu(level, true);
    } else if (PopupView::Choosable(item)) {
      Choose(item.id);
    }
  }

  // Only records the command. It is delivered after Run has closed the popups and told the owner
  // that the menu ended.
  void Choose(UINT command) {
    choice_ = MenuLoop::Choice{true, command};
    done_ = true;
  }

  bool HotOpens(size_t level) const {
    const Level& at = *levels_[level];
    return at.hot != kNone && PopupView::Opens(at.rows[at.hot].item);
  }

  void Step(size_t level, int direction) {
    const std::vector<PopupRow>& rows = levels_[level]->rows;
    size_t count = rows.size();
    size_t at = levels_[level]->hot;
    // The limit of count tries ends the search in a menu made of separators, where the selection
    // stays as it was; an empty menu does not enter the loop.
    for (size_t tries = 0; tries < count; ++tries) {
      // Adding count first lets -1 wrap without going below zero: in five rows, up from row 0
      // gives (0 + 5 - 1) % 5 = 4. From no selection, down starts at the first row and up at the
      // last.
      at = at == kNone ? (direction > 0 ? 0 : count - 1) : (at + count + direction) % count;
      if (!(rows[at].item.type & MFT_SEPARATOR)) {
        CloseFrom(level + 1);
        SetHot(level, at);
        return;
      }
    }
  }

  void SetHot(size_t levelIndex, size_t row) {
    Level& level = *levels_[levelIndex];
    if (row == level.hot) return;
    level.hot = row;
    // No erase is requested because PopupProc fills the background itself. The painting happens
    // when the loop dispatches the WM_PAINT.
    InvalidateRect(level.window, nullptr, FALSE);
    if (row != kNone) Selected(level.rows[row].item, row, level.menu);
  }

  // WM_MENUSELECT: an item that opens a submenu is named by its position.
  void Selected(const MenuItem& item, size_t position, HMENU menu) {
    if (!notify_) return;
    // Type and state share one word here, with MF_HILITE added because popup rows keep their
    // selection in Level::hot and not in the item's state.
    UINT flags = item.type | item.state | MF_HILITE | (item.submenu ? MF_POPUP : 0);
    UINT which = item.submenu ? static_cast<UINT>(position) : item.id;
    SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(which), static_cast<WORD>(flags)),
                 static_cast<LPARAM>(menu.raw()));
  }

  // The hot row of this level must be set and must open a submenu; callers check that first.
  void OpenSubmenu(size_t levelIndex, bool selectFirst) {
    // Anything deeper goes first, so the new popup lands at levelIndex + 1.
    CloseFrom(levelIndex + 1);
    Level& level = *levels_[levelIndex];
    const PopupRow& row = level.rows[level.hot];
    RECT parent;
    GetWindowRect(level.window, &parent);
    POINT rowTop{0, row.rect.top};
    ClientToScreen(level.window, &rowTop);
    std::vector<PopupRow> measured;
    // This measurement serves to pick the side. OpenPopup lays the menu out again after the owner
    // has had WM_INITMENUPOPUP.
    SIZE client = PopupView::Layout(row.item.submenu, &measured);
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, kPopupStyle, FALSE, kPopupExStyle);
    int width = frame.right - frame.left;
    // To the right of the parent, or to its left when the screen ends.
    int x = parent.right - kSubmenuOverlap;
    // On a screen 800 wide, with the parent from 600 to 750 and a popup 120 wide, x starts at 747;
    // 747 + 120 passes 800, so it becomes 600 - 120 + 3 = 483.
    if (x + width > Screen().right) x = parent.left - width + kSubmenuOverlap;
    // frame.top is zero or negative, the height of the border above the client area, so adding it
    // lines the submenu's client area up with the parent row.
    POINT at{x, rowTop.y + frame.top};
    if (!OpenPopup(row.item.submenu, static_cast<WORD>(level.hot), at, nullptr)) return;
    if (selectFirst) Step(levels_.size() - 1, 1);
  }

  // Closes the popups from this depth on, the deepest first.
  void CloseFrom(size_t depth) {
    while (levels_.size() > depth) {
      // The window goes before its Level, since its user data points there. A depth at or past the
      // stack's size closes nothing.
      DestroyWindow(levels_.back()->window);
      levels_.pop_back();
    }
  }

  // Laid out anew on each call, so changes the owner makes to its menu during the loop are seen.
  // Callers therefore check indices kept from earlier against the new size.
  std::vector<MenuBar::Entry> BarEntries() const { return bar_ ? MenuBar::Layout(owner_) : std::vector<MenuBar::Entry>{}; }

  std::vector<std::string> BarTexts() const {
    std::vector<std::string> texts;
    for (const MenuBar::Entry& entry : BarEntries()) texts.push_back(entry.item.text);
    return texts;
  }

  // The arrows step over the buttons, which the mouse alone presses.
  void MoveBar(int direction) {
    std::vector<MenuBar::Entry> entries = BarEntries();
    size_t count = entries.size();
    size_t at = barHot_;
    for (size_t tries = 0; tries < count; ++tries) {
      // Wraps at both ends: with four entries, right from 3 gives (3 + 4 + 1) % 4 = 0. With
      // nothing selected, both directions start the search at entry 0.
      at = at == kNone ? 0 : (at + count + direction) % count;
      if (MenuBar::IsButton(entries[at].item)) continue;
      bool wasOpen = !levels_.empty();
      CloseFrom(0);
      SelectBar(at);
      if (wasOpen) OpenBarPopup(true);
      return;
    }
  }

  void OpenBarPopup(bool selectFirst) {
    std::vector<MenuBar::Entry> entries = BarEntries();
    // The popup goes to the bottom of the stack, so callers close the open ones first; Step(0, 1)
    // below relies on that.
    if (barHot_ >= entries.size() || !PopupView::Opens(entries[barHot_].item)) return;
    RECT frame;
    GetWindowRect(owner_, &frame);
    RECT item = entries[barHot_].rect;
    OffsetRect(&item, frame.left, frame.top);
    // The title's own rectangle is passed as the one to avoid, so a popup without room below goes
    // above the title and does not cover it.
    if (!OpenPopup(entries[barHot_].item.submenu, static_cast<WORD>(barHot_), POINT{item.left, item.bottom}, &item)) {
      return;
    }
    if (selectFirst) Step(0, 1);
  }

  HWND owner_;
  bool systemMenu_ = false;
  DWORD openedAt_ = 0;
  bool notify_;
  bool rightButton_;
  HMENU bar_;
  size_t barHot_ = kNone;
  std::vector<std::unique_ptr<Level>> levels_;
  MenuLoop::Choice choice_;
  size_t buttonPressed_ = kNone;
  // Tested between messages, so a handler that sets it still runs to its end before the cleanup
  // starts.
  bool done_ = false;
};

void PostChoice(HWND window, const MenuLoop::Choice& choice) {
  // Posted and not sent, so the command runs from the window's own message loop after tracking has
  // returned. The command is cut to 16 bits, and the high word of 0 marks a menu as the source.
  if (choice.chosen) PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice.command), 0), 0);
}

// A bar button pressed with the left mouse button: its command is posted
// as a menu choice once it is let go over the button.
void PressButton(HWND window, size_t index) {
  std::vector<MenuBar::Entry> entries = MenuBar::Layout(window);
  if (index >= entries.size()) return;
  const MenuItem& button = entries[index].item;
  // A button that cannot be chosen, such as a grayed one, is not tracked at all.
  if (PopupView::Choosable(button) && BarButton::Track(window, index)) {
    PostChoice(window, MenuLoop::Choice{true, button.id});
  }
}

// The end of a bar's loop: its choice posted, or the button it ended for
// pressed.
void Finish(HWND window, const Tracker& tracker) {
  PostChoice(window, tracker.choice());
  if (tracker.buttonPressed() != kNone) PressButton(window, tracker.buttonPressed());
}
}  // namespace

MenuLoop::Choice MenuLoop::TrackPopup(HMENU menu, UINT flags, POINT at, const RECT* exclude, HWND owner) {
  Tracker tracker(owner, flags, HMENU());
  tracker.Begin(menu);
  // The result can be ignored: Run sees the empty stack and goes straight to its cleanup.
  tracker.OpenPopup(menu, 0, at, exclude);
  tracker.Run();
  return tracker.choice();
}

MenuLoop::Choice MenuLoop::TrackSystemMenu(HMENU menu, POINT at, HWND owner) {
  // Flags of 0 mean that the owner is notified and that the right button does not choose.
  Tracker tracker(owner, 0, HMENU());
  tracker.MarkSystemMenu();
  tracker.Begin(menu);
  if (tracker.OpenPopup(menu, 0, at, nullptr)) tracker.SelectFirst();
  tracker.Run();
  return tracker.choice();
}

void MenuLoop::TrackBarByMouse(HWND window, POINT screen) {
  HMENU bar = GetMenu(window);
  std::vector<MenuBar::Entry> entries = MenuBar::Layout(window);
  size_t index = MenuBar::ItemAt(window, entries, screen);
  if (!bar || index == kNone) return;
  // A bar button starts no menu session, so the owner gets no menu loop messages for it.
  if (MenuBar::IsButton(entries[index].item)) {
    PressButton(window, index);
    return;
  }
  Tracker tracker(window, 0, bar);
  tracker.Begin(bar);
  tracker.PressBar(index);
  tracker.Run();
  Finish(window, tracker);
}

void MenuLoop::TrackBarByKey(HWND window, char key) {
  HMENU bar = GetMenu(window);
  if (!bar || GetMenuItemCount(bar) <= 0) return;
  Tracker tracker(window, 0, bar);
  // The item is looked up before Begin, so a key that matches no title returns without capture
  // taken or messages sent.
  size_t index = key != 0 ? tracker.BarMnemonic(key) : tracker.FirstTitle();
  if (index == kNone) return;
  tracker.Begin(bar);
  tracker.SelectBar(index);
  // A mnemonic opens its popup or chooses its command at once, while a key of 0 leaves the title
  // selected with nothing open.
  if (key != 0) tracker.ActivateBarItem();
  tracker.Run();
  Finish(window, tracker);
}

}  // namespace platform
