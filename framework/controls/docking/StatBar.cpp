/*
 * Runs a status bar control inside a dialog, either embedded in a parent or as a dock window, and
 * turns a table of pane rules into parts, icons and tooltips. Create copies the table,
 * WM_INITDIALOG builds the child windows and applies the panes through SetPanes, and WM_SIZE leads
 * to Layout. The stored panes, cached texts and loaded icons are all indexed by pane. Setting
 * panes, texts or icons does nothing before the status window exists or after OnDestroy clears it.
 */
#include "framework/controls/docking/StatBar.h"

#include "framework/controls/docking/DockPlacementStore.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/core/base/CommonStrings.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace {

constexpr uint32_t kOldStyleFlags = 0x5F;
constexpr uint32_t kNewStyleFlags = 0x14;
constexpr uint32_t kStatBarSites = kSiteTop | kSiteBottom;
constexpr DWORD kChildStyles = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kContainerFlags = StaticImageCtl::kNoErase | StaticImageCtl::kPaintNothing;
constexpr int kContainerSize = 4000;
constexpr int kTextPadding = 8;
constexpr int kSimplePart = SB_SIMPLEID;
constexpr uint32_t kPaneHelpBase = 0x30000;
constexpr int kDockedWidth = 100;

int Width(const RECT& rect) { return rect.right - rect.left; }

}  // namespace

StatBar::~StatBar() {
  FreeIcons();
  RemoveTooltips();
}

// The caller's table must stay valid until WM_INITDIALOG, which writes the measured widths back
// into it. A count of 1 or less, or no table, gives a single stretching pane instead.
Status StatBar::Create(int32_t count, StatBarPane* table, HWND parent, UINT controlId) {
  ReleasePlacement();
  if (count > 1 && table) m_panes.assign(table, table + count);
  m_createTable = count > 1 ? table : nullptr;
  if (m_embedded) return CreateModeless(kEmbeddedStatBarTemplate, parent, controlId);
  const DockingFactory* factory = DockingFactory::Get();
  m_oldStyle = factory ? factory->Settings().statBarOldStyle : 1;
  m_flags = m_oldStyle ? kOldStyleFlags : kNewStyleFlags;
  DockCreateRequest request;
  request.flags = 1;
  request.dockFlags = kSiteBottom;
  request.allowedSites = kStatBarSites;
  request.title.LoadString(kStatusBarTitle);
  return PDockWin::Create(request);
}

BOOL StatBar::CreateParts() {
  const DWORD containerStyle = kChildStyles | (m_embedded ? 0 : kContainerFlags);
  if (m_container.Create("", containerStyle, 0, 0, 0, kContainerSize, kContainerSize, GetHandle(), kStatusWindowId)) {
    return FALSE;
  }
  m_status = CreateStatusWindowA(static_cast<LONG>(m_statusStyles | kChildStyles), "", m_container.GetHandle(),
                                 kStatusWindowId);
  if (!m_status) return FALSE;
  // The font goes in before the panes do, because MeasureWidth computes widths with whatever font
  // the status window reports.
  SendMessageA(m_status, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), 0);
  m_tooltips.Create(0, GetHandle());
  return TRUE;
}

void StatBar::ReleasePlacement() {
  FreeIcons();
  m_panes.clear();
  m_texts.clear();
  PDockWin::ReleasePlacement();
}

// Takes each icon off the control before destroying it, so the control isn't left with a dead
// handle. Once OnDestroy has cleared m_status, only the handles are destroyed.
void StatBar::FreeIcons() {
  for (size_t i = 0; i < m_icons.size(); ++i) {
    if (!m_icons[i].icon) continue;
    if (m_status) SendMessageA(m_status, SB_SETICON, i, 0);
    DestroyIcon(m_icons[i].icon);
  }
  m_icons.clear();
}

void StatBar::RemoveTooltips() {
  const HWND tips = m_tooltips.GetHandle();
  if (!tips) return;
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof(tool);
  // Deleting a tool moves the next one to index 0, so asking for index 0 until the call fails
  // empties the list.
  while (SendMessageA(tips, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) {
    SendMessageA(tips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Returns -1 for a stretching pane, otherwise pixels. With a "0" that is 6 pixels wide, a digits
// pane of value 5 and extra width 4 takes 6 * 5 + 4 + 8 = 42. A fixed pane gets no padding.
int32_t StatBar::MeasureWidth(const StatBarPane& pane) const {
  const auto textWidth = [this](const char* text) {
    const HDC dc = GetDC(m_status);
    const HGDIOBJ previous =
        SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(m_status, WM_GETFONT, 0, 0))));
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &size);
    SelectObject(dc, previous);
    ReleaseDC(m_status, dc);
    return size.cx;
  };
  switch (pane.kind) {
    case kPaneStretch:
      return -1;
    case kPaneDigits:
      return textWidth("0") * pane.value + pane.extraWidth + kTextPadding;
    case kPaneOwnText:
      return textWidth(pane.text) + pane.extraWidth + kTextPadding;
    case kPaneSample: {
      String sample;
      sample.LoadString(static_cast<UINT>(pane.value));
      return textWidth(sample.c_str()) + pane.extraWidth + kTextPadding;
    }
    default:
      return pane.value + pane.extraWidth;
  }
}

// SB_SETPARTS wants right edges, so widths are summed, while a stretching pane sets the edge
// straight from its value and later panes count on from there. Fixed 100, stretch to 400 and fixed
// 50 give the edges 100, 400 and 450. An edge of -1 means the control's right end.
void StatBar::ApplyWidths(StatBarPane* table) {
  std::vector<int> edges;
  int edge = 0;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const int32_t width = MeasureWidth(m_panes[i]);
    m_panes[i].width = width;
    if (table) table[i].width = width;
    edge = m_panes[i].kind == kPaneStretch ? m_panes[i].value : edge + width;
    edges.push_back(edge);
  }
  SendMessageA(m_status, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatBar::ApplyIcons() {
  // This leaves the slots empty, so SetPaneIcon loads each icon anew even when its id is
  // unchanged.
  FreeIcons();
  m_icons.resize(m_panes.size());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].iconId) SetPaneIcon(static_cast<int32_t>(i), m_panes[i].iconId);
  }
}

// Each tool keeps the part's rectangle as it is at this moment, which is why SetPanes applies the
// widths first. Panes without a tooltip id get no tool.
void StatBar::ApplyTooltips() {
  RemoveTooltips();
  const HWND tips = m_tooltips.GetHandle();
  if (!tips) return;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (!m_panes[i].tooltipId) continue;
    String text;
    text.LoadString(m_panes[i].tooltipId);
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_status;
    tool.uId = m_panes[i].id;
    SendMessageA(m_status, SB_GETRECT, i, reinterpret_cast<LPARAM>(&tool.rect));
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Only kPaneEverything reads the pane descriptions from the table. A partial update works on the
// stored panes and uses the table just to write widths back, so a differing count is refused.
void StatBar::SetPanes(int32_t count, StatBarPane* table, int32_t what) {
  if (!m_status) return;
  if (what == kPaneEverything) {
    m_panes.assign(table, table + count);
    m_texts.assign(m_panes.size(), String());
  } else if (static_cast<size_t>(count) != m_panes.size()) {
    return;
  }
  if (what & kPaneWidths) ApplyWidths(table);
  if (what & kPaneIcons) ApplyIcons();
  if (what & kPaneTooltips) ApplyTooltips();
}

int32_t StatBar::PaneIndex(int32_t pane) const { return m_panes.size() <= 1 ? kSimplePart : pane; }

void StatBar::SetPaneText(int32_t pane, const char* text, BOOL borders) {
  if (!m_status || pane < 0) return;
  // With one pane or none, every pane number shares slot 0, just as PaneIndex then sends them all
  // to SB_SIMPLEID.
  const size_t slot = m_panes.size() <= 1 ? 0 : static_cast<size_t>(pane);
  if (slot >= m_texts.size()) m_texts.resize(slot + 1);
  if (m_texts[slot] == text) return;
  m_texts[slot] = text;
  // The low byte carries the part and the bits above it the drawing style: pane 2 without borders
  // is 2 | 0x100 = 0x102.
  const WPARAM part = static_cast<WPARAM>(PaneIndex(pane)) | (borders ? 0 : SBT_NOBORDERS);
  SendMessageA(m_status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
}

void StatBar::SetPaneIcon(int32_t pane, uint32_t iconId) {
  if (!m_status || pane < 0) return;
  if (static_cast<size_t>(pane) >= m_icons.size()) m_icons.resize(static_cast<size_t>(pane) + 1);
  PaneIcon& slot = m_icons[static_cast<size_t>(pane)];
  // After a failed load the slot holds the id but no icon, so asking for the same id tries the
  // load again.
  if (slot.icon && slot.id == iconId) return;
  const HICON icon = HICON(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(WORD(iconId)), IMAGE_ICON, 0, 0, 0).value);
  if (slot.icon) DestroyIcon(slot.icon);
  slot = PaneIcon{iconId, icon};
  SendMessageA(m_status, SB_SETICON, static_cast<WPARAM>(PaneIndex(pane)), static_cast<LPARAM>(icon.value));
}

void StatBar::ClearPaneIcon(int32_t pane) {
  if (pane < 0 || static_cast<size_t>(pane) >= m_icons.size() || !m_icons[static_cast<size_t>(pane)].icon) return;
  SendMessageA(m_status, SB_SETICON, static_cast<WPARAM>(PaneIndex(pane)), 0);
  DestroyIcon(m_icons[static_cast<size_t>(pane)].icon);
  m_icons[static_cast<size_t>(pane)] = PaneIcon{};
}

int32_t StatBar::PartHeight() const {
  RECT part{};
  if (m_status) SendMessageA(m_status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  return part.bottom - part.top;
}

SIZE StatBar::GetIdealSize() const {
  const int count = m_status ? static_cast<int>(SendMessageA(m_status, SB_GETPARTS, 0, 0)) : 0;
  if (count <= 0) return SIZE{0, 0};
  RECT last{};
  SendMessageA(m_status, SB_GETRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
  int borders[3] = {};
  SendMessageA(m_status, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  return SIZE{last.right, PartHeight() + borders[1]};
}

int32_t StatBar::HitTestPane(POINT point) const {
  const int count = m_status ? static_cast<int>(SendMessageA(m_status, SB_GETPARTS, 0, 0)) : 0;
  for (int i = 0; i < count; ++i) {
    RECT part{};
    SendMessageA(m_status, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
    if (PtInRect(&part, point)) return i;
  }
  return -1;
}

// A dock bar ignores the height passed in and derives its own from the parts. With a width of 800
// and margins of 20 and 30, the container starts at x 20 and is 750 wide, and the status window
// fills it.
void StatBar::Layout(int width, int height) {
  if (!m_status) return;
  if (!m_embedded) height = PartHeight() + OldStyleExtra();
  SetWindowPos(m_container.GetHandle(), HWND(), m_leftMargin, 0, width - m_leftMargin - m_rightMargin, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowPos(m_status, HWND(), 0, 0, width - m_leftMargin - m_rightMargin, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (!m_embedded) SetFloatRect(RECT{0, 0, width, height});
}

// When docked, a part height of 18 gives 18 + 1 + 2 = 21 in the old style and 18 in the new one;
// the width is a fixed 100.
Status StatBar::GetFloatRect(RECT* rect, uint32_t siteKind) {
  if (m_embedded) return kStatusFailed;
  if (siteKind == kSiteFloating) return PDockWin::GetFloatRect(rect, siteKind);
  *rect = RECT{0, 0, kDockedWidth, PartHeight() + OldStyleExtra() + (m_oldStyle ? 2 : 0)};
  return 0;
}

// Sets the height alone and leaves the width as passed in. In the old style, a 13 pixel font and a
// border of 2 between parts give 1 + 13 + 2 * 2 + 1 = 19.
BOOL StatBar::ConstrainSize(int32_t, SIZE* size) {
  if (m_embedded || !m_status) return kStatusFailed;
  const HDC dc = GetDC(m_status);
  const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(m_status, WM_GETFONT, 0, 0))));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(m_status, dc);
  int borders[3] = {};
  SendMessageA(m_status, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  size->cy = OldStyleExtra() + metrics.tmHeight + 2 * borders[2] + 1;
  return 0;
}

// A move that keeps the size brings no WM_SIZE, so one is sent with the present client size to run
// Layout again.
Status StatBar::AfterMove() {
  if (m_embedded) return kStatusFailed;
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  SendMessageA(GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  return 0;
}

Status StatBar::GetClientRect(RECT* rect) {
  if (m_embedded) return kStatusFailed;
  RECT frame{};
  if (MDIFrame* main = MDIFrame::GetMain()) ::GetClientRect(main->GetHandle(), &frame);
  *rect = RECT{0, 0, Width(frame), PartHeight() + OldStyleExtra()};
  return 0;
}

// In the old style a floating or paged record is swapped for a bottom station of the same size,
// and the caller's kind is changed to match. A top record stays, and the new style takes any
// record as loaded.
Status StatBar::LoadPlacement(const char* title, uint32_t* kind) {
  if (m_embedded) return kStatusFailed;
  const Status status = PDockWin::LoadPlacement(title, kind);
  DockPlacement* record = GetPlacement(0);
  if (status || !m_oldStyle || !record || record->dockFlags == kSiteBottom) return status;
  if (record->dockFlags == kSiteFloating || record->isPage) {
    // The old style keeps the bar along the bottom.
    DockPlacement bottom = DockPlacement::Make(PlacementKind::Station);
    bottom.dockFlags = kSiteBottom;
    bottom.allowedSites = record->allowedSites;
    bottom.floatRect = record->floatRect;
    bottom.winRect = RECT{0, 0, Width(record->winRect), record->winRect.bottom - record->winRect.top};
    SetPlacement(0, bottom);
    *kind = kSiteBottom;
  }
  return status;
}

void StatBar::OnDestroy() {
  // The tools must go while the tooltip window still exists.
  RemoveTooltips();
  if (m_tooltips.GetHandle()) m_tooltips.Destroy();
  m_status = HWND();
  if (!m_embedded) PDockWin::OnDestroy();
}

// The mouse position arrives in screen coordinates, but HitTestPane wants the status window's. A
// pane with id 5 asks for help id 0x30005. The answer goes into DWLP_MSGRESULT because the return
// value only says that the message was handled.
LRESULT StatBar::OnHelp(HWND window, UINT message, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  LRESULT answer = 0;
  POINT point = info ? info->MousePos : POINT{};
  if (m_status) ScreenToClient(m_status, &point);
  const int32_t pane = info ? HitTestPane(point) : -1;
  if (pane >= 0 && static_cast<size_t>(pane) < m_panes.size()) {
    if (DialogHelp* help = Dialog::GetHelp()) {
      answer = help->OnDialogHelp(info, message == MsgContextHelp, window, GetTemplateId(),
                                  m_panes[static_cast<size_t>(pane)].id + kPaneHelpBase);
    }
  }
  SetWindowLongPtrA(window, DWLP_MSGRESULT, answer);
  return 1;
}

INT_PTR StatBar::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      return 1;
    case WM_INITDIALOG: {
      if (!CreateParts()) {
        DestroyWindow(window);
        return 0;
      }
      if (m_createTable) {
        SetPanes(static_cast<int32_t>(m_panes.size()), m_createTable, kPaneEverything);
        // The pointer is dropped once the widths are written back, because the table belongs to
        // the caller and may be gone later.
        m_createTable = nullptr;
      } else {
        StatBarPane single;
        single.kind = kPaneStretch;
        single.value = -1;
        SetPanes(1, &single, kPaneEverything);
      }
      if (!m_embedded) SetPaneText(0, CommonStrings::Module().Get(0).c_str(), FALSE);
      return m_embedded ? 1 : PDockWin::DialogProc(window, message, wParam, lParam);
    }
    case WM_HELP:
    case MsgContextHelp:
      return OnHelp(window, message, lParam);
    default:
      return m_embedded ? Dialog::DialogProc(window, message, wParam, lParam)
                        : PDockWin::DialogProc(window, message, wParam, lParam);
  }
}
