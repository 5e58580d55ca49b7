// The toolbar class: a row (or rows) of image buttons and separators, push
// and check buttons with their states, hot tracking in the flat look,
// WM_COMMAND to the parent on a click, and a tooltip per button whose
// notifications go on to the parent.
#include <algorithm>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/common/BarClasses.h"
#include "controls/common/ControlTooltip.h"

namespace platform {

namespace {

// Runs the toolbar window class on one ToolbarState per window: ToolbarProc turns TB_ messages and
// mouse input into changes of that state, and painting reads it back. Layout gives the buttons
// their rectangles, and hit testing, drawing and the tooltip's tools work from those, so a change
// of sizes, hidden bits or the button list has to go through it. A click runs from MouseMessage to
// Click, which settles the check state before the parent hears of it. TB_BUTTONSTRUCTSIZE has to
// come before buttons are added and the image size before the first bitmap; CreateToolbarEx sends
// them in that order.
constexpr SIZE kDefaultBitmap{16, 15};
// A button is at least its image plus the room of its edge and pressed shift.
constexpr int kButtonPadX = 7;
// With the padding, the default 16x15 image gives a button of 23x21.
constexpr int kButtonPadY = 6;
// Separators take this width whatever the button size is; the row's own iBitmap is not consulted
// for it.
constexpr int kSeparatorWidth = 8;
// Without CCS_NODIVIDER a line runs along the top.
constexpr int kDividerHeight = 2;
// The classic face grey that toolbar bitmaps paint their background with.
constexpr COLORREF kTransparentGrey = RGB(192, 192, 192);
constexpr UINT kImageListGrow = 4;
// A ternary raster operation: the brush where the source is black, the
// destination where it is white.
constexpr DWORD kBrushThroughBlack = 0x00B8074A;

// The caller's record is kept as it came, apart from state and info changes. The rectangle is in
// client coordinates, written by Layout, and empty while the button is hidden.
struct Button {
  TBBUTTON row;
  RECT rect;
};

// The indices hot and pressed refer to positions in buttons, with -1 for none. The image list is
// made on the first bitmap and destroyed with the window, as is the tooltip.
struct ToolbarState {
  std::vector<Button> buttons;
  // Zero until TB_BUTTONSTRUCTSIZE arrives; AddButtons refuses to work until it equals the size of
  // TBBUTTON.
  UINT structSize = 0;
  SIZE bitmap = kDefaultBitmap;
  // Kept at no less than the bitmap plus its padding by both size messages, so a centred image
  // stays inside the button's edge.
  SIZE button{kDefaultBitmap.cx + kButtonPadX, kDefaultBitmap.cy + kButtonPadY};
  HIMAGELIST images{};
  HWND tooltip{};
  // Lit in the flat look only, since MouseMessage calls SetHot with a button only under
  // TBSTYLE_FLAT.
  int hot = -1;
  // The button the left mouse button went down on, while it is held.
  int pressed = -1;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool IsSeparator(const TBBUTTON& row) { return (row.fsStyle & TBSTYLE_SEP) != 0; }
bool IsHidden(const TBBUTTON& row) { return (row.fsState & TBSTATE_HIDDEN) != 0; }
bool IsEnabled(const TBBUTTON& row) { return (row.fsState & TBSTATE_ENABLED) != 0; }

// Layout and MaxSize both measure through here, so the reported size agrees with the placed row.
int ItemWidth(const ToolbarState& state, const TBBUTTON& row) {
  return IsSeparator(row) ? kSeparatorWidth : state.button.cx;
}

// The first row starts below the divider that Paint draws, at y = 2, or at 0 when there is no
// divider.
int TopMargin(HWND window) { return (Style(window) & CCS_NODIVIDER) != 0 ? 0 : kDividerHeight; }

// A button's tool is known to the tooltip by the button's command id and
// covers the button's place (none while it is hidden).
void SendTool(HWND window, const ToolbarState& state, const Button& button, UINT message) {
  // Separators have no tool. SetButtonInfo relies on this test seeing the old style when it
  // deletes a tool and the new style when it adds one.
  if (state.tooltip == nullptr || IsSeparator(button.row)) return;
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = window;
  info.uId = static_cast<UINT_PTR>(button.row.idCommand);
  info.rect = button.rect;
  // The tooltip holds no text of its own for a button; it asks by notification each time, and
  // WM_NOTIFY in ToolbarProc hands the question on.
  info.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(state.tooltip, message, 0, reinterpret_cast<LPARAM>(&info));
}

// Tools are found again by window and command id, so just their rectangles change here. A hidden
// button sends its empty rectangle, which no point lies in.
void UpdateTools(HWND window, const ToolbarState& state) {
  for (const Button& button : state.buttons) SendTool(window, state, button, TTM_NEWTOOLRECTA);
}

// Places every button. A wrapable toolbar breaks its rows at its width (at
// least one button to a row) and marks the breaks TBSTATE_WRAP; another one
// breaks only where a button is marked so.
void Layout(HWND window, ToolbarState& state) {
  RECT client;
  GetClientRect(window, &client);
  bool wrapable = (Style(window) & TBSTYLE_WRAPABLE) != 0;
  int x = 0;
  int y = TopMargin(window);
  // The last button placed in the current row, which gets the wrap mark if the next one does not
  // fit. Null means the row is empty, and then a button is placed even if it is wider than the
  // client.
  Button* lastInRow = nullptr;
  for (Button& button : state.buttons) {
    TBBUTTON& row = button.row;
    if (IsHidden(row)) {
      // An empty rectangle takes the button out of hit testing in the tooltip and leaves x
      // unchanged, so the next button closes the gap.
      button.rect = RECT{};
      continue;
    }
    int width = ItemWidth(state, row);
    if (wrapable) {
      // Marks from an earlier width are dropped first; otherwise a widened toolbar would still
      // report its old breaks.
      row.fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
      if (lastInRow != nullptr && x + width > client.right) {
        if (IsSeparator(row)) {
          // A separator at a break ends the row and takes no room.
          row.fsState |= TBSTATE_WRAP;
          button.rect = RECT{x, y, x, y + state.button.cy};
          x = 0;
          y += state.button.cy;
          lastInRow = nullptr;
          continue;
        }
        lastInRow->row.fsState |= TBSTATE_WRAP;
        x = 0;
        y += state.button.cy;
      }
    }
    button.rect = RECT{x, y, x + width, y + state.button.cy};
    x += width;
    lastInRow = &button;
    // In a toolbar that is not wrapable the mark is input, set by the owner, and the break comes
    // after the marked button.
    if (!wrapable && (row.fsState & TBSTATE_WRAP) != 0) {
      x = 0;
      y += state.button.cy;
      lastInRow = nullptr;
    }
  }
  // Both follow from moved rectangles: the tooltip would otherwise go on answering for the old
  // places, and a full repaint is needed as buttons may have left areas that no current rectangle
  // covers.
  UpdateTools(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// The width is that of the widest row and the height covers the rows plus the divider. A wrapable
// toolbar is measured as one row, since its marks only reflect the present width. Three 23-pixel
// buttons and a separator with a divider give 77x23. With no visible button the size is 0x0.
SIZE MaxSize(HWND window, const ToolbarState& state) {
  bool wrapable = (Style(window) & TBSTYLE_WRAPABLE) != 0;
  int rowWidth = 0;
  SIZE size{0, 0};
  bool any = false;
  int rows = 1;
  for (const Button& button : state.buttons) {
    if (IsHidden(button.row)) continue;
    any = true;
    rowWidth += ItemWidth(state, button.row);
    size.cx = std::max(size.cx, rowWidth);
    if (!wrapable && (button.row.fsState & TBSTATE_WRAP) != 0) {
      rowWidth = 0;
      ++rows;
    }
  }
  if (any) size.cy = TopMargin(window) + rows * state.button.cy;
  return size;
}

// The first button with the id wins, so a later one with the same id can be reached by index only.
// Separators are searched too.
int IndexOfCommand(const ToolbarState& state, WPARAM command) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    if (state.buttons[i].row.idCommand == static_cast<int>(command)) return static_cast<int>(i);
  }
  return -1;
}

// Returns the index of the button hit, or a negative number that names the nearest item as -1 -
// index. A point on a separator at index 2 gives -3, and a miss nearest to index 0 gives -1, as
// does an empty toolbar.
int HitTest(const ToolbarState& state, POINT at) {
  int nearest = -1;
  int nearestDistance = 0;
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const Button& button = state.buttons[i];
    if (IsHidden(button.row)) continue;
    if (PtInRect(&button.rect, at) && !IsSeparator(button.row)) return static_cast<int>(i);
    // The distance along one axis is 0 inside the rectangle. The right edge is exclusive, so a
    // point at x = right is 1 away, which is what the + 1 is for.
    int dx = std::max({button.rect.left - at.x, 0, at.x - button.rect.right + 1});
    int dy = std::max({button.rect.top - at.y, 0, at.y - button.rect.bottom + 1});
    int distance = dx + dy;
    // The strict comparison keeps the earlier item when two are equally near.
    if (nearest < 0 || distance < nearestDistance) {
      nearest = static_cast<int>(i);
      nearestDistance = distance;
    }
  }
  return -1 - std::max(nearest, 0);
}

// The button whose face a point is on, -1 for none (separators included).
int ButtonAt(const ToolbarState& state, LPARAM lParam) {
  // The signed macros matter here: while the mouse is captured, the coordinates can be negative.
  int hit = HitTest(state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return hit >= 0 ? hit : -1;
}

// Accepts -1, so SetHot can pass the old and the new index without testing them.
void InvalidateButton(HWND window, const ToolbarState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.buttons.size())) return;
  InvalidateRect(window, &state.buttons[static_cast<size_t>(index)].rect, TRUE);
}

// Sets or clears the given bits and repaints only if something changed. The index has to be valid,
// as it is not tested here.
void SetStateBits(HWND window, ToolbarState& state, int index, BYTE bits, bool on) {
  BYTE& flags = state.buttons[static_cast<size_t>(index)].row.fsState;
  BYTE old = flags;
  flags = on ? static_cast<BYTE>(flags | bits) : static_cast<BYTE>(flags & ~bits);
  if (old == flags) return;
  // Hiding or showing a button moves those after it, so the whole toolbar is placed again; other
  // bits just alter how this button looks.
  if (((old ^ flags) & TBSTATE_HIDDEN) != 0) {
    Layout(window, state);
  } else {
    InvalidateButton(window, state, index);
  }
}

// Checking one button of a check group clears the others of its group: the
// run of consecutive TBSTYLE_CHECKGROUP buttons around it.
void ClearGroupOf(HWND window, ToolbarState& state, int index) {
  auto inGroup = [&](int i) {
    // TBSTYLE_CHECKGROUP combines two style bits, so the comparison is with the full value; a
    // nonzero test would also accept a plain check button.
    return (state.buttons[static_cast<size_t>(i)].row.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
  };
  int first = index;
  while (first > 0 && inGroup(first - 1)) --first;
  for (int i = first; i < static_cast<int>(state.buttons.size()) && inGroup(i); ++i) {
    if (i != index) SetStateBits(window, state, i, TBSTATE_CHECKED, false);
  }
}

// A check button toggles, while a button in a group ends up checked even if it was so already, so
// a click cannot leave its group empty. The state changes come before the command so that the
// parent's handler, asking for the check state, gets the new one.
void Click(HWND window, ToolbarState& state, int index) {
  TBBUTTON& row = state.buttons[static_cast<size_t>(index)].row;
  if ((row.fsStyle & TBSTYLE_CHECK) != 0) {
    bool group = (row.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    bool check = group || (row.fsState & TBSTATE_CHECKED) == 0;
    if (group) ClearGroupOf(window, state, index);
    SetStateBits(window, state, index, TBSTATE_CHECKED, check);
  }
  HWND parent = GetParent(window);
  if (parent != nullptr) {
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(row.idCommand), BN_CLICKED),
                 static_cast<LPARAM>(window.raw()));
  }
}

// Returns the index of the first image added, which buttons then use as iBitmap, or -1 on failure.
// The count only sizes a new image list; how many images are added follows from the bitmap's
// width.
int AddBitmap(HWND window, ToolbarState& state, int count, const TBADDBITMAP* add) {
  if (add == nullptr || count <= 0) return -1;
  // Without an instance, nID is a bitmap handle that belongs to the caller; with one, it is a
  // resource id to load.
  HBITMAP bitmap = add->hInst == nullptr
                       ? HBITMAP{static_cast<uint32_t>(add->nID)}
                       : LoadBitmapA(add->hInst, MAKEINTRESOURCEA(static_cast<WORD>(add->nID)));
  if (bitmap == nullptr) return -1;
  if (state.images == nullptr) {
    state.images = ImageList_Create(state.bitmap.cx, state.bitmap.cy, ILC_MASK | ILC_COLOR32, count, kImageListGrow);
  }
  int first = state.images != nullptr ? ImageList_AddMasked(state.images, bitmap, kTransparentGrey) : -1;
  // Only a bitmap loaded here is deleted. The image list keeps its own copy of the pixels, so this
  // can be done at once.
  if (add->hInst != nullptr) DeleteObject(bitmap);
  InvalidateRect(window, nullptr, TRUE);
  return first;
}

// Appends copies of the rows after checking the record size the caller announced. A count of 0
// succeeds, even with a null pointer.
BOOL AddButtons(HWND window, ToolbarState& state, WPARAM count, const TBBUTTON* rows) {
  if (state.structSize != sizeof(TBBUTTON) || (count > 0 && rows == nullptr)) return FALSE;
  for (WPARAM i = 0; i < count; ++i) {
    state.buttons.push_back(Button{rows[i], RECT{}});
    // The tool goes in with an empty rectangle; the Layout call after the loop sends its real
    // place.
    SendTool(window, state, state.buttons.back(), TTM_ADDTOOLA);
  }
  Layout(window, state);
  return TRUE;
}

// The button a TBBUTTONINFOA names through wParam, or -1.
int InfoTarget(const ToolbarState& state, WPARAM wParam, const TBBUTTONINFOA* info) {
  if (info == nullptr || info->cbSize != sizeof(TBBUTTONINFOA)) return -1;
  if ((info->dwMask & TBIF_BYINDEX) == 0) return IndexOfCommand(state, wParam);
  return wParam < state.buttons.size() ? static_cast<int>(wParam) : -1;
}

// Fills in the fields named by dwMask and leaves the others as the caller had them. The result is
// the button's index even when it was asked for by command id.
LRESULT GetButtonInfo(const ToolbarState& state, WPARAM wParam, TBBUTTONINFOA* info) {
  int index = InfoTarget(state, wParam, info);
  if (index < 0) return -1;
  const TBBUTTON& row = state.buttons[static_cast<size_t>(index)].row;
  if ((info->dwMask & TBIF_COMMAND) != 0) info->idCommand = row.idCommand;
  if ((info->dwMask & TBIF_IMAGE) != 0) info->iImage = row.iBitmap;
  if ((info->dwMask & TBIF_STATE) != 0) info->fsState = row.fsState;
  if ((info->dwMask & TBIF_STYLE) != 0) info->fsStyle = row.fsStyle;
  if ((info->dwMask & TBIF_LPARAM) != 0) info->lParam = row.dwData;
  return index;
}

BOOL SetButtonInfo(HWND window, ToolbarState& state, WPARAM wParam, const TBBUTTONINFOA* info) {
  int index = InfoTarget(state, wParam, info);
  if (index < 0) return FALSE;
  Button& button = state.buttons[static_cast<size_t>(index)];
  TBBUTTON& row = button.row;
  // A copy, compared after the update to find out what needs redrawing.
  const TBBUTTON old = row;
  bool newTool = (info->dwMask & (TBIF_COMMAND | TBIF_STYLE)) != 0;
  // The tooltip knows the tool by the old command id, so it must be deleted before the row
  // changes; afterwards the old entry could no longer be found.
  if (newTool) SendTool(window, state, button, TTM_DELTOOLA);
  if ((info->dwMask & TBIF_COMMAND) != 0) row.idCommand = info->idCommand;
  if ((info->dwMask & TBIF_IMAGE) != 0) row.iBitmap = info->iImage;
  if ((info->dwMask & TBIF_STATE) != 0) row.fsState = info->fsState;
  if ((info->dwMask & TBIF_STYLE) != 0) row.fsStyle = info->fsStyle;
  if ((info->dwMask & TBIF_LPARAM) != 0) row.dwData = info->lParam;
  if (newTool) SendTool(window, state, button, TTM_ADDTOOLA);
  // A new tool or a changed hidden bit needs a full layout, which also repaints. A new state or
  // image needs just the one button, and equal values need nothing.
  if (newTool || ((old.fsState ^ row.fsState) & TBSTATE_HIDDEN) != 0) {
    Layout(window, state);
  } else if (old.fsState != row.fsState || old.iBitmap != row.iBitmap) {
    // A frame that sets every button's state on each idle pass would
    // otherwise keep them painting, and the program never idle.
    InvalidateButton(window, state, index);
  }
  return TRUE;
}

// The image in grey relief: its shape in the highlight colour one pixel down
// and right, and in the shadow colour over it.
void DrawDisabledImage(HDC dc, const ToolbarState& state, int image, int x, int y) {
  HDC shapeDc = CreateCompatibleDC(dc);
  // Made from the target dc, because a fresh memory dc holds a monochrome bitmap and would give a
  // monochrome one.
  HBITMAP shape = CreateCompatibleBitmap(dc, state.bitmap.cx, state.bitmap.cy);
  HGDIOBJ oldShape = SelectObject(shapeDc, shape);
  RECT all{0, 0, state.bitmap.cx, state.bitmap.cy};
  // White means leave the target alone, so what the mask does not touch stays unchanged on the
  // toolbar.
  FillRect(shapeDc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(state.images, image, shapeDc, 0, 0, ILD_MASK);
  // The highlight goes first: the shadow pass then covers the overlap and leaves a light rim at
  // the lower right. System colour brushes belong to the system and are not deleted.
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_3DHILIGHT));
  BitBlt(dc, x + 1, y + 1, state.bitmap.cx, state.bitmap.cy, shapeDc, 0, 0, kBrushThroughBlack);
  SelectObject(dc, GetSysColorBrush(COLOR_3DSHADOW));
  BitBlt(dc, x, y, state.bitmap.cx, state.bitmap.cy, shapeDc, 0, 0, kBrushThroughBlack);
  SelectObject(dc, oldBrush);
  // The bitmap has to be out of the dc before it can be deleted.
  SelectObject(shapeDc, oldShape);
  DeleteObject(shape);
  DeleteDC(shapeDc);
}

// Draws in layers: the checked face, the edge, then the image. The caller skips hidden buttons.
void PaintButton(HWND window, HDC dc, const ToolbarState& state, int index) {
  const Button& button = state.buttons[static_cast<size_t>(index)];
  const TBBUTTON& row = button.row;
  RECT rect = button.rect;
  bool flat = (Style(window) & TBSTYLE_FLAT) != 0;
  if (IsSeparator(row)) {
    // A separator is visible only in the flat look. One that Layout put at a row break has no
    // width and draws nothing.
    if (!flat || rect.right == rect.left) return;
    // The etched line is two pixels wide in the middle of the eight: from left + 3 to left + 5.
    RECT line{rect.left + kSeparatorWidth / 2 - 1, rect.top + 1, rect.left + kSeparatorWidth / 2 + 1, rect.bottom - 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    return;
  }
  // A disabled toolbar window greys its buttons although their own state bits stay as they are.
  bool enabled = IsEnabled(row) && IsWindowEnabled(window);
  bool down = (row.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
  // A checked button that is not being pressed gets a lighter face, which sets it apart from one
  // held down.
  if ((row.fsState & TBSTATE_CHECKED) != 0 && (row.fsState & TBSTATE_PRESSED) == 0) {
    RECT inside = rect;
    InflateRect(&inside, -1, -1);
    FillRect(dc, &inside, GetSysColorBrush(COLOR_3DHILIGHT));
  }
  if (down) {
    DrawEdge(dc, &rect, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  } else if (!flat) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
  } else if (index == state.hot && enabled) {
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }
  if (state.images == nullptr || row.iBitmap < 0) return;
  // A 16-pixel image in a 23-pixel button starts 3 pixels in, and one further while the button is
  // down, so it seems to move with it.
  int x = rect.left + (rect.right - rect.left - state.bitmap.cx) / 2 + (down ? 1 : 0);
  int y = rect.top + (rect.bottom - rect.top - state.bitmap.cy) / 2 + (down ? 1 : 0);
  if (enabled) {
    ImageList_Draw(state.images, row.iBitmap, dc, x, y, ILD_TRANSPARENT);
  } else {
    DrawDisabledImage(dc, state, row.iBitmap, x, y);
  }
}

void Paint(HWND window, const ToolbarState& state) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginFacePaint(window, &paint, &client);
  if ((Style(window) & CCS_NODIVIDER) == 0) DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    if (!IsHidden(state.buttons[i].row)) PaintButton(window, dc, state, static_cast<int>(i));
  }
  EndPaint(window, &paint);
}

// Both the button that loses the highlight and the one that gains it are repainted. The early
// return keeps mouse moves within one button from repainting it.
void SetHot(HWND window, ToolbarState& state, int index) {
  if (index == state.hot) return;
  InvalidateButton(window, state, state.hot);
  state.hot = index;
  InvalidateButton(window, state, index);
  if (index < 0) return;
  // A leave request is used up by one WM_MOUSELEAVE, so it is made again for each new hot button.
  // Without it the highlight would stay after the mouse has left the window.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
}

// Tracks a press from button down to button up; the other buttons' messages come here just to be
// relayed to the tooltip.
LRESULT MouseMessage(HWND window, ToolbarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  RelayToTooltip(window, state.tooltip, message, wParam, lParam);
  if (!IsWindowEnabled(window)) return 0;
  int under = ButtonAt(state, lParam);
  switch (message) {
    case WM_MOUSEMOVE:
      if (state.pressed >= 0) {
        // While held, the button looks pressed only as long as the mouse is over it, which shows
        // whether letting go would click.
        SetStateBits(window, state, state.pressed, TBSTATE_PRESSED, under == state.pressed);
      } else if ((Style(window) & TBSTYLE_FLAT) != 0) {
        SetHot(window, state, under);
      }
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to press the button like
    // the first.
    case WM_LBUTTONDBLCLK:
      if (under < 0 || !IsEnabled(state.buttons[static_cast<size_t>(under)].row)) return 0;
      state.pressed = under;
      // Capture brings the button-up here even if the mouse is let go outside the window.
      SetCapture(window);
      SetStateBits(window, state, under, TBSTATE_PRESSED, true);
      return 0;
    case WM_LBUTTONUP: {
      int pressed = state.pressed;
      if (pressed < 0) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
      // finds no press to cancel. Click comes last, so the parent's handler runs with the press
      // over and the capture free.
      state.pressed = -1;
      SetStateBits(window, state, pressed, TBSTATE_PRESSED, false);
      ReleaseCapture();
      if (under == pressed) Click(window, state, pressed);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolbarState* state = AttachedState<ToolbarState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if ((Style(window) & TBSTYLE_TOOLTIPS) != 0) state->tooltip = CreateControlTooltip(window);
      return 0;
    case WM_DESTROY:
      if (state->tooltip != nullptr) DestroyWindow(state->tooltip);
      if (state->images != nullptr) ImageList_Destroy(state->images);
      return 0;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    // Claims the background as done, so it is not erased separately before WM_PAINT.
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Layout(window, *state);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_MOUSELEAVE:
      SetHot(window, *state, -1);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture during a press: the button comes up without a click. The
      // comparison ignores the message that reports this same window as the new owner.
      if (state->pressed >= 0 && HWND{static_cast<uint32_t>(lParam)} != window) {
        SetStateBits(window, *state, state->pressed, TBSTATE_PRESSED, false);
        state->pressed = -1;
      }
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseMessage(window, *state, message, wParam, lParam);
    case WM_NOTIFY:
      return PassTooltipNotice(window, state->tooltip, wParam, lParam);
    case TB_BUTTONSTRUCTSIZE:
      state->structSize = static_cast<UINT>(wParam);
      return 0;
    case TB_SETBITMAPSIZE:
      // The image size is fixed once images are there.
      if (state->images != nullptr || LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
      state->bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
      // The button grows to fit but does not shrink: 32x32 images raise the default 23x21 to
      // 39x38, while 8x8 images leave it alone.
      state->button.cx = std::max<LONG>(state->button.cx, state->bitmap.cx + kButtonPadX);
      state->button.cy = std::max<LONG>(state->button.cy, state->bitmap.cy + kButtonPadY);
      Layout(window, *state);
      return TRUE;
    case TB_SETBUTTONSIZE:
      if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
      // A request below the minimum is raised. With 16x15 images, 20x20 becomes 23x21 and 24x22 is
      // taken as it is.
      state->button = SIZE{std::max<LONG>(LOWORD(lParam), state->bitmap.cx + kButtonPadX),
                           std::max<LONG>(HIWORD(lParam), state->bitmap.cy + kButtonPadY)};
      Layout(window, *state);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELONG(static_cast<WORD>(state->button.cx), static_cast<WORD>(state->button.cy));
    case TB_ADDBITMAP:
      return AddBitmap(window, *state, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSA:
      return AddButtons(window, *state, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(state->buttons.size());
    case TB_GETBUTTON:
      if (wParam >= state->buttons.size() || lParam == 0) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = state->buttons[wParam].row;
      return TRUE;
    case TB_GETITEMRECT:
      if (wParam >= state->buttons.size() || lParam == 0 || IsHidden(state->buttons[wParam].row)) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = state->buttons[wParam].rect;
      return TRUE;
    case TB_GETMAXSIZE:
      if (lParam == 0) return FALSE;
      *reinterpret_cast<SIZE*>(lParam) = MaxSize(window, *state);
      return TRUE;
    case TB_HITTEST:
      return lParam != 0 ? HitTest(*state, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case TB_GETTOOLTIPS:
      return static_cast<LRESULT>(state->tooltip.raw());
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON: {
      int index = IndexOfCommand(*state, wParam);
      if (index < 0) return FALSE;
      bool on = LOWORD(lParam) != 0;
      if (message == TB_ENABLEBUTTON) SetStateBits(window, *state, index, TBSTATE_ENABLED, on);
      if (message == TB_PRESSBUTTON) SetStateBits(window, *state, index, TBSTATE_PRESSED, on);
      if (message == TB_CHECKBUTTON) {
        // Only checking clears the group; unchecking by message may leave it with no button
        // checked.
        if (on && (state->buttons[static_cast<size_t>(index)].row.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
          ClearGroupOf(window, *state, index);
        }
        SetStateBits(window, *state, index, TBSTATE_CHECKED, on);
      }
      return TRUE;
    }
    case TB_ISBUTTONCHECKED: {
      int index = IndexOfCommand(*state, wParam);
      return index >= 0 && (state->buttons[static_cast<size_t>(index)].row.fsState & TBSTATE_CHECKED) != 0;
    }
    case TB_GETSTATE: {
      int index = IndexOfCommand(*state, wParam);
      return index >= 0 ? state->buttons[static_cast<size_t>(index)].row.fsState : -1;
    }
    case TB_SETSTATE: {
      // Goes through SetButtonInfo for its repaint rules. TBIF_BYINDEX is not set, so wParam is
      // read as a command id.
      TBBUTTONINFOA info{sizeof info, TBIF_STATE, 0, 0, static_cast<BYTE>(LOWORD(lParam)), 0, 0, 0, nullptr, 0};
      return SetButtonInfo(window, *state, wParam, &info);
    }
    case TB_GETBUTTONINFOA:
      return GetButtonInfo(*state, wParam, reinterpret_cast<TBBUTTONINFOA*>(lParam));
    case TB_SETBUTTONINFOA:
      return SetButtonInfo(window, *state, wParam, reinterpret_cast<const TBBUTTONINFOA*>(lParam));
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform

// Creates the toolbar with no size, so the buttons get their final places on a later WM_SIZE.
// Sizes that are not positive keep the defaults. The bad arguments AddButtons would refuse are
// turned down before a window exists.
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE bitmapInstance, UINT_PTR bitmapId,
                     LPCTBBUTTON buttons, int buttonCount, int buttonWidth, int buttonHeight, int bitmapWidth,
                     int bitmapHeight, UINT structSize) {
  if (structSize != sizeof(TBBUTTON) || buttonCount < 0 || (buttonCount > 0 && buttons == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", style | WS_CHILD, 0, 0, 0, 0, parent,
                                 HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
  if (toolbar == nullptr) return nullptr;
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, structSize, 0);
  if (bitmapWidth > 0 && bitmapHeight > 0) {
    SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(bitmapWidth), static_cast<WORD>(bitmapHeight)));
  }
  // Sent after the image size, because the minimum button size is worked out from it.
  if (buttonWidth > 0 && buttonHeight > 0) {
    SendMessageA(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(buttonWidth), static_cast<WORD>(buttonHeight)));
  }
  if (bitmaps > 0) {
    TBADDBITMAP add{bitmapInstance, bitmapId};
    // The result is the first image's index, so a negative one means failure; the half-built
    // toolbar is then destroyed rather than returned.
    if (SendMessageA(toolbar, TB_ADDBITMAP, static_cast<WPARAM>(bitmaps), reinterpret_cast<LPARAM>(&add)) < 0) {
      DestroyWindow(toolbar);
      return nullptr;
    }
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, static_cast<WPARAM>(buttonCount), reinterpret_cast<LPARAM>(buttons));
  return toolbar;
}
