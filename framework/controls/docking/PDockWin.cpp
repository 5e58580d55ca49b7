/*
 * Runs a modeless dialog that can dock, float or sit as a page, and leaves its borders, caption
 * and placing to its current site. Create loads or makes a placement, CreateWithRecord docks the
 * window and ShowInSite shows it; later moves go through MoveToSite and AttachToSite. A caption
 * press passes from the hit test to the cursor message and on to BeginDrag, which hands the drag
 * to the main frame. The handlers share the site pointer, two optional placement records and the
 * shown flag. The site is null until the window is attached.
 */
#include "framework/controls/docking/PDockWin.h"

#include <cstdlib>
#include <unordered_map>

#include "framework/controls/docking/DockPlacementStore.h"
#include "framework/controls/docking/KeepOnScreen.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/core/app/AppModule.h"
#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/messages.h"
#include "platform/timers.h"

namespace {

// Window properties hold 32 bits, so the property names an entry here.
std::unordered_map<uint32_t, PDockWin*>& LiveDockWins() {
  static std::unordered_map<uint32_t, PDockWin*> table;
  return table;
}

uint32_t NextLiveId() {
  static uint32_t last = 0;
  // Zero stands for "no property", so it is skipped when the counter wraps, as are ids still in
  // use.
  do {
    ++last;
  } while (last == 0 || LiveDockWins().count(last));
  return last;
}

const char* ApplicationKey() {
  AppModule* module = AppModule::Get();
  return module ? module->GetRegistryKey().c_str() : "";
}

// The hosted styles of the floating site, which stored floating rectangles
// are measured with.
constexpr DWORD kFloatingStyle = 0x86840000;
constexpr DWORD kFloatingExStyle = 0x10008;

constexpr UINT kPositionOnly = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kHideInPlace = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// Null without a main frame, for an index outside the frame's sites, or when the site found is not
// a DockSite.
DockSite* SiteOfKind(uint32_t kind) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return nullptr;
  const int32_t index = frame->GetSiteIndex(kind);
  return index >= 0 && index < frame->GetSiteCount() ? dynamic_cast<DockSite*>(frame->GetSiteAt(index)) : nullptr;
}

HWND FrameHandle() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame ? frame->GetHandle() : HWND();
}

// A dialog procedure cannot simply return most message results: the value goes into
// DWLP_MSGRESULT, and the nonzero return tells the dialog manager to use it.
LRESULT SetResult(HWND window, LRESULT result) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return 1;
}

}  // namespace

PDockWin::PDockWin() : m_buttonTracker(this) {}

PDockWin::~PDockWin() {
  // The site lets go while the window still exists. The table entry goes last, so FromWindow can
  // still find this object during Destroy but not afterwards.
  ReleasePlacement();
  if (GetHandle()) Destroy();
  if (m_liveId) LiveDockWins().erase(m_liveId);
}

PDockWin* PDockWin::FromWindow(HWND window) {
  if (!window) return nullptr;
  const uint32_t id = GetPropA(window, kDockWinProp).value;
  const auto found = LiveDockWins().find(id);
  if (id == 0 || found == LiveDockWins().end()) return nullptr;
  // The table's pointer must also match the object the handle maps to, so a property left on
  // another window does not yield the wrong dock window.
  return found->second == dynamic_cast<PDockWin*>(Window::FromHandle(window)) ? found->second : nullptr;
}

void PDockWin::OnDestroy() {
  if (MDIFrame* frame = MDIFrame::GetMain()) frame->RemoveDockWin(this);
  if (GetHandle()) RemovePropA(GetHandle(), kDockWinProp);
}

// Drops both records and leaves the site. A second call does nothing, because the records are
// empty and the site is null by then.
void PDockWin::ReleasePlacement() {
  m_placement[0].reset();
  m_placement[1].reset();
  if (m_site) {
    m_site->Remove(this);
    m_site = nullptr;
  }
}

Status PDockWin::GetFloatRect(RECT* rect, uint32_t) {
  *rect = m_floatRect;
  return 0;
}

// The base class accepts whatever size OnSizing offers; a derived class changes the size in place
// to restrict it.
BOOL PDockWin::ConstrainSize(int32_t, SIZE*) { return 0; }

Status PDockWin::GetClientRect(RECT* rect) {
  ::GetClientRect(GetHandle(), rect);
  return 0;
}

uint32_t PDockWin::GetSiteKind() const { return m_site ? m_site->GetKind() : kSiteFloating; }

// Makes this the application's current modeless window. The focus inside the previous one is
// remembered first, because SetFocus below would lose it, and it is restored when that window is
// activated again.
void PDockWin::Activate() {
  Application* application = Application::Get();
  if (!application) return;
  const HWND current = application->currentModeless;
  if (PDockWin* other = FromWindow(current)) {
    const HWND focus = GetFocus();
    if (focus && (focus == current || IsChild(current, focus))) other->m_focusChild = focus;
  }
  // The remembered child may have been destroyed in the meantime; the dialog itself then takes the
  // focus.
  SetFocus(m_focusChild && IsWindow(m_focusChild) ? m_focusChild : GetHandle());
  application->currentModeless = GetHandle();
}

void PDockWin::SaveState() {
  if (DockKind() != kDockKindPageHolder) SavePlacement();
}

// The point is in client coordinates, so callers holding screen coordinates convert them first.
// Clearing the pending caption press keeps a later cursor message from starting a second drag from
// it.
void PDockWin::BeginDrag(POINT point, uint32_t, BOOL showHint) {
  m_captionPending = 0;
  SendMessageA(GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  Activate();
  if (showHint) DragHint();
  if (MDIFrame* frame = MDIFrame::GetMain()) frame->BeginDockDrag(this, point);
}

void PDockWin::DragHint() { ShowStatusText(kDragHintText); }

void PDockWin::ShowStatusText(UINT textId) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return;
  String text;
  frame->LoadText(text, textId);
  frame->SetStatusText(text.c_str());
}

// The title is part of the storage key, so an untitled window is not saved. The site updates
// record 0 first so that the current position is written, and each record present is then saved
// with the same shown state and floating rectangle.
void PDockWin::SavePlacement() {
  if (m_title.IsEmpty()) return;
  if (m_site) m_site->UpdatePlacement(this, 0);
  const DockWinState state{static_cast<BOOL>(m_shown), m_floatRect};
  for (int32_t index = 0; index < 2; ++index) {
    if (m_placement[index]) DockPlacementStore::Save(ApplicationKey(), m_title.c_str(), index, state, *m_placement[index]);
  }
}

// Loads into local copies that start from the current state, so a failed load leaves the object
// untouched. On success just the records marked as loaded replace existing ones; Create still has
// to check that record 0 is there.
Status PDockWin::LoadPlacement(const char* title, uint32_t* kind) {
  DockWinState state{static_cast<BOOL>(m_shown), m_floatRect};
  DockPlacement records[2] = {DockPlacement::Make(PlacementKind::Float), DockPlacement::Make(PlacementKind::Float)};
  bool loaded[2] = {false, false};
  const Status status = DockPlacementStore::Load(ApplicationKey(), title, DockKind() == kDockKindTool, state, records,
                                                 loaded, kind);
  if (status) return status;
  m_shown = state.shown ? 1 : 0;
  m_floatRect = state.floatRect;
  for (int32_t index = 0; index < 2; ++index) {
    if (loaded[index]) m_placement[index] = records[index];
  }
  return 0;
}

// Converts a floating window's outer rectangle to a client size at origin 0,0. With a frame 6 wide
// and 6 high and a caption of 20, a window of 206 by 126 gives 200 by 100. Results below zero
// become 0.
RECT PDockWin::FloatClientOf(const RECT& windowRect) const {
  const RECT frame = DockSite::NonClientOf(kFloatingStyle, kFloatingExStyle);
  const int caption = GetSystemMetrics(SM_CYSMCAPTION);
  const int width = (windowRect.right - windowRect.left) - (frame.right - frame.left);
  const int height = (windowRect.bottom - windowRect.top) - (frame.bottom - frame.top) - caption;
  return RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

// Uses the stored placement when the request allows it, the title is not empty and record 0 loads;
// otherwise makes a new one from the request. The window is created first because its client size
// is the initial floating rectangle, which a page placement copies.
Status PDockWin::Create(const DockCreateRequest& request) {
  if (request.usedStored) *request.usedStored = FALSE;
  m_dockTemplateId = request.templateId ? request.templateId : kEmptyDockTemplate;
  m_shown = request.flags & 1;
  m_allowedSites = request.allowedSites;
  m_title = request.title;
  if (!GetHandle()) {
    if (const Status status = CreateModeless(m_dockTemplateId, FrameHandle(), 0)) return status;
  }
  ::GetClientRect(GetHandle(), &m_floatRect);
  uint32_t kind = request.dockFlags;
  const bool stored = !request.ignoreStored && !request.title.IsEmpty() &&
                      LoadPlacement(request.title.c_str(), &kind) == 0 && m_placement[0];
  bool positionStored = false;
  if (!stored) {
    if (const Status status = MakePlacement(0, request.x, request.y, request.dockFlags, request.dockWith)) {
      return status;
    }
    if (m_placement[0]->kind == PlacementKind::Station) {
      const bool horizontal = (request.dockFlags & (kSiteTop | kSiteBottom)) != 0;
      // Rows count downwards at the top and bottom stations and across at the sides: y = 2 at the
      // top means row 2, while at the left x gives the row.
      m_placement[0]->rowId = m_placement[0]->row = static_cast<uint32_t>(horizontal ? request.y : request.x);
    }
  } else {
    if (request.usedStored) *request.usedStored = TRUE;
    m_allowedSites = m_placement[0]->allowedSites;
    if (m_placement[0]->dockFlags == kSiteFloating && !m_placement[0]->isPage) {
      positionStored = true;
      // The size comes from the stored outer rectangle and replaces the floating rectangle loaded
      // with the state.
      m_floatRect = FloatClientOf(m_placement[0]->winRect);
    }
  }
  // A copy is needed: CreateWithRecord overwrites record 0 and resizes its window rectangle, while
  // the stored rectangle is still used below.
  const DockPlacement record = *m_placement[0];
  const Status status =
      CreateWithRecord(record, m_dockTemplateId, stored ? kind : request.dockFlags, m_allowedSites, m_title, m_shown);
  if (positionStored) {
    const RECT& rect = record.winRect;
    SetWindowPos(GetHandle(), HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 kPositionOnly);
    KeepWindowOnScreen(GetHandle());
    RECT placed{};
    GetWindowRect(GetHandle(), &placed);
    // Measured again from the window itself, since Windows may have adjusted the requested size.
    m_floatRect = FloatClientOf(placed);
  }
  return status;
}

// Registers the window with the frame, creates it if needed, docks it unless it is a page, and
// then shows it. Create passes its own members as arguments, so the title may be the very object
// assigned here.
Status PDockWin::CreateWithRecord(const DockPlacement& placement, UINT templateId, uint32_t dockFlags,
                                  uint32_t allowedSites, const String& title, BOOL show) {
  m_placement[0] = placement;
  MDIFrame* frame = MDIFrame::GetMain();
  if (frame && !frame->HasDockWin(this)) frame->AddDockWin(this);
  m_dockTemplateId = templateId ? templateId : kEmptyDockTemplate;
  m_allowedSites = allowedSites;
  if (!GetHandle()) {
    if (const Status status = CreateModeless(m_dockTemplateId, FrameHandle(), 0)) return status;
  }
  m_title = title;
  SetWindowTextA(GetHandle(), title.c_str());
  // ShowInSite returns early when the state already matches, so the flag is cleared to make a
  // wanted show take effect. The caller's value arrives in its own parameter and survives this.
  m_shown = 0;
  // A holder's size is its float rectangle as it stands before its site
  // lays it out.
  RECT holderRect{};
  if (DockKind() == kDockKindPageHolder) GetFloatRect(&holderRect, dockFlags);
  // A page enters its holder's page site when it is shown.
  if (frame && !(dockFlags & kSitePage)) frame->DockToSide(dockFlags, this, 0, 0, TRUE);
  if (m_site) {
    RECT rect = holderRect;
    if (DockKind() != kDockKindPageHolder) {
      m_site->FrameRectFor(this, &rect);
    }
    RECT& winRect = m_placement[0]->winRect;
    // Keeps the recorded top left corner and takes over only the size the site reports, or the
    // holder's size measured before docking.
    winRect.right = winRect.left + (rect.right - rect.left);
    winRect.bottom = winRect.top + (rect.bottom - rect.top);
  }
  return ShowInSite(show);
}

// Does nothing when the state already matches. Showing a page that has no site first finds or
// creates its holder; any other window without a site fails.
Status PDockWin::ShowInSite(BOOL show) {
  const uint32_t wanted = show ? 1 : 0;
  if (wanted == m_shown) return 0;
  const DockPlacement* record = GetPlacement(0);
  if (!m_site && wanted && record && record->isPage) {
    PageHld* holder = PageHld::FindOrCreateHolder(this);
    if (!holder) return kStatusFailed;
    AttachToSite(&holder->PageSite(), nullptr, nullptr, TRUE);
  }
  if (!m_site) return kStatusFailed;
  // Set before the call, so code that reads the flag during Show already sees the new state.
  m_shown = wanted;
  return m_site->Show(this, show);
}

// The site must not be null. A different old site is detached first, and if that fails, the window
// keeps its site and styles. With noAttach the window takes the site's styles and pointer, but the
// site's Attach is not called.
Status PDockWin::AttachToSite(DockSite* site, const POINT* point, const DockAnchor* anchor, BOOL noAttach) {
  if (m_site && m_site != site) {
    if (const Status status = m_site->Detach(this, point, anchor)) return status;
  }
  m_site = site;
  DWORD style = 0;
  DWORD exStyle = 0;
  site->GetHostedStyles(this, &style, &exStyle);
  // Visibility and the disabled state belong to the window, not the site, so they survive the
  // change of style.
  const DWORD kept = static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED);
  SetWindowLongPtrA(GetHandle(), GWL_STYLE, static_cast<LONG_PTR>(style | kept));
  SetWindowLongPtrA(GetHandle(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
  if (!noAttach) site->Attach(this);
  // Windows caches frame data, so new styles take full effect only after SWP_FRAMECHANGED.
  SetWindowPos(GetHandle(), HWND(), 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (const HWND frame = FrameHandle()) SetForegroundWindow(frame);
  Activate();
  return 0;
}

// Moves the window to a site, or within its own. The anchor is the grabbed point as a fraction of
// the window's size. Within the same site the window is just placed again, without hiding,
// attaching or AfterMove.
Status PDockWin::MoveToSite(DockSite* site, int x, int y, DockAnchor anchor, BOOL noPlace, uint32_t keyFlags) {
  // A locked window stays in the site it has, but may still be given its first one.
  if (!site || ((m_flags & kDockLocked) && m_site)) return 0;
  BeforeMove(x, y, anchor, keyFlags);
  const auto place = [&]() -> Status {
    RECT frame{};
    site->FrameRectFor(this, &frame);
    // For a frame of 200 by 100, anchor 0.25, 0.5 and point 500,300 the top left corner becomes
    // 450,250, which keeps the grabbed spot under the pointer.
    const int left = x - static_cast<int>((frame.right - frame.left) * anchor.x);
    const int top = y - static_cast<int>((frame.bottom - frame.top) * anchor.y);
    return site->PlaceAt(this, left, top, x, y);
  };
  if (site == m_site) return noPlace ? 0 : place();
  // Hiding the window can take the focus away, and attaching activates it, so the focus is noted
  // here and given back at the end.
  const HWND focus = GetFocus();
  SetWindowPos(GetHandle(), HWND(), 0, 0, 0, 0, kHideInPlace);
  const POINT point{x, y};
  if (const Status status = AttachToSite(site, &point, &anchor, FALSE)) return status;
  if (const HWND frame = FrameHandle()) ResizeToClient(frame);
  Status status = 0;
  if (!noPlace) {
    status = place();
    if (!status) AfterMove();
  }
  if (focus && IsWindow(focus)) SetFocus(focus);
  return status;
}

void PDockWin::MoveToSite(IDockSite* site, POINT screenPoint, double grabX, double grabY, uint32_t noPlace,
                          uint32_t keyFlags) {
  // A site that is not a DockSite becomes null here, and the other overload then does nothing. The
  // status is dropped.
  MoveToSite(dynamic_cast<DockSite*>(site), screenPoint.x, screenPoint.y, DockAnchor{grabX, grabY},
             noPlace ? TRUE : FALSE, keyFlags);
}

// Null for an index other than 0 or 1 and for an empty record. The pointer leads into the member
// itself, so it must not be used after ReleasePlacement.
DockPlacement* PDockWin::GetPlacement(int32_t index) {
  return index >= 0 && index < 2 && m_placement[index] ? &*m_placement[index] : nullptr;
}

void PDockWin::SetPlacement(int32_t index, const DockPlacement& placement) {
  if (index >= 0 && index < 2) m_placement[index] = placement;
}

Status PDockWin::MakePlacement(int32_t index, int x, int y, uint32_t siteKind, const DockPlacement* dockWith) {
  if (siteKind == kSitePage) {
    DockPlacement page = DockPlacement::Make(PlacementKind::Page);
    page.dockFlags = kSitePage;
    page.allowedSites = m_allowedSites;
    // A page joins the holder of the given record; without one it asks for a new holder. No site
    // is consulted.
    page.pageHolderId = dockWith ? dockWith->pageHolderId : kNewHolderId;
    page.floatRect = m_floatRect;
    SetPlacement(index, page);
    return 0;
  }
  DockSite* site = SiteOfKind(siteKind);
  if (!site) return kStatusFailed;
  // Create dereferences record 0 right after a success, so FillPlacement has to leave a record at
  // this index.
  site->FillPlacement(this, site->MakePlacement(this, x, y), index, x, y);
  return 0;
}

// Covers direct children, not their own children. A change of the window's state also sends
// WM_ENABLE, which DialogProc passes on to the main frame.
void PDockWin::EnableWithChildren(BOOL enable) {
  EnableWindow(GetHandle(), enable);
  for (HWND child = ::GetWindow(GetHandle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    EnableWindow(child, enable);
  }
}

void PDockWin::RememberRect() { GetWindowRect(GetHandle(), &m_dragStartRect); }

void PDockWin::OnButtonPressedChanged(BOOL pressed) {
  const uint32_t now = pressed ? 1 : 0;
  if (now == m_buttonPressed) return;
  m_buttonPressed = now;
  if (m_site) m_site->RedrawCaption(this);
}

// The site must exist, which OnNcButtonDown checks, and the button is the one from the last hit
// test. The button is drawn pressed at once; a nonzero status from the tracker takes that back.
void PDockWin::StartButtonTracking() {
  m_buttonTracking = 1;
  m_buttonPressed = 1;
  RECT button{};
  m_site->GetButtonRect(this, &button, m_buttonHit);
  if (m_buttonTracker.Start(button)) {
    m_buttonTracking = 0;
    m_buttonPressed = 0;
  }
  m_site->RedrawCaption(this);
}

// Releasing outside the button cancels the action. The pressed state is cleared and the caption
// redrawn first, because closing hides the window.
void PDockWin::EndButtonTracking(BOOL inside) {
  const int32_t button = m_buttonHit;
  m_buttonTracking = 0;
  m_buttonPressed = 0;
  if (m_site) m_site->RedrawCaption(this);
  if (!inside) return;
  if (button == kButtonClose) {
    SendMessageA(GetHandle(), WM_CLOSE, 0, 0);
  } else if (button == kButtonPageMenu) {
    TogglePageMenuMode();
  }
}

// Limits apply to the client size, so the frame's extra width and height are taken off before
// ConstrainSize and added back afterwards. The edge being dragged decides which sides stay fixed.
void PDockWin::OnSizing(WPARAM edge, RECT* proposed) {
  RECT window{};
  RECT client{};
  GetWindowRect(GetHandle(), &window);
  ::GetClientRect(GetHandle(), &client);
  const int extraWidth = (window.right - window.left) - client.right;
  const int extraHeight = (window.bottom - window.top) - client.bottom;
  SIZE size{(proposed->right - proposed->left) - extraWidth, (proposed->bottom - proposed->top) - extraHeight};
  ConstrainSize(static_cast<int32_t>(edge), &size);
  const int width = size.cx + extraWidth;
  const int height = size.cy + extraHeight;
  switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_BOTTOMLEFT:
      // The right side stays put. With a right edge at 300, a client width limited to 180 and 10
      // pixels of frame, the left edge goes to 110.
      proposed->left = proposed->right - width;
      proposed->bottom = proposed->top + height;
      break;
    case WMSZ_TOP:
    case WMSZ_TOPLEFT:
      proposed->top = proposed->bottom - height;
      proposed->left = proposed->right - width;
      break;
    case WMSZ_TOPRIGHT:
      proposed->top = proposed->bottom - height;
      proposed->right = proposed->left + width;
      break;
    default:
      proposed->right = proposed->left + width;
      proposed->bottom = proposed->top + height;
      break;
  }
}

void PDockWin::OnNcCalcSize(WPARAM calcRects, LPARAM lParam) {
  // Without calcRects, lParam points to a plain RECT, so the cast below would be wrong.
  if (!calcRects || !m_site || (m_flags & kDockNoDecoration)) return;
  RECT borders{};
  m_site->GetBorders(this, &borders);
  RECT& client = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
  // Positive borders widen the proposed rectangle and negative ones shrink it. The handler returns
  // 0, so the default calculation then works on the changed rectangle.
  client.left -= borders.left;
  client.top -= borders.top;
  client.right += borders.right;
  client.bottom += borders.bottom;
}

// Resets the button and the pending caption press on each hit test, then asks the site. A point
// the site claims gets its hit code; otherwise a point on the caption is kept for OnSetCursor,
// which picks up the press.
BOOL PDockWin::OnNcHitTest(HWND window, LPARAM lParam) {
  m_captionPending = 0;
  if (!m_site) return FALSE;
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  m_buttonHit = kButtonNone;
  LRESULT hit = 0;
  if (m_site->NcHitTest(this, x, y, &hit, &m_buttonHit)) return static_cast<BOOL>(SetResult(window, hit));
  if (m_site->IsOnCaption(this, x, y)) {
    m_captionPoint = POINT{x, y};
    m_captionPending = 1;
  }
  return FALSE;
}

BOOL PDockWin::OnNcButtonDown(WPARAM hit, LPARAM lParam) {
  MDIFrame* frame = MDIFrame::GetMain();
  // The press on the caption may have started the drag already.
  if (m_buttonTracking || (frame && frame->GetDragState())) return FALSE;
  if (m_site && m_buttonHit != kButtonNone) {
    StartButtonTracking();
    return TRUE;
  }
  if (hit == HTCAPTION || hit == HTBORDER) {
    // Hit messages carry screen coordinates, but BeginDrag takes client coordinates.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(GetHandle(), &point);
    BeginDrag(point, static_cast<uint32_t>(hit), TRUE);
  }
  return FALSE;
}

// Acts on the mouse message packed into WM_SETCURSOR, using the caption point left by the hit
// test. A left press on the caption starts a drag, and one elsewhere activates the window. The
// signed cast keeps negative hit codes such as HTERROR intact.
LRESULT PDockWin::OnSetCursor(LPARAM lParam) {
  const LRESULT hit = static_cast<SHORT>(LOWORD(lParam));
  const UINT mouse = HIWORD(lParam);
  if (mouse == WM_MOUSEMOVE && hit != HTCAPTION && hit != HTBORDER) m_captionPending = 0;
  if (mouse == WM_LBUTTONDOWN) {
    if (!m_captionPending) {
      Activate();
      return 0;
    }
    const DWORD now = timeGetTime();
    const DWORD doubleClick = GetDoubleClickTime();
    // Unsigned: a last click pushed into the future never pairs. A press
    // after a drag lands on the moved caption, away from the first, so two
    // quick drags are not a double click.
    const bool isDouble = now - m_lastCaptionClick < doubleClick &&
                          std::abs(m_captionPoint.x - m_lastCaptionPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(m_captionPoint.y - m_lastCaptionPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    m_lastCaptionClick = now;
    m_lastCaptionPoint = m_captionPoint;
    // Two close presses toggle the page menu of a page holder; the drag below starts in either
    // case.
    if (isDouble && DockKind() == kDockKindPageHolder) {
      TogglePageMenuMode();
      // A third click does not count again.
      m_lastCaptionClick = now + doubleClick;
    }
    POINT point = m_captionPoint;
    ScreenToClient(GetHandle(), &point);
    BeginDrag(point, 0, TRUE);
  } else if (mouse == WM_RBUTTONDOWN && m_captionPending) {
    DockStationPage::EndPageMenuMode();
  } else if (mouse == WM_RBUTTONUP && m_captionPending) {
    // The casts to WORD preserve negative coordinates on monitors left of or above the primary
    // one: -5 is packed as 0xFFFB, and GET_X_LPARAM turns it back into -5.
    SendMessageA(GetHandle(), WM_CONTEXTMENU, static_cast<WPARAM>(GetHandle().value),
                 MAKELPARAM(static_cast<WORD>(m_captionPoint.x), static_cast<WORD>(m_captionPoint.y)));
  }
  return 0;
}

void PDockWin::OnActivate(WPARAM wParam) {
  const HWND frame = FrameHandle();
  if (LOWORD(wParam) != WA_INACTIVE) {
    if (frame) {
      // Keeps the frame's caption drawn as active although the activation has gone to this window.
      SendMessageA(frame, WM_NCACTIVATE, 1, 0);
      SendMessageA(frame, MsgFrameActivate, 1, static_cast<LPARAM>(frame.value));
    }
    Activate();
  } else if (Application* application = Application::Get()) {
    application->currentModeless = HWND();
  }
}

void PDockWin::OnContextMenu(LPARAM lParam) {
  DockStationPage::EndPageMenuMode();
  // No menu opens while a window of this thread holds the mouse capture, as during a drag.
  if (GetCapture()) return;
  if (MDIFrame* frame = MDIFrame::GetMain()) {
    frame->TrackClientMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  }
}

// Returning 0 leaves the message to the default dialog handling and nonzero ends it here. Messages
// whose result matters go through SetResult.
INT_PTR PDockWin::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCACTIVATE:
      m_ncActive = wParam ? 1 : 0;
      if (m_site) m_site->RedrawCaption(this);
      return 0;
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_ENABLE:
      // The main frame is enabled and disabled along with this window.
      if (const HWND frame = FrameHandle()) EnableWindow(frame, static_cast<BOOL>(wParam));
      return 0;
    case WM_SETTEXT:
      // The text is stored first so that the redrawn caption can show it. The nonzero return then
      // keeps the dialog from handling the message again.
      DefWindowProcA(window, message, wParam, lParam);
      if (m_site) m_site->RedrawCaption(this);
      return SetResult(window, TRUE);
    case WM_CLOSE:
      // Closing hides the window but does not destroy it, so it can be shown again.
      ShowInSite(FALSE);
      return 1;
    case WM_SETCURSOR:
      OnSetCursor(lParam);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      MDIFrame* frame = MDIFrame::GetMain();
      if (frame && frame->IsKeepingHidden() && m_site && m_site->GetKind() == kSiteFloating) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        // While the frame keeps its floating windows hidden, any change of position, including a
        // show, is turned into a hide.
        position->flags = (position->flags & ~SWP_SHOWWINDOW) | SWP_HIDEWINDOW;
        return 1;
      }
      return 0;
    }
    case WM_CONTEXTMENU:
      OnContextMenu(lParam);
      return 1;
    case WM_NCCALCSIZE:
      OnNcCalcSize(wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return OnNcHitTest(window, lParam);
    case WM_NCPAINT:
      if (!m_site) return 0;
      {
        const HDC dc = GetWindowDC(window);
        const BOOL painted = m_site->NcPaint(this, dc, HRGN(static_cast<uint32_t>(wParam)));
        ReleaseDC(window, dc);
        // When the site reports that it painted, the default frame painting is skipped.
        return painted;
      }
    case WM_NCLBUTTONDOWN:
    // A fast second press arrives as a double click; treating it as a press keeps caption buttons
    // responsive.
    case WM_NCLBUTTONDBLCLK:
      return OnNcButtonDown(wParam, lParam);
    case WM_INITDIALOG:
      m_lastCaptionClick = timeGetTime();
      m_focusChild = GetNextDlgTabItem(window, HWND(), FALSE);
      // A window created again for the same object keeps its id and table entry; the new handle
      // just gets the property.
      if (!m_liveId) {
        m_liveId = NextLiveId();
        LiveDockWins()[m_liveId] = this;
      }
      SetPropA(window, kDockWinProp, HANDLE(m_liveId));
      OnInitDialog();
      return 1;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
        case IDYES:
        case IDNO:
          // The dialog manager sends IDOK for Enter and IDCANCEL for Escape. They return the focus
          // to the frame and leave the window open.
          if (const HWND frame = FrameHandle()) SetFocus(frame);
          return 1;
        default:
          return 0;
      }
    case WM_LBUTTONDOWN:
      // A press on the dialog's own surface drags the window too; its coordinates are already
      // relative to the client area.
      BeginDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, static_cast<uint32_t>(wParam), TRUE);
      return 1;
    case WM_PARENTNOTIFY:
      if (const UINT event = LOWORD(wParam); event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN ||
                                              event == WM_MBUTTONDOWN) {
        // Presses on child controls do not reach this procedure as mouse messages, so the parent
        // notification is used to activate the window.
        Activate();
      }
      return 0;
    case WM_NCRBUTTONDOWN:
    case WM_ENTERSIZEMOVE:
      DockStationPage::EndPageMenuMode();
      return Dialog::DialogProc(window, message, wParam, lParam);
    case WM_SIZING:
      if (!m_site) return 0;
      OnSizing(wParam, reinterpret_cast<RECT*>(lParam));
      return SetResult(window, TRUE);
    default:
      return Dialog::DialogProc(window, message, wParam, lParam);
  }
}
