/*
 * Lays out the frame's status bar from left to right as file strip, tool strip, message area and
 * information panes. Layout works out the positions on each WM_SIZE once the file strip exists,
 * and Relayout sends that message itself to apply new values. SetPanes does so on its own, while
 * SetProgressWidths only stores its numbers until the next layout. Cancel clicks arrive as
 * WM_NOTIFY and go to the ProgressCancel given to SetCancel.
 */
#include "app/bars/MainStatBar.h"

#include <algorithm>

#include "framework/core/base/CommonStrings.h"
#include "platform/gdi.h"
#include "platform/notify.h"

namespace {

constexpr DWORD kStripStyle = WS_CHILD | WS_CLIPCHILDREN | ProgressCancelBar::kStyleGrip;
constexpr int kFileStripDisplay = 2;
constexpr int kToolStripDisplay = 1;
// Docked strips sit below the station's top lines.
constexpr int32_t kDockedStripTop = 2;

}  // namespace

Status MainStatBar::Create() {
  // This window is the parent of both strips, so it has to exist first.
  if (const Status status = StatBar::Create(0, nullptr, HWND(), 0)) return status;
  if (m_fileStrip.Create(kStripStyle, 0, 0, 0, 0, 0, GetHandle(), kFileStripId)) return kStatusFailed;
  if (m_toolStrip.Create(kStripStyle, 0, 0, 0, 0, 0, GetHandle(), kToolStripId)) return kStatusFailed;
  m_fileStrip.bar.SetDisplay(kFileStripDisplay);
  m_toolStrip.bar.SetDisplay(kToolStripDisplay);
  return 0;
}

void MainStatBar::SetPanes(const StatusPane* panes, uint32_t count) {
  // Starts over with one row, so the caller's pane i ends up in row i + 1.
  m_table.assign(1, StatBarPane{});
  m_table[0].kind = kPaneFixed;
  m_table[0].id = kMessagePaneId;
  for (uint32_t i = 0; i < count; ++i) {
    StatBarPane pane;
    pane.kind = panes[i].kind == StatusPane::kSampleWidth ? kPaneSample : kPaneFixed;
    pane.id = panes[i].id;
    pane.value = static_cast<int32_t>(panes[i].widthOrSample);
    pane.extraWidth = static_cast<int32_t>(panes[i].iconSize);
    pane.iconId = panes[i].icon;
    pane.tooltipId = panes[i].tooltip;
    m_table.push_back(pane);
  }
  StatBar::SetPanes(static_cast<int32_t>(m_table.size()), m_table.data(), kPaneEverything);
  m_infoWidth = 0;
  // Nothing here sets the widths, so they are read only after StatBar::SetPanes has had the table.
  // Row 0 is left out because the message area takes the remaining space.
  for (size_t i = 1; i < m_table.size(); ++i) m_infoWidth += m_table[i].width;
  Relayout(false);
}

void MainStatBar::SetProgressWidths(int32_t fileMinimum, int32_t filePreferred, int32_t toolMinimum,
                                    int32_t toolPreferred) {
  m_file = {fileMinimum, filePreferred};
  m_tool = {toolMinimum, toolPreferred};
}

void MainStatBar::Relayout(bool redraw) {
  if (!GetHandle()) return;
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  SendMessageA(GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (redraw) RedrawWindow(GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

String MainStatBar::DefaultText() { return CommonStrings::Module().Get(0); }

int32_t MainStatBar::DigitWidth() {
  const HWND status = GetStatusWindow();
  if (!status) return 0;
  const HDC dc = GetDC(status);
  // A fresh DC carries the system font, so the window's own font is selected for measuring and the
  // old one put back before release.
  const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(status, WM_GETFONT, 0, 0))));
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, "0", 1, &size);
  SelectObject(dc, previous);
  ReleaseDC(status, dc);
  return size.cx;
}

void MainStatBar::Layout(int32_t width, int32_t height) {
  const int32_t digit = DigitWidth();
  const int32_t fileMinimum = m_file.minimum * digit;
  const int32_t toolMinimum = m_tool.minimum * digit;
  int32_t file = m_file.preferred * digit;
  int32_t tool = m_tool.preferred * digit;
  // Take a digit of 6, both strips at minimum 10 and preferred 30, and panes of 200: each strip
  // wants 180. Width 800 grants that. Width 401 leaves 201, split into 100 and 101. Width 250
  // leaves 50, whose halves fall below the minimum, so both get 60.
  if (width < m_infoWidth + file + tool) {
    const int32_t rest = width - m_infoWidth;
    if (rest > 0 && file > 0 && tool > 0) {
      file = std::max(fileMinimum, rest / 2);
      tool = std::max(toolMinimum, rest - rest / 2);
    } else if (rest > 0) {
      // A strip with no preferred width stays at 0; the other takes the whole rest, but not less
      // than its minimum.
      file = file > 0 ? std::max(fileMinimum, rest) : 0;
      tool = tool > 0 ? std::max(toolMinimum, rest) : 0;
    } else {
      file = file > 0 ? fileMinimum : 0;
      tool = tool > 0 ? toolMinimum : 0;
    }
  }
  const int32_t top = GetSiteKind() == kSiteFloating ? 0 : kDockedStripTop;
  const int32_t stripHeight = std::max(0, height - top);
  SetWindowPos(m_fileStrip.GetHandle(), HWND(), 0, top, file, stripHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | (file > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SetWindowPos(m_toolStrip.GetHandle(), HWND(), file, top, tool, stripHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | (tool > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SetMargins(file + tool, 0);
  FitMessageArea(width - file - tool);
}

void MainStatBar::FitMessageArea(int32_t statusWidth) {
  if (m_table.empty()) return;
  // For a width of 800 with strips of 180 each, 440 arrives here; less 200 for the panes, the
  // message area gets 240.
  const int32_t message = std::max(0, statusWidth - m_infoWidth);
  if (m_table[0].value == message) return;
  m_table[0].value = message;
  SetPaneValue(0, message);
}

INT_PTR MainStatBar::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // A WM_SIZE before the file strip exists skips the layout. Otherwise the layout runs ahead
      // of StatBar's own handling, so the margins are already set by then.
      if (m_fileStrip.GetHandle()) Layout(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->code == ProgressCancelBar::kCancelClicked && m_cancel) {
        if (header->idFrom == kFileStripId) m_cancel->CancelFileOps();
        if (header->idFrom == kToolStripId) m_cancel->CancelToolOps();
        // StatBar does not see a click handled here; without a ProgressCancel it does.
        return 1;
      }
      break;
    }
    default:
      break;
  }
  return StatBar::DialogProc(window, message, wParam, lParam);
}
