/*
 * Builds the bar's child controls, keeps its three wells in step with the current colours and lays
 * everything out as one row or one column. Colour changes arrive through OnCurrentColorChanged and
 * go into the wells; the user's edits go the other way, from a well's notification in DialogProc
 * to the shared colours. The outline and fill wells each share their place with a filter icon, and
 * m_filterState, written by UpdateIcon and read by Layout, decides which of the two shows.
 */
#include "panels/dock/CurColorsBar.h"

#include <algorithm>
#include <initializer_list>

#include "framework/controls/fields/Placeholder.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/DocData.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "platform/resources.h"
#include "pluginhost/ui/colors/ChooseColorDlg.h"

namespace {
constexpr DWORD kWellStyle = 0x50810001;
constexpr DWORD kIconStyle = 0x50000104;
constexpr DWORD kMenuButtonStyle = 0x50030007;
constexpr UINT kOutlineMenu = 226;
constexpr UINT kFillMenu = 227;
constexpr UINT kNoneBitmap = 157;
constexpr UINT kNoOutline = 17343;
constexpr UINT kSolidOutline = 17344;
constexpr UINT kNoFill = 17345;
constexpr UINT kSolidFill = 17346;
constexpr uint32_t kBarSites = 15;
// MenuState's result for a command outside its four; as the smallest int32_t it cannot be mistaken
// for the states 1 and 3.
constexpr int32_t kNoAnswer = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kNoFilter = 0;
constexpr uint32_t kSolidFilter = 1;

// Adds one move to the batch and skips a control that does not exist. DeferWindowPos may return a
// different handle, so the caller's batch is replaced at each call.
void Place(HDWP& batch, HWND window, const RECT& rect) {
  if (!window) return;
  batch = DeferWindowPos(batch, window, HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

Status CurColorsBar::Create(BOOL show, int x, int y, uint32_t site) {
  DockCreateRequest request;
  request.flags = show ? 1 : 0;
  request.x = x;
  request.y = y;
  request.templateId = kTemplate;
  request.dockFlags = site;
  request.allowedSites = kBarSites;
  request.title.LoadString(kTitle);
  return PDockWin::Create(request);
}

BOOL CurColorsBar::OnInitDialog() {
  const HWND dialog = GetHandle();
  m_outline.CreateInPlace(dialog, kOutlineWell, kWellStyle, WS_EX_CLIENTEDGE);
  m_fill.CreateInPlace(dialog, kFillWell, kWellStyle, WS_EX_CLIENTEDGE);
  m_background.CreateInPlace(dialog, kBackgroundWell, kWellStyle, WS_EX_CLIENTEDGE);
  for (StaticImageCtl* icon : {&m_outlineIcon, &m_fillIcon}) {
    const UINT id = icon == &m_outlineIcon ? kOutlineIcon : kFillIcon;
    CreateOverPlaceholder(dialog, id, *icon, [&](int x, int y, int width, int height) {
      return icon->Create("", kIconStyle, 0, x, y, width, height, dialog, id);
    });
  }
  m_outlineMenu.LoadMenu(kOutlineMenu);
  m_outlineMenu.CreateInPlace(dialog, kOutlineLabel, kMenuButtonStyle);
  m_fillMenu.LoadMenu(kFillMenu);
  m_fillMenu.CreateInPlace(dialog, kFillLabel, kMenuButtonStyle);
  CurrentColors& colors = m_host.Colors();
  m_outline.SetColor(colors.Outline(), FALSE);
  m_fill.SetColor(colors.Fill(), FALSE);
  // An icon update that gets its bitmap ends in Layout, so these calls also place the controls and
  // choose between well and icon.
  UpdateOutlineIcon();
  UpdateFillIcon();
  UpdateWells();
  return 0;
}

void CurColorsBar::OnCurrentColorChanged(const ColorValue& color, uint32_t which) {
  // Well maps every index above 1 to the background well, so larger values must stop here.
  if (which > CurrentColors::kBackground) return;
  Well(which).SetColor(color, FALSE);
  if (which != CurrentColors::kBackground) return;
  // The background is also stored in the document, so the new colour is written to the active
  // content under its lock. Without a document only the well changes.
  if (DocData* data = m_host.ActiveContent()) {
    data->Lock();
    data->SetBackground(color);
    data->Unlock();
  }
}

void CurColorsBar::MarkActive(uint32_t which) {
  for (uint32_t well = 0; well < 3; ++well) {
    Well(well).active = well == which ? 1 : 0;
    if (Well(well).GetHandle()) {
      // RDW_FRAME adds the non-client area, which a plain invalidation leaves out.
      RedrawWindow(Well(well).GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME);
    }
  }
}

void CurColorsBar::UpdateWells() {
  CurrentColors& colors = m_host.Colors();
  const uint32_t mode = colors.Mode();
  // A well that already has the mark is not marked again, which saves a redraw of all three. Modes
  // beyond kBackground leave the marks as they are.
  if (mode <= CurrentColors::kBackground && !Well(mode).active) MarkActive(mode);
  const HWND background = m_background.GetHandle();
  if (!background) return;
  if (DocData* data = m_host.ActiveContent()) {
    const ColorValue color = data->Background();
    // A well that is enabled and already shows the document's colour is left alone, so repeated
    // calls do not repaint it.
    if (ColorsDiffer(color, m_background.GetColor()) || !IsWindowEnabled(background)) {
      EnableWindow(background, TRUE);
      m_background.SetColor(color, FALSE);
      UpdateWindow(background);
    }
    return;
  }
  if (IsWindowEnabled(background)) EnableWindow(background, FALSE);
  // The background cannot be edited without a document, so if its well was the active one the mode
  // goes back to the outline.
  if (m_background.active) colors.SetMode(CurrentColors::kOutline);
  InvalidateRect(background, nullptr, TRUE);
  UpdateWindow(background);
}

void CurColorsBar::UpdateIcon(uint32_t which) {
  StaticImageCtl& icon = which == 0 ? m_outlineIcon : m_fillIcon;
  const uint32_t state = m_host.FilterState(which);
  HBITMAP bitmap{};
  // The picture for no filter comes from the program's resources; every other state, the solid
  // filter included, asks the host. If the host answers false, the method returns before
  // m_filterState changes, so the earlier choice of well or icon stays.
  if (state == kNoFilter) {
    bitmap = HBITMAP(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(kNoneBitmap), IMAGE_BITMAP, 0, 0,
                                LR_LOADMAP3DCOLORS));
  } else if (!m_host.FilterBitmap(which, &bitmap)) {
    return;
  }
  // Must be stored before Layout runs, because Layout reads it to show the well or the icon.
  m_filterState[which] = state;
  if (icon.GetHandle()) icon.SetImage(bitmap, TRUE, RGB(255, 0, 255));
  // The loaded bitmap and the host's bitmap both belong to this method, so one delete covers them.
  // The host may also answer true with a null bitmap.
  if (bitmap) DeleteObject(bitmap);
  Layout();
  for (StaticImageCtl* shown : {&m_outlineIcon, &m_fillIcon}) {
    if (shown->GetHandle()) InvalidateRect(shown->GetHandle(), nullptr, TRUE);
  }
}

// Lets the user replace the filter with a plain colour. Cancelling changes neither colour nor
// filter; on OK the colour is set first, so it is already in place when the solid filter is
// selected.
void CurColorsBar::OnIconClicked(uint32_t which) {
  CurrentColors& colors = m_host.Colors();
  ChooseColorDlg dialog(which == 0 ? colors.Outline() : colors.Fill());
  if (dialog.DoModal(0, GetHandle()) != IDOK) return;
  if (which == 0) {
    colors.SetOutline(dialog.GetColor(), true);
  } else {
    colors.SetFill(dialog.GetColor(), true);
  }
  m_host.SelectSolidFilter(which);
}

int32_t CurColorsBar::MenuState(UINT command) {
  // The outline commands have the lower ids, so one comparison finds the side: 17344 gives 0 and
  // 17345 gives 1.
  const uint32_t which = command <= kSolidOutline ? 0 : 1;
  const uint32_t state = m_host.FilterState(which);
  switch (command) {
    case kNoOutline:
    case kNoFill:
      // The command that matches the filter answers 3, the other 1. With a filter state of 2
      // neither matches, and both entries answer 1.
      return state == kNoFilter ? 3 : 1;
    case kSolidOutline:
    case kSolidFill:
      return state == kSolidFilter ? 3 : 1;
    default:
      return kNoAnswer;
  }
}

// Layout.

int CurColorsBar::TextHeight() {
  // Measures in the stock GUI font, whatever font the dialog itself has. The previous font is
  // selected again before the DC is released.
  const HDC dc = GetDC(GetHandle());
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(GetHandle(), dc);
  return metrics.tmHeight;
}

int CurColorsBar::TextWidth(UINT control) {
  // Text beyond 63 characters is cut off and not measured. A missing control leaves the buffer
  // empty and gives width 0.
  char text[64] = {};
  GetDlgItemTextA(GetHandle(), static_cast<int>(control), text, sizeof(text));
  const HDC dc = GetDC(GetHandle());
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(GetHandle(), dc);
  return size.cx;
}

bool CurColorsBar::InColumn() { return (GetSiteKind() & (kSiteLeft | kSiteRight)) != 0; }

SIZE CurColorsBar::RowSize() {
  const int th = TextHeight();
  // These sums mirror the row branch of Layout and must change with it. With label widths 40, 20
  // and 60 the result is 2 + 92 + 72 + 98 + 10 = 274; Layout ends the last well at 270, which
  // leaves 4 pixels at the right.
  return SIZE{2 + (TextWidth(kOutlineLabel) + 52) + (TextWidth(kFillLabel) + 52) + (TextWidth(kBackgroundLabel) + 38) +
                  10,
              std::max(kRowHeight, th)};
}

SIZE CurColorsBar::ColumnSize() {
  const int th = TextHeight();
  const int widest = std::max({TextWidth(kOutlineLabel), TextWidth(kFillLabel), TextWidth(kBackgroundLabel)});
  // Mirrors the column branch of Layout: with a text height of 13 this gives 126, while the rows
  // there take 42 + 42 + 36 = 120.
  return SIZE{widest + 4, 3 + (2 * th + 16) + (2 * th + 16) + (2 * th + 10) + 3};
}

void CurColorsBar::Layout() {
  const HWND dialog = GetHandle();
  if (!dialog) return;
  RECT client{};
  ::GetClientRect(dialog, &client);
  const int th = TextHeight();
  const UINT labels[3] = {kOutlineLabel, kFillLabel, kBackgroundLabel};
  const UINT separators[2] = {kOutlineSeparator, kFillSeparator};
  RECT labelRects[3]{};
  RECT wellRects[3]{};
  RECT separatorRects[2]{};
  if (InColumn()) {
    int y = client.top;
    for (int i = 0; i < 3; ++i) {
      labelRects[i] = RECT{2, y + 3, client.right - 2, y + 3 + th};
      wellRects[i] = RECT{2, labelRects[i].bottom + 3, client.right - 2, labelRects[i].bottom + 7 + th};
      y = wellRects[i].bottom;
      if (i < 2) {
        separatorRects[i] = RECT{1, wellRects[i].bottom + 4, client.right - 1, wellRects[i].bottom + 6};
        y = separatorRects[i].bottom;
      }
    }
  } else {
    // With a text height of 13, y0 is 6, the wells are 17 high and start at 4. A font taller than
    // the row is held at 0 here instead of going negative.
    const int y0 = std::max(0, (kRowHeight - th) / 2);
    const int wh = std::min(kRowHeight, th + 4);
    const int wy = std::max(0, (kRowHeight - wh) / 2);
    int x = client.left + 2;
    for (int i = 0; i < 3; ++i) {
      const int w = TextWidth(labels[i]);
      // The outline and fill labels are menu buttons and get 2 pixels more above and below the
      // text; at height 13 they run from 4 to 21, level with the wells. The background label is
      // plain text and starts 5 pixels further in.
      labelRects[i] = i < 2 ? RECT{x, y0 - 2, x + w + 8, y0 + th + 2} : RECT{x + 5, y0, x + w + 8, y0 + th};
      wellRects[i] = RECT{labelRects[i].right + 2, wy, labelRects[i].right + 36, wy + wh};
      if (i < 2) {
        separatorRects[i] = RECT{wellRects[i].right + 4, wy - 1, wellRects[i].right + 6, wy + wh + 1};
        x = separatorRects[i].right + 2;
      }
    }
  }
  // At most ten windows join the batch; the count is only a starting capacity.
  HDWP batch = BeginDeferWindowPos(12);
  for (int i = 0; i < 3; ++i) {
    Place(batch, GetDlgItem(dialog, static_cast<int>(labels[i])), labelRects[i]);
    Place(batch, Well(static_cast<uint32_t>(i)).GetHandle(), wellRects[i]);
  }
  Place(batch, m_outlineIcon.GetHandle(), wellRects[0]);
  Place(batch, m_fillIcon.GetHandle(), wellRects[1]);
  for (int i = 0; i < 2; ++i) Place(batch, GetDlgItem(dialog, static_cast<int>(separators[i])), separatorRects[i]);
  EndDeferWindowPos(batch);
  // The background has no filter, so its well takes no part in this switch.
  for (uint32_t which = 0; which < 2; ++which) {
    const bool solid = m_filterState[which] == kSolidFilter;
    StaticImageCtl& icon = which == 0 ? m_outlineIcon : m_fillIcon;
    if (Well(which).GetHandle()) ShowWindow(Well(which).GetHandle(), solid ? SW_SHOW : SW_HIDE);
    if (icon.GetHandle()) ShowWindow(icon.GetHandle(), solid ? SW_HIDE : SW_SHOW);
  }
}

Status CurColorsBar::GetFloatRect(RECT* rect, uint32_t siteKind) {
  if (siteKind & (kSiteTop | kSiteBottom)) {
    const SIZE size = RowSize();
    *rect = RECT{0, 0, size.cx, size.cy};
    return 0;
  }
  if (siteKind & (kSiteLeft | kSiteRight)) {
    const SIZE size = ColumnSize();
    *rect = RECT{0, 0, size.cx, size.cy};
    return 0;
  }
  // A site kind with none of the four edge bits is left to the base class.
  return PDockWin::GetFloatRect(rect, siteKind);
}

BOOL CurColorsBar::ConstrainSize(int32_t, SIZE* size) {
  const uint32_t site = GetSiteKind();
  // In a column the proposed size stays untouched; anywhere else it is replaced by the row size,
  // whichever edge is dragged.
  if (site & (kSiteLeft | kSiteRight)) return FALSE;
  *size = RowSize();
  return TRUE;
}

// Hides the Windows function of the same name inside this class, which is why Layout calls that
// one with a leading ::.
Status CurColorsBar::GetClientRect(RECT* rect) {
  const SIZE size = RowSize();
  *rect = RECT{0, 0, size.cx, size.cy};
  return 0;
}

// Messages.

INT_PTR CurColorsBar::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const UINT from = static_cast<UINT>(header->idFrom);
      // The value 3 stands for any other control and keeps its notifications out of both well
      // branches.
      const uint32_t which = from == kOutlineWell ? 0 : from == kFillWell ? 1 : from == kBackgroundWell ? 2 : 3;
      if (which < 3 && header->code == kSwatchColorChanged) {
        m_host.Colors().SetColor(Well(which).GetColor(), which, true);
        return TRUE;
      }
      if (which < 3 && header->code == kSwatchFocusGained) {
        // OnCurrentColorChanged carries a colour but no mode, so the mark is moved here directly.
        MarkActive(which);
        m_host.Colors().SetMode(which);
        return TRUE;
      }
      if ((from == kOutlineIcon || from == kFillIcon) && header->code == StaticImageCtl::kDoubleClicked) {
        OnIconClicked(from == kOutlineIcon ? 0 : 1);
        return TRUE;
      }
      break;
    }
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      // The four menu ids are consecutive, so a range test finds them. The bar does not switch the
      // filter itself but passes the command to the main window.
      if (command >= kNoOutline && command <= kSolidFill) {
        AppServices* services = AppServices::Get();
        if (services && services->GetMainWnd()) SendMessageA(services->GetMainWnd(), WM_COMMAND, command, 0);
        return TRUE;
      }
      break;
    }
    case MsgMenuButtonCommandState:
      // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the TRUE below
      // only says that the message was handled.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, MenuState(static_cast<UINT>(wParam)));
      return TRUE;
    default:
      break;
  }
  return PDockWin::DialogProc(window, message, wParam, lParam);
}
