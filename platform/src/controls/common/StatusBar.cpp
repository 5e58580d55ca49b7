// The status bar class: parts of text and icons side by side, or one simple
// part across the bar, a size grip, and a height that follows its font.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/common/BarClasses.h"

namespace platform {

namespace {

// Keeps a status bar's state and answers its messages. The state holds a list of parts, a separate
// simple part and a flag choosing which of the two is painted. StatusBarProc finds the state,
// offers each message other than WM_SETTEXT to CommonMessage first, and passes the rest to the
// helpers. Setters change the state and invalidate, and Paint draws from it later. Rectangles are
// worked out from the stored right edges when needed, so painting and SB_GETRECT agree at any
// width.
constexpr int kBorderX = 0;
constexpr int kBorderY = 2;
constexpr int kGap = 2;
constexpr int kEdge = 1;
constexpr int kIconSize = 16;
constexpr int kTextIndent = 2;
// The text messages name a part by one byte, so a larger count would add parts they cannot reach.
constexpr WPARAM kMaxParts = 256;
// SB_SETTEXTA packs drawing flags above the index byte. These two are stored with the part and
// handed back by SB_GETTEXTA; other bits are dropped.
constexpr WORD kTextFlags = SBT_NOBORDERS | SBT_POPOUT;

struct Part {
  // The right edge in client coordinates; a negative value runs the part to the end of the bar,
  // short of the grip.
  int right = -1;
  std::string text;
  WORD flags = 0;
  HICON icon{};
};

struct StatusState {
  // Holds at least one part from the start, and SetParts refuses a count of zero, so parts[0]
  // exists.
  std::vector<Part> parts{Part{}};
  Part simplePart;
  bool simple = false;
  // Set while Place moves the window. SetWindowPos sends WM_SIZE back into StatusBarProc, which
  // calls Place again, and this flag ends that recursion.
  bool placing = false;
  HFONT font{};
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The taller of font and icon, plus border and edge above and below: a 13 pixel font gives 16 + 2
// * (2 + 1) = 22.
int BarHeight(HWND window, const StatusState& state) {
  return std::max(FontHeight(window, FontOrDefault(state.font)), kIconSize) + 2 * (kBorderY + kEdge);
}

int GripWidth(HWND window) {
  if ((Style(window) & SBARS_SIZEGRIP) == 0) return 0;
  return GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXHTHUMB);
}

// A part starts one gap after its predecessor's right edge: with edges 100 and 200, part 1 spans
// 102 to 200. An edge of -1 in a client 300 wide with an 18 pixel grip ends at 282. The index must
// be valid.
RECT PartRect(HWND window, const StatusState& state, size_t index) {
  RECT client;
  GetClientRect(window, &client);
  int left = index == 0 ? kBorderX : state.parts[index - 1].right + kGap;
  int right = state.parts[index].right;
  if (right < 0) right = client.right - GripWidth(window);
  // Nothing is left after a part that runs to the end. Without this line the next part would start
  // at -1 + 2 = 1 and cover the bar, so it gets zero width instead.
  if (index > 0 && state.parts[index - 1].right < 0) left = right;
  return RECT{left, kBorderY, std::max(left, right), std::max<LONG>(kBorderY, client.bottom - kBorderY)};
}

// Without CCS_NORESIZE the bar spans its parent's width at its own height,
// along the bottom (or top) unless CCS_NOPARENTALIGN keeps it where it is.
void Place(HWND window, StatusState& state) {
  DWORD style = Style(window);
  HWND parent = GetParent(window);
  if ((style & CCS_NORESIZE) != 0 || parent == nullptr || state.placing) return;
  RECT area;
  GetClientRect(parent, &area);
  int height = BarHeight(window, state);
  RECT now;
  GetWindowRect(window, &now);
  POINT origin{now.left, now.top};
  // SetWindowPos takes a child's position in its parent's coordinates, while GetWindowRect gives
  // screen coordinates.
  ScreenToClient(parent, &origin);
  int y = origin.y;
  // CCS_BOTTOM contains the bit of CCS_TOP, so it serves as the mask here. Exactly CCS_TOP goes to
  // the top; any other setting, none included, goes to the bottom.
  if ((style & CCS_NOPARENTALIGN) == 0) y = (style & CCS_BOTTOM) == CCS_TOP ? 0 : area.bottom - height;
  state.placing = true;
  SetWindowPos(window, nullptr, 0, y, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
  state.placing = false;
}

void DrawPart(HDC dc, const Part& part, RECT rect, bool edges) {
  if (edges && (part.flags & SBT_NOBORDERS) == 0) {
    DrawEdge(dc, &rect, (part.flags & SBT_POPOUT) != 0 ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
  }
  InflateRect(&rect, -kEdge, -kEdge);
  RECT text = rect;
  text.left += kTextIndent;
  if (part.icon != nullptr) {
    // Centres the icon in what the insets leave: a 22 pixel bar leaves 22 - 4 - 2 = 16, which the
    // icon fills exactly.
    DrawIconEx(dc, text.left, rect.top + (rect.bottom - rect.top - kIconSize) / 2, part.icon, kIconSize, kIconSize, 0,
               nullptr, DI_NORMAL);
    text.left += kIconSize + kTextIndent;
  }
  DrawTextA(dc, part.text.c_str(), static_cast<int>(part.text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawGrip(HWND window, HDC dc, RECT client) {
  int size = GripWidth(window);
  if (size == 0) return;
  DrawSizeGrip(dc, RECT{client.right - size, client.bottom - size, client.right, client.bottom});
}

void Paint(HWND window, const StatusState& state) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginFacePaint(window, &paint, &client);
  HGDIOBJ oldFont = SelectObject(dc, FontOrDefault(state.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (state.simple) {
    RECT rect{kBorderX, kBorderY, client.right - GripWidth(window), client.bottom - kBorderY};
    DrawPart(dc, state.simplePart, rect, false);
  } else {
    for (size_t i = 0; i < state.parts.size(); ++i) DrawPart(dc, state.parts[i], PartRect(window, state, i), true);
  }
  DrawGrip(window, dc, client);
  // The old font goes back before EndPaint releases the DC, so the bar's font is not left selected
  // in it.
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// The part wParam's low byte names; the simple part for SB_SIMPLEID.
Part* Target(StatusState& state, WPARAM wParam) {
  size_t index = LOBYTE(wParam);
  if (index == SB_SIMPLEID) return &state.simplePart;
  return index < state.parts.size() ? &state.parts[index] : nullptr;
}

// Owner-drawn text is refused and leaves the part as it was. A null text empties the part. The
// same wParam carries the part's index and its flags.
BOOL SetText(HWND window, StatusState& state, WPARAM wParam, LPCSTR text) {
  Part* part = Target(state, wParam);
  if (part == nullptr || (wParam & SBT_OWNERDRAW) != 0) return FALSE;
  part->text = text != nullptr ? text : "";
  part->flags = static_cast<WORD>(wParam & kTextFlags);
  // A bar of one part shows the simple part's text in it too.
  if (part == &state.simplePart && state.parts.size() == 1) {
    state.parts[0].text = part->text;
    state.parts[0].flags = part->flags;
  }
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

LRESULT GetText(StatusState& state, WPARAM wParam, LPSTR buffer) {
  Part* part = Target(state, wParam);
  if (part == nullptr) return 0;
  // The message gives no buffer size, so the caller must ask for the length first and provide one
  // byte more for the closing zero.
  if (buffer != nullptr) std::memcpy(buffer, part->text.c_str(), part->text.size() + 1);
  return MAKELRESULT(static_cast<WORD>(part->text.size()), part->flags);
}

BOOL SetParts(HWND window, StatusState& state, WPARAM count, const int* edges) {
  if (count == 0 || count > kMaxParts || edges == nullptr) return FALSE;
  // Parts that remain keep their text, flags and icon; added ones start blank and removed ones
  // lose theirs.
  state.parts.resize(count);
  for (size_t i = 0; i < count; ++i) state.parts[i].right = edges[i];
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// Returns the full number of parts however few edges were copied, so a call with a null array can
// be used to size one.
LRESULT GetParts(const StatusState& state, WPARAM count, int* edges) {
  if (edges != nullptr) {
    for (size_t i = 0; i < std::min<size_t>(count, state.parts.size()); ++i) edges[i] = state.parts[i].right;
  }
  return static_cast<LRESULT>(state.parts.size());
}

LRESULT HitTest(HWND window, LPARAM lParam) {
  int grip = GripWidth(window);
  HWND top = GetAncestor(window, GA_ROOT);
  // A maximized window cannot be sized by its corner, so the grip then counts as plain client
  // area.
  if (grip == 0 || top == nullptr || IsZoomed(top)) return HTCLIENT;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(window, &at);
  RECT client;
  GetClientRect(window, &client);
  RECT gripRect{client.right - grip, client.top, client.right, client.bottom};
  return PtInRect(&gripRect, at) ? HTBOTTOMRIGHT : HTCLIENT;
}

}  // namespace

LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusState* state = AttachedState<StatusState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    SetText(window, *state, 0, reinterpret_cast<LPCSTR>(lParam));
    // The default procedure still runs, so that the window's own text follows the first part's.
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) {
    // A different font can change the bar's height.
    if (message == WM_SETFONT) Place(window, *state);
    return result;
  }
  switch (message) {
    case WM_CREATE:
      SetText(window, *state, 0, reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName);
      Place(window, *state);
      return 0;
    case WM_SIZE:
      Place(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return HitTest(window, lParam);
    case WM_NCLBUTTONDOWN:
      // The grip sizes the top-level window the bar sits in.
      if (wParam == static_cast<WPARAM>(HTBOTTOMRIGHT)) {
        // HitTest's HTBOTTOMRIGHT is what brings the click here as a non-client message. SC_SIZE
        // with a corner starts the system's sizing loop on the root window, not on the bar.
        return SendMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lParam);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case SB_SETTEXTA:
      return SetText(window, *state, wParam, reinterpret_cast<LPCSTR>(lParam));
    case SB_GETTEXTA:
      return GetText(*state, wParam, reinterpret_cast<LPSTR>(lParam));
    case SB_GETTEXTLENGTHA:
      // A null buffer makes GetText report the length and flags without copying.
      return GetText(*state, wParam, nullptr);
    case SB_SETPARTS:
      return SetParts(window, *state, wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS:
      return GetParts(*state, wParam, reinterpret_cast<int*>(lParam));
    case SB_GETBORDERS: {
      if (lParam == 0) return FALSE;
      int* borders = reinterpret_cast<int*>(lParam);
      borders[0] = kBorderX;
      borders[1] = kBorderY;
      borders[2] = kGap;
      return TRUE;
    }
    case SB_SIMPLE:
      state->simple = wParam != FALSE;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE:
      return state->simple ? TRUE : FALSE;
    case SB_GETRECT:
      if (wParam >= state->parts.size() || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PartRect(window, *state, wParam);
      return TRUE;
    case SB_SETICON:
      if (wParam >= state->parts.size()) return FALSE;
      state->parts[wParam].icon = HICON{static_cast<uint32_t>(lParam)};
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
  // The zero size does not matter: WM_CREATE runs Place, which sizes the bar from its parent
  // unless CCS_NORESIZE is set.
  return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
}
