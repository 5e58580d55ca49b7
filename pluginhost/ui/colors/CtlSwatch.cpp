/*
 * Shows one colour in a window and turns mouse, menu, drop and dialog input into changes of it.
 * WindowProc hands mouse messages to OnMouse and the others to their handlers. Menu colours and
 * drops go through SetColor and the colour dialog through EditColor; both repaint, tell the parent
 * by WM_NOTIFY and rebuild the tip. m_mode decides what is painted and which mouse actions work,
 * while m_held remembers the button pressed here until it is released. OnCreate registers with the
 * main frame's colours and makes the tip, and OnDestroy undoes both while the handle still exists.
 */
#include "pluginhost/ui/colors/CtlSwatch.h"

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/menus/DrawHelpers.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/menus/MenuWalker.h"
#include "framework/core/windows/ModuleContext.h"
#include "framework/core/windows/WindowClass.h"
#include "imaging/document/CurrentColors.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/notify.h"
#include "platform/resources.h"
#include "pluginhost/host/ColorText.h"
#include "pluginhost/ui/colors/ChooseColorDlg.h"
#include "pluginhost/ui/colors/SwatchDrop.h"
#include "pluginhost/ui/colors/MainFrameParts.h"
#include "views/dragdrop/DropTargets.h"

namespace {

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK. The two redraw flags repaint the whole
// well on a size change, since the split moves with the width.
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
constexpr int kFrameWidth = 3;
constexpr int kClientEdgeWidth = 2;
constexpr LRESULT kValidRectsRedraw = 0x700;
constexpr int kDefaultCheckerBlock = -1;

enum MenuCommand : UINT {
  kSetBlack = 15938,
  kSetWhite = 15939,
  kSetTransparentBlack = 15940,
  kSetOutline = 15941,
  kSetFill = 15942,
  kSetBackground = 15943,
  kSetCustom = 15944,
  kSetTransparentWhite = 15945,
  kReplaceOutline = 15946,
  kReplaceFill = 15947,
  kReplaceBackground = 15948,
  kShowSplit = 15949,
};

// The channels are taken blue first, so a call written in red, green, blue order swaps red and
// blue.
ColorValue Rgba16(uint16_t blue, uint16_t green, uint16_t red, uint16_t alpha) {
  const uint16_t channels[4] = {blue, green, red, alpha};
  return ColorValue::From64(channels, ColorType::Rgba16);
}

// Shrinks the caller's rect by the one-pixel line just drawn, so repeated calls nest: a rect from
// 0 to 40 becomes 1 to 39, then 2 to 38.
void FrameRect(HDC dc, RECT& rect, int colorIndex) {
  const HBRUSH brush = GetSysColorBrush(colorIndex);
  FrameRect(dc, &rect, brush);
  InflateRect(&rect, -1, -1);
}

void PatFill(HDC dc, const RECT& rect, HBRUSH brush) {
  const HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
  // The brush has to leave the DC before Paint deletes it, because GDI does not delete a selected
  // brush.
  SelectObject(dc, old);
}

// The cached cross hatch of one system colour over another background.
void PaintHatch(HDC dc, const RECT& rect, int hatchColor, int backgroundColor) {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  if (!cache || !cache->sysHatchBrushes[hatchColor]) return;
  // The DC's background colour fills the gaps between the hatch lines. Colour and mode are both
  // put back for later drawing on the same DC.
  const COLORREF oldBackground = SetBkColor(dc, GetSysColor(backgroundColor));
  const int oldMode = SetBkMode(dc, OPAQUE);
  PatFill(dc, rect, cache->sysHatchBrushes[hatchColor]);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBackground);
}

// The checkerboard takes 0xAARRGGBB, which is the colour's 8-bit BGRA word.
uint32_t CheckerColor(const ColorValue& color) {
  ColorValue bgra;
  color.To32(bgra, ColorType::Rgba8);
  return bgra.Channels32();
}

uint32_t ShowSplitSetting() { return Preferences().CtlSwatch_ShowSplit; }

}  // namespace

Status CtlSwatch::RegisterClass() {
  return RegisterWindowClass(kClassName, kClassStyle, COLOR_BTNFACE, 0, 0, 0, &Window::CommonWndProc);
}

Status CtlSwatch::UnregisterClass() { return UnregisterWindowClass(kClassName); }

CtlSwatch::CtlSwatch() = default;

CtlSwatch::~CtlSwatch() {
  // Called here, while the object is still a CtlSwatch, so that its own OnDestroy can run; from
  // the base destructor the virtual call would no longer reach it.
  Destroy();
  m_tip.Destroy();
}

Status CtlSwatch::Create(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                         Window* parent, UINT controlId) {
  return CreateWindow(title, style, exStyle, x, y, width, height, parent ? parent->GetHandle() : HWND(), controlId);
}

Status CtlSwatch::CreateWindow(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                               HWND parent, UINT controlId) {
  const Status status = Window::Create(kClassName, title, style, exStyle, x, y, width, height, parent, nullptr, controlId);
  if (GetHandle()) SetDropColorTarget(GetHandle(), 1);
  // The first frame size is asked before the window reaches this object.
  if (GetHandle() && IsFocusable()) {
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again. This time the handle is set,
    // IsFocusable can read the style, and OnNcCalcSize cuts the frame out of the client area.
    SetWindowPos(GetHandle(), HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return status;
}

Status CtlSwatch::CreateInPlace(HWND dialog, UINT controlId, DWORD style, DWORD exStyle) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(dialog, controlId, &rect);
  const Status status = CreateWindow("", style, exStyle, 0, 0, 0, 0, dialog, controlId);
  if (GetHandle()) {
    if (placeholder) {
      // The placeholder is passed as the window to insert after, so the swatch takes over its
      // place in the z-order and with it the dialog's tab order. That is why the placeholder is
      // destroyed only afterwards.
      SetWindowPos(GetHandle(), placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_SHOWWINDOW);
    } else {
      SetWindowPos(GetHandle(), HWND(), 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER);
    }
  }
  if (placeholder) DestroyWindow(placeholder);
  if (GetHandle()) SetWindowLongPtrA(GetHandle(), GWL_ID, static_cast<LONG_PTR>(controlId));
  return status;
}

LRESULT CtlSwatch::OnCreate(HWND window, CREATESTRUCTA*) {
  // Registering is what brings kMsgColorsChanged to this window. OnDestroy has to unregister the
  // same handle.
  if (CurrentColors* colors = MainFrameColors()) colors->RegisterWindow(window);
  m_tip.Create(TTS_ALWAYSTIP, window);
  UpdateTip();
  return 0;
}

void CtlSwatch::OnDestroy() {
  ClearDropTargets(GetHandle());
  if (m_tip.GetHandle()) {
    m_tip.DeleteToolsAndDetach();
  }
  m_tip.Destroy();
  if (CurrentColors* colors = MainFrameColors()) colors->UnregisterWindow(GetHandle());
}

bool CtlSwatch::IsFocusable() const {
  return GetHandle() && (GetWindowLongPtrA(GetHandle(), GWL_STYLE) & kStyleFocusable) != 0;
}

// SendMessageA returns after the parent has handled the code, so callers set the new state first:
// a parent that calls GetColor from its handler reads the new colour.
void CtlSwatch::Notify(UINT code) {
  const HWND window = GetHandle();
  if (!window) return;
  NMHDR header{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
  SendMessageA(GetParent(window), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

// Setting an equal colour neither repaints nor notifies, which ends a loop between two controls
// that set each other. The tip is rebuilt even then, because its text also depends on the display
// preferences.
void CtlSwatch::SetColor(const ColorValue& color, BOOL notify) {
  if (ColorsDiffer(color, m_color)) {
    m_color = color;
    if (GetHandle()) InvalidateClientArea(FALSE);
    if (notify) Notify(kSwatchColorChanged);
  }
  UpdateTip();
}

INT_PTR CtlSwatch::EditColor() {
  ChooseColorDlg dialog(m_color);
  const INT_PTR result = dialog.DoModal(0, GetHandle());
  // IDOK notifies even if the same colour was picked again, unlike SetColor, which compares first.
  if (result == IDOK) {
    m_color = dialog.GetColor();
    Notify(kSwatchColorChanged);
  }
  if (GetHandle()) InvalidateClientArea(FALSE);
  UpdateTip();
  return result;
}

void CtlSwatch::SetMode(uint32_t mode, BOOL redraw) {
  // The window is enabled or disabled only when the mode really changes, so it is compared before
  // m_mode is overwritten. A mode outside the three known values leaves the enabled state alone.
  if (mode != m_mode && GetHandle()) {
    if (mode == kModeColor || mode == kModeMarked) {
      EnableWindow(GetHandle(), TRUE);
    } else if (mode == kModeNone) {
      EnableWindow(GetHandle(), FALSE);
    }
  }
  m_mode = mode;
  if (redraw && GetHandle()) InvalidateClientArea(FALSE);
  UpdateTip();
}

int CtlSwatch::DropLeft(const ColorValue& dropped) {
  SetColor(dropped, TRUE);
  return 1;
}

// Copies the first submenu of the menu resource item by item into the menu being built.
// AppendMenuA copies the text, so the loaded menu can be destroyed at the end.
int CtlSwatch::FillDropMenu(HMENU menu) {
  const HMENU loaded = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(kDropMenuId));
  const HMENU items = loaded ? GetSubMenu(loaded, 0) : HMENU();
  const int count = items ? GetMenuItemCount(items) : 0;
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(items, i);
    char text[128] = {};
    GetMenuStringA(items, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    // A separator has no text, so an empty string is how one is recognised here.
    AppendMenuA(menu, text[0] ? MF_STRING : MF_SEPARATOR, id, text);
  }
  SetMenuDefaultItem(menu, kDropReplace, FALSE);
  if (loaded) DestroyMenu(loaded);
  return 1;
}

int CtlSwatch::DropCommand(UINT command, const ColorValue& dropped) {
  ColorValue result;
  if (CombineDroppedColor(command, m_color, dropped, &result)) SetColor(result, TRUE);
  return 1;
}

namespace {

const ColorDragPayload* FirstColor(const DragPayloads& payloads) {
  // The first colour payload wins and others are ignored. With none the drop handlers answer 0 and
  // the colour stays.
  for (DragPayload* payload : payloads) {
    if (const auto* color = dynamic_cast<const ColorDragPayload*>(payload)) return color;
  }
  return nullptr;
}

}  // namespace

int CtlSwatch::Drop(DragSource*, int, int, UINT, int, const DragPayloads& payloads) {
  const ColorDragPayload* dropped = FirstColor(payloads);
  return dropped ? DropLeft(dropped->color) : 0;
}

void CtlSwatch::BuildDropMenu(DragSource*, int, int, UINT, int, const DragPayloads& payloads, HMENU menu) {
  if (FirstColor(payloads)) FillDropMenu(menu);
}

int CtlSwatch::DropMenuCommand(DragSource*, int, int, UINT, int, const DragPayloads& payloads, HMENU, UINT command) {
  const ColorDragPayload* dropped = FirstColor(payloads);
  return dropped ? DropCommand(command, dropped->color) : 0;
}

void CtlSwatch::DragOut(HWND window, POINT point, bool right) {
  RefPtr<ColorDragPayload> payload(new ColorDragPayload);
  payload->color = m_color;
  AddPayload(payload.Get());
  // Track is given screen coordinates, while the mouse message came in client ones.
  POINT screen = point;
  ClientToScreen(window, &screen);
  Track(window, screen.x, screen.y, static_cast<UINT>(DragWord(right ? 1 : 0, kDragSourceSwatch)),
        right ? kModeMenu : kModeDrop);
}

// Replaces the tip's single tool instead of editing it. The tool stores the client rect and text
// as they are now, so a change of size, colour, mode or display format needs another call.
void CtlSwatch::UpdateTip() {
  const HWND tip = m_tip.GetHandle();
  if (!tip || !GetHandle()) return;
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  if (SendMessageA(tip, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&tool))) {
    SendMessageA(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Returning after the old tool was removed leaves the other modes without a tip.
  if (m_mode != kModeColor) return;
  const FrameSettings& settings = Preferences();
  String text;
  FormatColorText(&m_color, text, settings.Colors_Display_Type, settings.Colors_Display_Format,
                  static_cast<int>(settings.Colors_Display_DecimalPlaces));
  TTTOOLINFOA added{};
  added.cbSize = sizeof added;
  // TTF_SUBCLASS lets the tip watch this window's mouse messages itself, so none have to be
  // relayed to it.
  added.uFlags = TTF_SUBCLASS;
  added.hwnd = GetHandle();
  added.uId = 0;
  GetClientRect(GetHandle(), &added.rect);
  added.lpszText = const_cast<LPSTR>(text.c_str());
  SendMessageA(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&added));
}

void CtlSwatch::Paint(HDC dc, const RECT& client) const {
  switch (m_mode) {
    case kModeColor: {
      if (!ShowSplitSetting()) {
        DrawAlphaChecker(dc, client, CheckerColor(m_color), kDefaultCheckerBlock);
        break;
      }
      // The left half shows the colour with its alpha, the right half the same colour opaque, as a
      // COLORREF carries no alpha. An odd width gives the extra pixel to the right: 0 to 41 splits
      // at 20, leaving 20 and 21 pixels.
      const int split = client.left + (client.right - client.left) / 2;
      DrawAlphaChecker(dc, RECT{client.left, client.top, split, client.bottom}, CheckerColor(m_color),
                       kDefaultCheckerBlock);
      const HBRUSH solid = CreateSolidBrush(m_color.ToColorRef());
      PatFill(dc, RECT{split, client.top, client.right, client.bottom}, solid);
      DeleteObject(solid);
      break;
    }
    case kModeNone:
      PaintHatch(dc, client, COLOR_INACTIVECAPTION, COLOR_BTNFACE);
      break;
    case kModeMarked:
      PaintHatch(dc, client, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT);
      break;
    default:
      break;
  }
}

// Takes the frame off each side of the proposed window rect: 3 pixels, or 5 with a client edge. A
// window 100 pixels wide thus keeps 94 or 90 for its client area. OnNcPaint must fill exactly this
// margin.
LRESULT CtlSwatch::OnNcCalcSize(HWND window, WPARAM wParam, LPARAM lParam) {
  if (!wParam) return DefWindowProc(window, WM_NCCALCSIZE, 0, lParam);
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  int inset = kFrameWidth;
  if (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) inset += kClientEdgeWidth;
  InflateRect(&params->rgrc[0], -inset, -inset);
  return kValidRectsRedraw;
}

void CtlSwatch::OnNcPaint(HWND window) const {
  RECT rect{};
  GetWindowRect(window, &rect);
  // A window DC has its origin at the window's corner, so the screen rect is moved to start at 0,
  // 0.
  OffsetRect(&rect, -rect.left, -rect.top);
  const HDC dc = GetWindowDC(window);
  int outer = COLOR_BTNFACE;
  if (active) outer = m_hasFocus ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
  // Three nested one-pixel frames make up kFrameWidth. The outermost shows the focus, and only
  // when active is set; the sunken edge then takes the two pixels left inside.
  FrameRect(dc, rect, outer);
  FrameRect(dc, rect, COLOR_BTNFACE);
  FrameRect(dc, rect, COLOR_BTNFACE);
  if (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT);
  ReleaseDC(window, dc);
}

LRESULT CtlSwatch::OnMouse(HWND window, UINT message, WPARAM, LPARAM lParam) {
  // The words are signed, because a captured pointer can be left of or above the client area:
  // 0xFFFB has to read as -5, not 65531.
  const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  if (message == WM_CANCELMODE) {
    m_held = 0;
    ReleaseCapture();
    return 0;
  }
  if (m_mode == kModeNone) return 0;
  // A marked swatch still opens the colour dialog on a double click but starts no drag and shows
  // no menu from the mouse.
  if (m_mode == kModeMarked && message != WM_LBUTTONDBLCLK) return 0;
  RECT client{};
  GetClientRect(window, &client);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (IsFocusable()) SetFocus(window);
      m_held = 1;
      SetCapture(window);
      break;
    case WM_RBUTTONDOWN:
      SetFocus(window);
      m_held = 2;
      SetCapture(window);
      break;
    case WM_MOUSEMOVE:
      if (m_held) RefreshCaptureCursor(window, point.x, point.y);
      break;
    // What a press meant is decided on release. Outside the client area it is a drag, provided the
    // press began here; inside, the right button asks for the context menu.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const bool wasRight = message == WM_RBUTTONUP;
      const bool held = m_held != 0;
      m_held = 0;
      ReleaseCapture();
      if (!PtInRect(&client, point)) {
        if (held) DragOut(window, point, wasRight);
      } else if (wasRight) {
        POINT screen = point;
        ClientToScreen(window, &screen);
        // WindowProc keeps mouse messages from the default handler, which would otherwise turn a
        // right-button release into WM_CONTEXTMENU, so it is sent by hand.
        SendMessageA(window, WM_CONTEXTMENU, static_cast<WPARAM>(window.value),
                     MAKELPARAM(screen.x, screen.y));
      }
      break;
    }
    case WM_LBUTTONDBLCLK:
      if (IsFocusable()) SetFocus(window);
      // The press ends before the modal dialog opens, so the swatch does not keep the capture
      // while the dialog runs.
      m_held = 0;
      ReleaseCapture();
      EditColor();
      break;
    default:
      break;
  }
  return 0;
}

void CtlSwatch::ShowContextMenu(HWND window, POINT screen) {
  const HMENU loaded = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(kContextMenuId));
  const HMENU popup = loaded ? GetSubMenu(loaded, 0) : HMENU();
  if (!popup) {
    if (loaded) DestroyMenu(loaded);
    return;
  }
  MainFrameMenuStates states;
  MenuWalker(popup).UpdateStates(states, 0);
  // Set after UpdateStates, so the check mark follows the preference whatever state the main frame
  // reported for this item.
  CheckMenuItem(popup, kShowSplit, MF_BYCOMMAND | (ShowSplitSetting() ? MF_CHECKED : MF_UNCHECKED));
  // TPM_RETURNCMD returns the choice instead of posting WM_COMMAND, so the menu can be destroyed
  // before the command runs. Destroying the loaded menu takes its submenu with it.
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr));
  DestroyMenu(loaded);
  if (command != 0 && command != IDCANCEL) RunMenuCommand(command);
}

// The set commands change this swatch, and the replace commands push its colour to the main frame.
// Without a main frame, those that need its colours do nothing.
void CtlSwatch::RunMenuCommand(UINT command) {
  CurrentColors* colors = MainFrameColors();
  switch (command) {
    case kSetBlack:
      SetColor(Rgba16(0, 0, 0, 0xFFFF), TRUE);
      break;
    case kSetWhite:
      SetColor(Rgba16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), TRUE);
      break;
    case kSetTransparentBlack:
      SetColor(Rgba16(0, 0, 0, 0), TRUE);
      break;
    case kSetTransparentWhite:
      SetColor(Rgba16(0xFFFF, 0xFFFF, 0xFFFF, 0), TRUE);
      break;
    case kSetOutline:
      if (colors) SetColor(colors->Outline(), TRUE);
      break;
    case kSetFill:
      if (colors) SetColor(colors->Fill(), TRUE);
      break;
    case kSetBackground:
      if (colors) SetColor(colors->GetBackground(), TRUE);
      break;
    case kSetCustom:
      EditColor();
      break;
    case kReplaceOutline:
      if (colors) colors->SetOutline(m_color, true);
      break;
    case kReplaceFill:
      if (colors) colors->SetFill(m_color, true);
      break;
    case kReplaceBackground:
      if (colors) colors->SetBackground(m_color, true);
      break;
    case kShowSplit:
      if (const HWND frame = MainFrameWindow()) SendMessageA(frame, WM_COMMAND, kShowSplit, 0);
      break;
    default:
      break;
  }
}

LRESULT CtlSwatch::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) || message == WM_CANCELMODE) {
    return OnMouse(window, message, wParam, lParam);
  }
  switch (message) {
    // Paint covers the client area itself, so erasing first would only make it flicker.
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      Paint(dc, client);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCCALCSIZE:
      if (IsFocusable()) return OnNcCalcSize(window, wParam, lParam);
      break;
    case WM_NCPAINT:
      if (IsFocusable()) {
        OnNcPaint(window);
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (IsFocusable()) {
        m_hasFocus = message == WM_SETFOCUS ? 1 : 0;
        Notify(m_hasFocus ? kSwatchFocusGained : kSwatchFocusLost);
        // RDW_FRAME is needed to get WM_NCPAINT, since the focus shows only in the frame and not
        // in the client area.
        RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME);
        return 0;
      }
      break;
    case WM_NCHITTEST:
      // Signed: a captured pointer may be left of or above the desktop's origin.
      TrackState(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      break;
    case WM_SETCURSOR: {
      HCURSOR cursor = GetDragCursor(window);
      if (!cursor) cursor = LoadCursorA(HINSTANCE(), IDC_ARROW);
      if (cursor != ::GetCursor()) SetCursor(cursor);
      return 0;
    }
    case WM_CONTEXTMENU:
      ShowContextMenu(window, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
      return 0;
    case WM_SIZE:
      // The tip's tool holds a fixed rect, which has to follow the new size.
      UpdateTip();
      break;
    case CurrentColors::kMsgColorsChanged:
      InvalidateClientArea(FALSE);
      UpdateTip();
      return 0;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
