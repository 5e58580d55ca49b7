// The tab control: one row of tabs (or push-like buttons) with text and an
// optional image each, over a framed display area. The parent learns of
// every selection a user makes through TCN_SELCHANGING and TCN_SELCHANGE;
// with TCS_TOOLTIPS it asks the parent for each tab's tip.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/common/ControlTooltip.h"
#include "controls/common/ViewClasses.h"
#include "platform/gdi.h"

namespace platform {

namespace {

// Tabs start 2 pixels in and 2 down, so the selected tab can stand out by
// that much over its neighbours and the frame.
constexpr int kTabsLeft = 2;
constexpr int kTabsTop = 2;
constexpr int kSelectedRaise = 2;
// The display area lies inside the frame's 2 pixels and 2 more of margin.
constexpr int kPanelEdge = 2;
constexpr int kPanelInset = kPanelEdge + 2;
// Separates neighbouring buttons and also the row of buttons from the display area below.
constexpr int kButtonSpacing = 3;
constexpr int kDefaultFixedWidth = 96;
constexpr SIZE kDefaultPadding{6, 3};

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
};

// The selected, focused and hot marks are indexes into tabs, with -1 for none, so code that
// removes tabs has to correct them.
struct TabState {
  std::vector<Tab> tabs;
  int selected = -1;
  int focused = -1;
  int hot = -1;
  bool hasFocus = false;
  HFONT font{};
  HIMAGELIST images{};
  // A zero width or height means that dimension is not set by the program: the height then comes
  // from font and images, the width from the text or the fixed default.
  SIZE itemSize{0, 0};
  SIZE padding = kDefaultPadding;
  // A negative minimum has no effect, since TabWidth takes the larger of it and the measured
  // width.
  int minTabWidth = -1;
  DWORD exStyle = 0;
  HWND tooltip{};
};

TabState* State(HWND window) { return reinterpret_cast<TabState*>(GetWindowLongPtrA(window, 0)); }

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool Buttons(HWND window) { return (Style(window) & TCS_BUTTONS) != 0; }

SIZE IconSize(const TabState& state) {
  SIZE size{0, 0};
  if (state.images != nullptr) ImageList_GetIconSize(state.images, &size.cx, &size.cy);
  return size;
}

// An explicit height wins. Otherwise text 13 high and icons 16 high with a padding of 3 give 16 +
// 2 * 3 = 22.
int RowHeight(const TabState& state, const ControlDc& dc) {
  if (state.itemSize.cy > 0) return state.itemSize.cy;
  return std::max(dc.TextHeight(), static_cast<int>(IconSize(state).cy)) + 2 * state.padding.cy;
}

// Fixed-width tabs ignore text, icon and minimum width. Otherwise 30 pixels of text with a padding
// of 6 give 42, and a 16 pixel icon adds 16 + 6 for 64. PaintTabContent spends the same amounts,
// so the two must change together.
int TabWidth(HWND window, const TabState& state, const Tab& tab, const ControlDc& dc) {
  if ((Style(window) & TCS_FIXEDWIDTH) != 0) return state.itemSize.cx > 0 ? state.itemSize.cx : kDefaultFixedWidth;
  int width = 2 * state.padding.cx + dc.Measure(tab.text).cx;
  if (tab.image >= 0 && state.images != nullptr) width += IconSize(state).cx + state.padding.cx;
  return std::max(width, state.minTabWidth);
}

struct Layout {
  int rowHeight;
  std::vector<RECT> tabs;  // as not selected
};

// Nothing is cached: painting, hit tests and tooltips all take their rectangles from here and so
// agree. Widths of 42 and 64 give tabs at 2 to 44 and 44 to 108, or buttons at 0 to 42 and 45 to
// 109. Painting passes its own DC for the measuring.
Layout Arrange(HWND window, const TabState& state, HDC paintDc = HDC{}) {
  ControlDc dc(window, state.font, paintDc);
  Layout layout{RowHeight(state, dc), {}};
  bool buttons = Buttons(window);
  int x = buttons ? 0 : kTabsLeft;
  int top = buttons ? 0 : kTabsTop;
  for (const Tab& tab : state.tabs) {
    int width = TabWidth(window, state, tab, dc);
    layout.tabs.push_back(RECT{x, top, x + width, top + layout.rowHeight});
    x += width + (buttons ? kButtonSpacing : 0);
  }
  return layout;
}

// How far the display area's top lies below the control's.
int StripHeight(HWND window, int rowHeight) {
  // A row 22 high gives 25 for buttons and 2 + 22 + 4 = 28 for tabs.
  return Buttons(window) ? rowHeight + kButtonSpacing : kTabsTop + rowHeight + kPanelInset;
}

// Converts a window rectangle to its display area, or back when toWindow is set. With tabs and a
// row 22 high, (0, 0, 300, 200) becomes (4, 28, 296, 196), and the opposite sign undoes exactly
// that.
void AdjustRect(HWND window, const TabState& state, bool toWindow, RECT& rect) {
  int strip = StripHeight(window, Arrange(window, state).rowHeight);
  int side = Buttons(window) ? 0 : kPanelInset;
  int sign = toWindow ? -1 : 1;
  rect.left += sign * side;
  rect.right -= sign * side;
  rect.bottom -= sign * side;
  rect.top += sign * strip;
}

struct Hit {
  int index;
  UINT flags;
};

Hit HitTest(HWND window, const TabState& state, POINT point) {
  Layout layout = Arrange(window, state);
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    const RECT& rect = layout.tabs[i];
    // PtInRect leaves out the right and bottom edges, so a point on the border shared by two tabs
    // belongs to the right one alone.
    if (!PtInRect(&rect, point)) continue;
    bool hasIcon = state.tabs[i].image >= 0 && state.images != nullptr;
    // The icon's zone includes the padding before it: with a padding of 6 and a 16 pixel icon, the
    // first 22 pixels of the tab.
    bool onIcon = hasIcon && point.x < rect.left + state.padding.cx + IconSize(state).cx;
    return Hit{static_cast<int>(i), onIcon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL};
  }
  return Hit{-1, TCHT_NOWHERE};
}

// One comparison covers both ends, because a negative index becomes a huge unsigned value.
bool ValidIndex(const TabState& state, WPARAM index) { return index < state.tabs.size(); }

// A tab's tool is known to the tooltip by the tab's index.
TTTOOLINFOA TabTool(HWND window, size_t index) {
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = window;
  info.uId = index;
  // The tooltip asks for the text when it needs it, so a changed tab text does not have to be sent
  // to it.
  info.lpszText = LPSTR_TEXTCALLBACKA;
  return info;
}

size_t ToolCount(const TabState& state) {
  return static_cast<size_t>(SendMessageA(state.tooltip, TTM_GETTOOLCOUNT, 0, 0));
}

// The tools of the tabs from `first` on, whose indexes now name other tabs:
// a tip showing for one of them would show the wrong tab's text, so it pops.
void DropToolsFrom(HWND window, const TabState& state, size_t first) {
  if (state.tooltip == nullptr) return;
  // Goes from the last tool down, which leaves the tools numbered from 0 without holes.
  // UpdateTools depends on that when it takes the count as the first missing index.
  for (size_t index = ToolCount(state); index > first; --index) {
    TTTOOLINFOA info = TabTool(window, index - 1);
    SendMessageA(state.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// Gives every tab a tool over its rectangle, adding the tools missing.
void UpdateTools(HWND window, const TabState& state) {
  if (state.tooltip == nullptr) return;
  Layout layout = Arrange(window, state);
  size_t existing = ToolCount(state);
  for (size_t index = 0; index < layout.tabs.size(); ++index) {
    TTTOOLINFOA info = TabTool(window, index);
    info.rect = layout.tabs[index];
    // With three tabs and one tool left, tool 0 gets its new rectangle and tools 1 and 2 are
    // added. The count is taken before the loop because adding tools changes it.
    SendMessageA(state.tooltip, index < existing ? TTM_NEWTOOLRECTA : TTM_ADDTOOLA, 0,
                 reinterpret_cast<LPARAM>(&info));
  }
}

// A change of selection, focus or hot tab repaints the strip alone: pages are
// siblings lying over the display area below it, and repainting the area would
// cover them.
void InvalidateStrip(HWND window, const TabState& state) {
  RECT client{};
  GetClientRect(window, &client);
  client.bottom = std::min(client.bottom, static_cast<LONG>(StripHeight(window, Arrange(window, state).rowHeight)));
  InvalidateRect(window, &client, FALSE);
}

// For changes that can move tabs or alter the strip's height, where InvalidateStrip would repaint
// too little. The tools' rectangles have to follow the tabs.
void LayoutChanged(HWND window, const TabState& state) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateTools(window, state);
}

// A selection the user asked for: the parent may refuse it first.
void SelectByUser(HWND window, int index) {
  TabState* state = State(window);
  // Choosing the selected tab again moves the focus mark to it but tells the parent nothing.
  if (index == state->selected) {
    state->focused = index;
    InvalidateStrip(window, *state);
    return;
  }
  NMHDR header{};
  // A nonzero answer refuses the change, and neither mark has been touched yet.
  if (NotifyParent(window, TCN_SELCHANGING, header) != 0) return;
  // The parent's handler may have deleted tabs or destroyed the window, so the state is fetched
  // again and the index checked again before anything is stored.
  state = State(window);
  if (state == nullptr || !ValidIndex(*state, static_cast<WPARAM>(index))) return;
  state->selected = index;
  state->focused = index;
  InvalidateStrip(window, *state);
  // Sent after the marks are stored, so a handler asking for TCM_GETCURSEL gets the new tab. The
  // state is not used after this call, which may again run code that changes it.
  NotifyParent(window, TCN_SELCHANGE, header);
}

// Fields outside the mask keep their values: the defaults for a tab being inserted, the present
// ones for a tab being changed. A null text with TCIF_TEXT empties the text.
void ApplyItem(Tab& tab, const TCITEMA& item) {
  if ((item.mask & TCIF_TEXT) != 0) tab.text = item.pszText != nullptr ? item.pszText : "";
  if ((item.mask & TCIF_IMAGE) != 0) tab.image = item.iImage;
  if ((item.mask & TCIF_PARAM) != 0) tab.param = item.lParam;
}

LRESULT Insert(HWND window, TabState& state, WPARAM index, const TCITEMA* item) {
  if (item == nullptr) return -1;
  // An index past the end appends.
  int at = static_cast<int>(std::min<WPARAM>(index, state.tabs.size()));
  Tab tab;
  ApplyItem(tab, *item);
  state.tabs.insert(state.tabs.begin() + at, tab);
  // The first tab is selected as it comes; later ones move the marks along.
  if (state.tabs.size() == 1) {
    state.selected = 0;
    state.focused = 0;
  } else {
    // Inserting at the mark's own place pushes the marked tab right: with tab 2 selected, an
    // insertion at 2 makes it 3. A mark of -1 stays, as at is not negative.
    if (at <= state.selected) ++state.selected;
    if (at <= state.focused) ++state.focused;
  }
  // Must come before LayoutChanged, which adds the dropped tools again. Moving rectangles alone
  // would leave an open tip with another tab's text.
  DropToolsFrom(window, state, static_cast<size_t>(at));
  LayoutChanged(window, state);
  return at;
}

// Removing tab 2 turns a mark of 3 into 2, leaves 1 alone and turns 2 into -1. Deleting the
// selected tab thus leaves none selected.
int AfterRemoval(int mark, int removed) {
  if (mark == removed) return -1;
  return mark > removed ? mark - 1 : mark;
}

void PaintTabContent(HWND window, const TabState& state, size_t index, RECT rect, HDC dc, bool hot) {
  const Tab& tab = state.tabs[index];
  RECT inner = rect;
  InflateRect(&inner, -state.padding.cx, 0);
  // Tabs of variable width are as wide as their content needs, so centring concerns fixed-width
  // ones, unless TCS_FORCELABELLEFT is set.
  bool leftAligned = (Style(window) & TCS_FIXEDWIDTH) == 0 || (Style(window) & TCS_FORCELABELLEFT) != 0;
  if (tab.image >= 0 && state.images != nullptr) {
    SIZE icon = IconSize(state);
    ImageList_Draw(state.images, tab.image, dc, inner.left, rect.top + (rect.bottom - rect.top - icon.cy) / 2,
                   ILD_TRANSPARENT);
    inner.left += icon.cx + state.padding.cx;
  }
  SetBkMode(dc, TRANSPARENT);
  // Disabled outranks hot, so a grey control shows no hot text.
  SetTextColor(dc, GetSysColor(!IsWindowEnabled(window) ? COLOR_GRAYTEXT : hot ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
  DrawTextA(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &inner,
            DT_SINGLELINE | DT_VCENTER | (leftAligned ? DT_LEFT : DT_CENTER));
  // The focused tab need not be the selected one: TCM_SETCURFOCUS can part them in button mode.
  if (state.hasFocus && static_cast<int>(index) == state.focused) {
    RECT focus = rect;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintButtons(HWND window, const TabState& state, const Layout& layout, HDC dc) {
  bool flat = (Style(window) & TCS_FLATBUTTONS) != 0;
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    RECT rect = layout.tabs[i];
    bool selected = static_cast<int>(i) == state.selected;
    bool hot = static_cast<int>(i) == state.hot;
    if (selected) {
      DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT);
    } else if (!flat) {
      // Flat buttons skip this edge and get a thin one while hot; the selected button is sunken in
      // either style.
      DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    } else if (hot) {
      DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    }
    // The separator stands in the 3 pixel gap after a button, so the last button has none.
    if (flat && (state.exStyle & TCS_EX_FLATSEPARATORS) != 0 && i + 1 < layout.tabs.size()) {
      RECT separator{rect.right + 1, rect.top, rect.right + kButtonSpacing, rect.bottom};
      DrawEdge(dc, &separator, EDGE_ETCHED, BF_LEFT);
    }
    // Moves the content one pixel right and down for a pressed look. It follows the edge and the
    // separator, which need the rectangle unmoved.
    if (selected) OffsetRect(&rect, 1, 1);
    PaintTabContent(window, state, i, rect, dc, hot && (Style(window) & TCS_HOTTRACK) != 0);
  }
}

void PaintTabs(HWND window, const TabState& state, const Layout& layout, HDC dc, RECT client) {
  // Drawn before the tabs, so that the selected one can cover part of the panel's top edge.
  RECT panel{client.left, kTabsTop + layout.rowHeight, client.right, client.bottom};
  DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT);
  bool hotTracking = (Style(window) & TCS_HOTTRACK) != 0;
  // The selected tab goes last, over the edges of its neighbours.
  std::vector<size_t> order;
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    if (static_cast<int>(i) != state.selected) order.push_back(i);
  }
  if (state.selected >= 0 && static_cast<size_t>(state.selected) < layout.tabs.size()) {
    order.push_back(static_cast<size_t>(state.selected));
  }
  for (size_t i : order) {
    RECT rect = layout.tabs[i];
    if (static_cast<int>(i) == state.selected) {
      // Stands out above its neighbours and opens into the panel below.
      InflateRect(&rect, kSelectedRaise, 0);
      rect.top -= kSelectedRaise;
      // Covers the panel's 2 pixel top edge. A selected tab laid out at 44 to 108 across and 2 to
      // 24 down is painted at 42 to 110 and 0 to 26, where the panel starts at 24.
      rect.bottom += kPanelEdge;
      FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    }
    // The bottom edge is left out, so tabs stay open towards the panel.
    DrawEdge(dc, &rect, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
    PaintTabContent(window, state, i, rect, dc, hotTracking && static_cast<int>(i) == state.hot);
  }
}

void Paint(HWND window, const TabState& state) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginFacePaint(window, &paint, &client);
  // Arrange needs the font just while it measures; the drawing after it needs the font selected
  // here. With no font set, the DC keeps the one it has.
  HGDIOBJ oldFont = state.font != nullptr ? SelectObject(dc, state.font) : HGDIOBJ{};
  Layout layout = Arrange(window, state, dc);
  if (Buttons(window)) {
    PaintButtons(window, state, layout, dc);
  } else {
    PaintTabs(window, state, layout, dc, client);
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

void SetHot(HWND window, TabState& state, int hot) {
  // Mouse moves within one tab end here, without a repaint.
  if (state.hot == hot) return;
  state.hot = hot;
  InvalidateStrip(window, state);
  if (hot < 0) return;
  // A TME_LEAVE request is used up by the WM_MOUSELEAVE it brings, so it is made again whenever
  // another tab becomes hot. With no hot tab there is nothing to clear later.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
}

LRESULT ItemMessage(HWND window, TabState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_INSERTITEMA:
      return Insert(window, state, wParam, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_GETITEMA: {
      auto* item = reinterpret_cast<TCITEMA*>(lParam);
      if (item == nullptr || !ValidIndex(state, wParam)) return FALSE;
      const Tab& tab = state.tabs[wParam];
      // Text is copied into the caller's buffer, so pszText and cchTextMax must be set before the
      // call.
      if ((item->mask & TCIF_TEXT) != 0) CopyTextOut(tab.text, item->pszText, item->cchTextMax);
      if ((item->mask & TCIF_IMAGE) != 0) item->iImage = tab.image;
      if ((item->mask & TCIF_PARAM) != 0) item->lParam = tab.param;
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (item == nullptr || !ValidIndex(state, wParam)) return FALSE;
      ApplyItem(state.tabs[wParam], *item);
      LayoutChanged(window, state);
      return TRUE;
    }
    case TCM_DELETEITEM: {
      if (!ValidIndex(state, wParam)) return FALSE;
      int removed = static_cast<int>(wParam);
      state.tabs.erase(state.tabs.begin() + removed);
      state.selected = AfterRemoval(state.selected, removed);
      state.focused = AfterRemoval(state.focused, removed);
      // Another tab may now lie under the pointer; the next mouse move finds out which.
      state.hot = -1;
      DropToolsFrom(window, state, wParam);
      LayoutChanged(window, state);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      state.tabs.clear();
      state.selected = state.focused = state.hot = -1;
      DropToolsFrom(window, state, 0);
      // With no tabs left there are no tools to place, so a repaint is enough.
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState* state = AttachedState<TabState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) {
    // Tab widths follow the font, and the tools' rectangles with them.
    if (message == WM_SETFONT) UpdateTools(window, *state);
    return result;
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    // Mouse messages go to this window, so the tooltip learns of the pointer through this relay.
    RelayToTooltip(window, state->tooltip, message, wParam, lParam);
  }
  switch (message) {
    case WM_CREATE:
      if ((Style(window) & TCS_TOOLTIPS) != 0) state->tooltip = CreateControlTooltip(window);
      return 0;
    case WM_DESTROY:
      if (state->tooltip != nullptr) DestroyWindow(state->tooltip);
      // Cleared so that messages still arriving during destruction find no tooltip: the tool
      // functions return at once on a null handle.
      state->tooltip = HWND{};
      return 0;
    case WM_NOTIFY:
      return PassTooltipNotice(window, state->tooltip, wParam, lParam);
    case WM_NCHITTEST: {
      // Away from the tabs the pointer belongs to the pages lying over the display area.
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &point);
      if (HitTest(window, *state, point).index < 0) return HTTRANSPARENT;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
      InvalidateRect(window, nullptr, FALSE);
      UpdateTools(window, *state);
      return 0;
    case WM_GETDLGCODE:
      // Asks a dialog to leave the arrow keys to the control, which needs them in WM_KEYDOWN,
      // instead of using them to move between controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->hasFocus = message == WM_SETFOCUS;
      // Gives the arrow keys and the focus rectangle a starting tab when none is marked.
      if (state->hasFocus && state->focused < 0) state->focused = state->selected;
      InvalidateStrip(window, *state);
      return 0;
    case WM_LBUTTONDOWN: {
      Hit hit = HitTest(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // TCS_FOCUSNEVER leaves the keyboard focus where it is, but the click still selects.
      if ((Style(window) & TCS_FOCUSNEVER) == 0) SetFocus(window);
      if (hit.index >= 0) SelectByUser(window, hit.index);
      return 0;
    }
    case WM_MOUSEMOVE:
      if ((Style(window) & TCS_HOTTRACK) != 0) {
        // A point off the tabs gives -1, which clears the hot tab.
        SetHot(window, *state, HitTest(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}).index);
      }
      return 0;
    case WM_MOUSELEAVE:
      SetHot(window, *state, -1);
      return 0;
    case WM_KEYDOWN: {
      // The empty case must stop here: the clamp below would get an upper limit of -1, under its
      // lower limit of 0.
      if ((wParam != VK_LEFT && wParam != VK_RIGHT) || state->tabs.empty()) return 0;
      int from = state->focused >= 0 ? state->focused : state->selected;
      // Stops at the ends without wrapping: of three tabs, right from 2 stays at 2. With no mark
      // at all, either key lands on 0.
      int next = std::clamp(from + (wParam == VK_RIGHT ? 1 : -1), 0, static_cast<int>(state->tabs.size()) - 1);
      SelectByUser(window, next);
      return 0;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = state->images;
      state->images = HIMAGELIST{static_cast<uint32_t>(lParam)};
      LayoutChanged(window, *state);
      // The former list is returned and not destroyed, so it remains the caller's to free.
      return static_cast<LRESULT>(old.value);
    }
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(state->tabs.size());
    // Gives the layout rectangle, which for the selected tab lacks the 2 pixels it is raised by in
    // painting.
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || !ValidIndex(*state, wParam)) return FALSE;
      *rect = Arrange(window, *state).tabs[wParam];
      return TRUE;
    }
    case TCM_GETCURSEL:
      return state->selected;
    // A selection made by the program sends the parent no notices, unlike SelectByUser. It returns
    // the previous index; -1 as input clears the selection, and an index out of range changes
    // nothing.
    case TCM_SETCURSEL: {
      int old = state->selected;
      if (static_cast<int>(wParam) != -1 && !ValidIndex(*state, wParam)) return -1;
      state->selected = static_cast<int>(wParam);
      state->focused = state->selected;
      InvalidateStrip(window, *state);
      return old;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (info == nullptr) return -1;
      Hit hit = HitTest(window, *state, info->pt);
      info->flags = hit.flags;
      return hit.index;
    }
    case TCM_ADJUSTRECT:
      if (lParam != 0) AdjustRect(window, *state, wParam != 0, *reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_SETITEMSIZE: {
      SIZE old = state->itemSize;
      // Width is in the low word and height in the high word, and a zero in either brings back the
      // computed size. The former pair is returned packed the same way.
      state->itemSize = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
      LayoutChanged(window, *state);
      return MAKELRESULT(static_cast<WORD>(old.cx), static_cast<WORD>(old.cy));
    }
    case TCM_SETPADDING:
      state->padding = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
      LayoutChanged(window, *state);
      return 0;
    case TCM_GETTOOLTIPS:
      return static_cast<LRESULT>(state->tooltip.raw());
    case TCM_GETCURFOCUS:
      return state->focused;
    case TCM_SETCURFOCUS:
      if (static_cast<int>(wParam) != -1 && !ValidIndex(*state, wParam)) return 0;
      // Buttons can hold the focus without being selected. With tabs the focus brings the
      // selection along, so SelectByUser runs and the parent may refuse. An index of -1 clears the
      // focus mark alone in both styles.
      if (Buttons(window) || static_cast<int>(wParam) == -1) {
        state->focused = static_cast<int>(wParam);
        InvalidateStrip(window, *state);
      } else {
        SelectByUser(window, static_cast<int>(wParam));
      }
      return 0;
    case TCM_SETMINTABWIDTH: {
      int old = state->minTabWidth;
      state->minTabWidth = static_cast<int>(lParam);
      LayoutChanged(window, *state);
      return old;
    }
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = state->exStyle;
      // A zero mask stands for all bits. Otherwise bits outside the mask survive: an old style of
      // 1 with mask 2 and value 2 becomes 3.
      DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(window, nullptr, FALSE);
      return old;
    }
    default:
      return ItemMessage(window, *state, message, wParam, lParam);
  }
}

}  // namespace platform
