/*
 * Joins the plug-in host services to the main frame: Install publishes this object, a text queue
 * and the button bitmaps as the services' site, and Remove withdraws them. In between, status
 * texts go straight to the frame. The eyedropper and zoom tool either open a menu at the cursor or
 * have the button and keys looked up in their preference table, and the outcome is run as a colour
 * or zoom command. The preferences object must exist by then.
 */
#include "app/frame/FrameHostSite.h"

#include "app/preferences/FrameSettings.h"
#include "framework/core/menus/Menu.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/pixels/ColorValue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "pluginhost/host/HostServicesBase.h"
#include "pluginhost/host/UIThreadQueue.h"
#include "views/actions/PickZoomActions.h"
#include "views/canvas/CanvasMenus.h"
#include "views/child/DocMdiChild.h"
#include "views/frame/ViewFrame.h"
#include "views/render/ImageView.h"
#include "views/status/StatusTextMan.h"

namespace {

// The binding tables are looked up by the release of the button used.
uint32_t ReleaseMessage(uint32_t button) {
  // Any number but 1 and 2 counts as the left button.
  switch (button) {
    case 1: return WM_MBUTTONUP;
    case 2: return WM_RBUTTONUP;
    default: return WM_LBUTTONUP;
  }
}

}  // namespace

FrameHostSite::FrameHostSite(ViewFrame& frame) : m_frame(frame) {}

FrameHostSite::~FrameHostSite() { Remove(); }

Status FrameHostSite::Install(HWND window) {
  // The bitmaps come first because their failure ends the call, with no queue made and no site
  // published.
  if (const Status status = m_bitmaps.Load(ModuleInstance())) return status;
  m_window = window;
  m_queue = std::make_unique<UIThreadQueue>();
  // The services get bare pointers to members of this object, so Remove must withdraw them before
  // those members go.
  HostServicesBase::Install({this, m_queue.get(), &m_bitmaps});
  return kStatusOk;
}

void FrameHostSite::Remove() {
  // A site installed by someone else in the meantime stays in place.
  if (HostServicesBase::Site().frame == this) HostServicesBase::Install({});
  m_queue.reset();
  m_window = HWND();
  m_bitmaps.Free();
}

void FrameHostSite::ShowStatusMessage(const char* text) { m_frame.ShowStatusMessage(String(text), 0); }

void FrameHostSite::SetToolInfoText(const char* text) { m_frame.SetToolText(String(text), StatusTextMan::kPluginIcon); }

UINT FrameHostSite::TrackToolMenu(UINT menuId) {
  Menu menu;
  if (menu.Load(menuId) != 0 || !menu.GetPopup()) return 0;
  ApplyCommandStates(menu.GetPopup(), m_frame);
  SetCursor(LoadCursorA(HINSTANCE(), IDC_ARROW));
  POINT cursor{};
  GetCursorPos(&cursor);
  // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command, so the callers
  // can act on it themselves.
  return static_cast<UINT>(menu.Track(m_window, cursor, nullptr, TPM_RIGHTBUTTON | TPM_RETURNCMD));
}

void FrameHostSite::ShowColorPickMenu(const uint16_t color[4]) {
  const UINT chosen = TrackToolMenu(kEyedropperMenu);
  if (chosen == kEyedropperOptions) {
    m_frame.RunPreferencesSheet(kToolsPage);
    return;
  }
  DoColorPickCommand(chosen, ColorValue::From64(color));
}

void FrameHostSite::ShowZoomMenu(const POINT& point) {
  const UINT chosen = TrackToolMenu(kZoomMenu);
  if (chosen == kZoomOptions) {
    m_frame.RunPreferencesSheet(kToolsPage);
    return;
  }
  const POINT anchor = TopDown(point);
  DoZoomCommand(chosen, anchor.x, anchor.y);
}

void FrameHostSite::RunColorPick(uint32_t button, uint32_t keys, const uint16_t color[4]) {
  const int32_t action = FindColorPickAction(Preferences().Eyedropper_PickColorTable, ReleaseMessage(button), keys);
  DoColorPickAction(action, ColorValue::From64(color));
}

void FrameHostSite::RunZoom(uint32_t button, uint32_t keys, const POINT& point) {
  const POINT anchor = TopDown(point);
  DoZoomAction(FindZoomAction(Preferences().ZoomTool_ZoomActionTable, ReleaseMessage(button), keys), anchor.x,
               anchor.y);
}

POINT FrameHostSite::TopDown(const POINT& point) {
  auto* window = dynamic_cast<DocMdiChild*>(m_frame.GetActiveChild());
  const RefPtr<ImageView> view = window ? window->GetImageView() : RefPtr<ImageView>();
  // In a picture 100 rows high, row 0 from the bottom becomes 99 and row 99 becomes 0. Without an
  // active picture the point passes unchanged.
  return view ? POINT{point.x, view->imageHeight - 1 - point.y} : point;
}

void FrameHostSite::DescribeEyedropperBindings(String& text) {
  ColorPickHint(text, Preferences().Eyedropper_PickColorTable);
}

void FrameHostSite::DescribeZoomBindings(String& text) { ZoomHint(text, Preferences().ZoomTool_ZoomActionTable); }

void FrameHostSite::SelectionAddKeysName(String& text) { NameModifiers(Preferences().Selection_Draw_Add, text); }

void FrameHostSite::SelectionSubtractKeysName(String& text) {
  NameModifiers(Preferences().Selection_Draw_Subtract, text);
}
