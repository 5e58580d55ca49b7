/*
 * Runs a child window that shows one of two pictures and turns mouse input on it into colours.
 * WindowProc sorts the messages: a press starts a drag, moves are drags or hovering, and a release
 * ends in a mouse binding, the context menu or a drag of the colour out. ColorAt turns a client
 * point into a colour for these paths, and Tell hands it to the owner. m_button and m_beyond carry
 * the drag from message to message. The layout and the shade mode live in the shared preferences,
 * not in the object.
 */
#include "panels/colors/CtlColCl.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/menus/DrawHelpers.h"
#include "framework/core/menus/Menu.h"
#include "framework/core/windows/ModuleContext.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/resources.h"
#include "pluginhost/ui/colors/ChooseColorDlg.h"
#include "views/actions/PickZoomActions.h"
#include "views/frame/MainViewFrame.h"
#include "views/frame/ViewFrame.h"

namespace {
// Command minus kFirstModeCommand is the cylinder mode, so 17008 stands for mode 2; the numbers
// must stay in one unbroken run.
constexpr UINT kFirstModeCommand = 17006;
constexpr UINT kLastModeCommand = 17011;
constexpr UINT kRotatedCommand = 17012;
constexpr UINT kPreferencesCommand = 17013;
// The sheet's page of the colour chooser.
constexpr uint32_t kChooserPreferencesPage = 0x40;
constexpr UINT kStandardShadesCommand = 17017;
constexpr UINT kLinearShadesCommand = 17018;
constexpr UINT kFirstPickCommand = 17019;
constexpr UINT kLastPickCommand = 17022;
constexpr UINT kArrowCursor = 32512;
constexpr int32_t kEnabled = 1;
constexpr int32_t kChecked = 2;
// Before the first paint sizes it, the shade picker renders this small.
constexpr int kFirstShadeSide = 10;

// Shift 4, Ctrl 8 and Alt 0x20, as the bindings and the insert keys read them.
uint32_t ModifierKeys() { return GetModifierFlags() & (4u | 8u | 0x20u); }

// Bindings are looked up by release message, so a double click is turned into the release of the
// same button; what is neither left nor right counts as middle.
UINT UpOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return WM_LBUTTONUP;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return WM_RBUTTONUP;
    default:
      return WM_MBUTTONUP;
  }
}

// 0xAARRGGBB at 8 bits.
uint32_t Packed(const ColorValue& color) {
  ColorValue bytes;
  color.To32(bytes, ColorType::Rgba8);
  return bytes.Channels32();
}
}  // namespace

Status CtlColCl::RegisterClass() {
  return RegisterWindowClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS, COLOR_WINDOW, 0,
                             kArrowCursor, 0, &Window::CommonWndProc);
}

Status CtlColCl::UnregisterClass() { return UnregisterWindowClass(kClassName); }

CtlColCl::CtlColCl(bool isCylinder)
    : m_isCylinder(isCylinder), m_base(ColorValue::From32(0xFF808080u, ColorType::Rgba8)) {
  m_mark.SetSize(10, 10);
  m_mark.SetColor(0xAAAAAA);
  m_mark.SetStyle(CaretMark::kCross);
}

Status CtlColCl::Create(Window* parent, DWORD style, int x, int y, int width, int height, ColorPickOwner* owner,
                        UINT id) {
  m_owner = owner;
  return Window::Create(kClassName, "", style, 0, x, y, width, height, parent ? parent->GetHandle() : HWND(), nullptr,
                        id);
}

LRESULT CtlColCl::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (m_isCylinder) {
    BuildCylinderImage(Preferences().CtlColCl_Mode, Preferences().CtlColCl_Rotated != 0, m_display);
  } else {
    RenderShades(kFirstShadeSide, kFirstShadeSide);
  }
  return Window::OnCreate(window, create);
}

RECT CtlColCl::Client() const {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  return client;
}

void CtlColCl::RenderShades(int width, int height) {
  // m_raw keeps the transparency and serves picking; m_display is the same picture blended over
  // the checkerboard and serves painting. The two greys below are used when there is no module
  // context.
  BuildShadeImage(Packed(m_base), Preferences().CtlColCl_LowerMode, width, height, m_raw);
  COLORREF light = 0xF0F0F0, dark = 0xB4B4B4;
  if (ModuleContext* module = ModuleContext::Get()) {
    light = module->GetDisplaySettings().checkerLightBlock;
    dark = module->GetDisplaySettings().checkerDarkBlock;
  }
  CompositeOverChecker(m_raw, light, dark, m_display);
}

// Settings.

void CtlColCl::SetMode(uint32_t mode, bool rotated) {
  FrameSettings& settings = Preferences();
  if (settings.CtlColCl_Mode == mode && (settings.CtlColCl_Rotated != 0) == rotated) return;
  settings.CtlColCl_Mode = mode;
  settings.CtlColCl_Rotated = rotated ? 1 : 0;
  if (!m_isCylinder) return;
  BuildCylinderImage(mode, rotated, m_display);
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CtlColCl::SetLowerMode(uint32_t mode) {
  if (m_isCylinder || Preferences().CtlColCl_LowerMode == mode) return;
  Preferences().CtlColCl_LowerMode = mode;
  RenderShades(m_display.width, m_display.height);
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CtlColCl::SetColor(const ColorValue& color, bool force) {
  if (m_isCylinder) return;
  // Alpha plays no part: the comparison masks it and the new base is made opaque, so 0x80336699
  // and 0xFF336699 count as the same colour.
  const uint32_t rgb = Packed(color) & 0x00FFFFFFu;
  if (!force && rgb == (Packed(m_base) & 0x00FFFFFFu)) return;
  m_base = ColorValue::From32(0xFF000000u | rgb, ColorType::Rgba8);
  // Only the 10 x 10 picture is made now; the next paint finds that its size differs from the
  // client area and renders it in full.
  RenderShades(kFirstShadeSide, kFirstShadeSide);
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

// Commands.

int32_t CtlColCl::GetCommandState(UINT command) {
  const FrameSettings& settings = Preferences();
  if (m_isCylinder && command >= kFirstModeCommand && command <= kLastModeCommand) {
    return kEnabled | (settings.CtlColCl_Mode == command - kFirstModeCommand ? kChecked : 0);
  }
  if (m_isCylinder && command == kRotatedCommand) return kEnabled | (settings.CtlColCl_Rotated ? kChecked : 0);
  if (!m_isCylinder && (command == kStandardShadesCommand || command == kLinearShadesCommand)) {
    const uint32_t mode = command == kStandardShadesCommand ? kShadeStandard : kShadeLinear;
    return kEnabled | (settings.CtlColCl_LowerMode == mode ? kChecked : 0);
  }
  return kEnabled;
}

// FALSE means the command is not this picker's, which lets the caller offer it to the other one.
// The preferences command counts as handled even without a main frame.
BOOL CtlColCl::RunCommand(UINT command) {
  const FrameSettings& settings = Preferences();
  if (m_isCylinder && command >= kFirstModeCommand && command <= kLastModeCommand) {
    SetMode(command - kFirstModeCommand, settings.CtlColCl_Rotated != 0);
    return TRUE;
  }
  if (m_isCylinder && command == kRotatedCommand) {
    SetMode(settings.CtlColCl_Mode, settings.CtlColCl_Rotated == 0);
    return TRUE;
  }
  if (!m_isCylinder && (command == kStandardShadesCommand || command == kLinearShadesCommand)) {
    SetLowerMode(command == kStandardShadesCommand ? kShadeStandard : kShadeLinear);
    return TRUE;
  }
  if (command == kPreferencesCommand) {
    if (ViewFrame* frame = MainViewFrame()) frame->RunPreferencesSheet(kChooserPreferencesPage);
    return TRUE;
  }
  return FALSE;
}

// Picking.

bool CtlColCl::ColorAt(POINT client, ColorValue* color) {
  const RECT area = Client();
  const int width = area.right - area.left, height = area.bottom - area.top;
  // A collapsed control still gets mouse messages; there is nothing to pick.
  if (width <= 0 || height <= 0 || m_display.width <= 0 || m_display.height <= 0) return false;
  uint32_t argb = 0;
  if (m_isCylinder) {
    // Scales the client point to the 256 x 256 image: in a control 512 wide, x = 300 gives 300 *
    // 256 / 512 = 150. The clamp covers points outside the client area.
    const int x = std::clamp(client.x * kCylinderSide / width, 0, kCylinderSide - 1);
    const int y = std::clamp(client.y * kCylinderSide / height, 0, kCylinderSide - 1);
    // Client y runs down while row 0 is the bottom row, so the row is flipped.
    argb = m_display.At(x, kCylinderSide - 1 - y);
  } else {
    if (m_raw.width != m_display.width || m_raw.height != m_display.height) {
      RenderShades(m_display.width, m_display.height);
    }
    const int x = std::clamp(client.x, 0, m_raw.width - 1);
    const int y = std::clamp(client.y, 0, m_raw.height - 1);
    // Read from m_raw, since m_display is opaque and would give the colour mixed with the
    // checkerboard.
    argb = m_raw.At(x, m_raw.height - 1 - y);
  }
  *color = ColorValue::From32(argb, ColorType::Rgba8);
  return true;
}

int CtlColCl::Zone(POINT client) const {
  const RECT area = Client();
  if (PtInRect(&area, client)) return 0;
  const RECT& dead = Preferences().CtlColCl_DeadArea;
  // Each edge has its own offset, added as it is: -20, -20, 20, 20 around a 200 x 100 client area
  // gives x from -20 to 219, as PtInRect leaves out the right and bottom edges.
  const RECT grown{area.left + dead.left, area.top + dead.top, area.right + dead.right, area.bottom + dead.bottom};
  return PtInRect(&grown, client) ? 1 : 2;
}

void CtlColCl::MoveMarker(POINT point) {
  // Kept apart from m_mark, which is destroyed when the focus goes; WM_SETFOCUS puts the new mark
  // back here.
  m_marker = point;
  m_mark.SetPos(point.x, point.y);
}

void CtlColCl::Tell(const ColorValue* color, bool moved) {
  if (m_owner) m_owner->OnColorPicked(*this, color, moved);
}

void CtlColCl::TellAt(POINT point, bool moved) {
  ColorValue color;
  if (ColorAt(point, &color)) Tell(&color, moved);
}

void CtlColCl::OnButtonDown(POINT point, UINT message) {
  const RECT area = Client();
  if (area.right <= area.left || area.bottom <= area.top) return;
  // Taking the focus first makes WM_SETFOCUS create the mark, so it exists when it is moved and
  // shown below. The capture keeps moves and the release coming when the pointer leaves the
  // window.
  SetFocus(GetHandle());
  SetCapture(GetHandle());
  m_button = message;
  m_beyond = false;
  m_anchor = point;
  MoveMarker(point);
  m_mark.Show(TRUE);
}

void CtlColCl::OnDrag(POINT point, uint32_t keys) {
  const int zone = Zone(point);

  // The marker stays where it last was and its colour goes on being reported; a release now drags
  // that colour out. Coming back nearer clears m_beyond and resumes picking.
  if (zone == 2) {
    m_beyond = true;
    TellAt(m_marker, false);
    return;
  }
  m_beyond = false;
  // Shift holds the row of the anchor and Ctrl its column, Shift winning over both. With the
  // anchor at (50, 40), Shift and the pointer at (90, 70) give (90, 40). Without either key the
  // anchor follows the pointer.
  if (keys & MK_SHIFT) {
    point.y = m_anchor.y;
  } else if (keys & MK_CONTROL) {
    point.x = m_anchor.x;
  } else {
    m_anchor = point;
  }
  const RECT area = Client();
  // In the dead area the marker sticks to the nearest edge pixel, at most x = 199 in a client area
  // 200 wide.
  point.x = std::clamp(point.x, static_cast<int>(area.left), static_cast<int>(area.right) - 1);
  point.y = std::clamp(point.y, static_cast<int>(area.top), static_cast<int>(area.bottom) - 1);
  MoveMarker(point);
  TellAt(point, zone == 0);
}

void CtlColCl::OnButtonUp(POINT point, UINT message) {
  // Letting the capture go clears the drag state.
  const bool beyond = m_beyond;
  m_button = 0;
  if (GetCapture() == GetHandle()) ReleaseCapture();
  if (beyond) {
    m_mark.Show(FALSE);
    DragOut(message);
    return;
  }
  // A release outside the client area leaves the marker where it was, and the marker's colour is
  // the one picked.
  if (Zone(point) == 0) MoveMarker(point);
  ColorValue color;
  if (!ColorAt(m_marker, &color)) return;
  Tell(&color, true);
  if (Preferences().CtlColCl_ContextMenu != 0) {
    if (message == WM_RBUTTONUP) {
      ShowContextMenu(point);
      return;
    }
    if (message != WM_LBUTTONUP && message != WM_MBUTTONUP) return;
  }
  ApplyBinding(message, color, false);
}

// Windows sends this in place of the second press, so m_button stays 0 and the release that
// follows is ignored; the binding is applied here instead.
void CtlColCl::OnDoubleClick(POINT point, UINT message) {
  if (message == WM_RBUTTONDBLCLK && Preferences().CtlColCl_ContextMenu != 0) return;
  MoveMarker(point);
  ColorValue color;
  if (ColorAt(point, &color)) ApplyBinding(UpOf(message), color, true);
}

void CtlColCl::ApplyBinding(UINT upMessage, ColorValue color, bool askFirst) {
  const int32_t action = FindColorPickAction(Preferences().CtlColCl_MouseAction, upMessage, ModifierKeys());
  if (action < 0) return;
  if (askFirst && action >= kPickOutline && action <= kPickCurrent) {
    // A double click lets the user adjust the colour first; OK replaces the local copy, which the
    // action then gets.
    ChooseColorDlg dialog(color);
    if (dialog.DoModal(0, GetHandle()) == IDOK) color = dialog.GetColor();
  }
  m_picking = 1;
  DoColorPickAction(action, color);
  m_picking = 0;
}

void CtlColCl::ShowContextMenu(POINT point) {
  Menu menu;
  if (menu.Load(kContextMenu) != 0) return;
  POINT screen = point;
  ClientToScreen(GetHandle(), &screen);
  m_menuOpen = 1;
  // TPM_RETURNCMD brings the choice back as the result instead of a WM_COMMAND; a dismissed menu
  // gives 0, which fits neither branch below.
  const UINT command = static_cast<UINT>(menu.Track(GetHandle(), screen, nullptr, TPM_RIGHTBUTTON | TPM_RETURNCMD));
  m_menuOpen = 0;
  ColorValue color;
  if (command >= kFirstPickCommand && command <= kLastPickCommand && ColorAt(m_marker, &color)) {
    DoColorPickCommand(command, color);
  } else if (command == kPreferencesCommand) {
    RunCommand(command);
  }
}

void CtlColCl::DragOut(UINT message) {
  ColorValue color;
  if (!ColorAt(m_marker, &color)) return;
  RefPtr<ColorDragPayload> payload(new ColorDragPayload);
  payload->color = color;
  AddPayload(payload.Get());
  POINT screen{};
  GetCursorPos(&screen);
  const bool right = message == WM_RBUTTONUP;
  Track(GetHandle(), screen.x, screen.y, static_cast<UINT>(DragWord(right ? 1 : 0, kDragSourceCylinder)),
        right ? kModeMenu : kModeDrop);
}

HCURSOR CtlColCl::CursorNow() {
  if (m_menuOpen) return LoadCursorA(HINSTANCE(), IDC_ARROW);
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(GetHandle(), &point);
  const int zone = Zone(point);
  if (zone == 0) return LoadModuleCursor(kPickCursor);
  if (zone == 2) {
    POINT screen{};
    GetCursorPos(&screen);
    TrackState(GetHandle(), screen.x, screen.y);
    if (const HCURSOR cursor = GetDragCursor(GetHandle())) return cursor;
  }
  return LoadCursorA(HINSTANCE(), IDC_ARROW);
}

LRESULT CtlColCl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Signed, because captured moves left of or above the control have negative coordinates. The
  // value has meaning just for mouse messages.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      const RECT area = Client();
      // The shade picker is fitted to the client area here, after a resize or a new colour. The
      // client rectangle starts at 0, 0, so right and bottom are its width and height.
      if (!m_isCylinder && (m_display.width != area.right || m_display.height != area.bottom)) {
        RenderShades(area.right, area.bottom);
      }
      m_display.Draw(dc, area);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      m_mark.Create(window);
      m_mark.SetPos(m_marker.x, m_marker.y);
      return 0;
    case WM_KILLFOCUS:
      m_mark.Destroy();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(point, message);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Ignores a release with no press behind it, such as the one that ends a double click or
      // comes after the capture was lost.
      if (m_button) OnButtonUp(point, message);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      OnDoubleClick(point, message);
      return 0;
    case WM_MOUSEMOVE:
      if (m_button && GetCapture() == window) {
        OnDrag(point, static_cast<uint32_t>(wParam));
      } else if (Zone(point) == 0) {
        TellAt(point, false);
        // TME_LEAVE is good for one WM_MOUSELEAVE, so m_tracking asks for it once per visit and is
        // cleared when the pointer leaves.
        if (!m_tracking) {
          TRACKMOUSEEVENT track{};
          track.cbSize = sizeof track;
          track.dwFlags = TME_LEAVE;
          track.hwndTrack = window;
          m_tracking = TrackMouseEvent(&track) != FALSE;
        }
      } else {
        Tell(nullptr, false);
      }
      return 0;
    case WM_MOUSELEAVE:
      m_tracking = false;
      Tell(nullptr, false);
      return 0;
    case WM_CAPTURECHANGED:
      // Reached through the control's own ReleaseCapture and when another window takes the
      // capture; either way the drag is over.
      m_button = 0;
      m_beyond = false;
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(CursorNow());
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
