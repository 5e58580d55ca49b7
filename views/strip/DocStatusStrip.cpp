/*
 * Builds a document window's strip by replacing the placeholders of a dialog template with real
 * controls, then fills its status panes from the view's document. Create leads to OnInitDialog,
 * which makes the controls and runs the first Layout; later WM_SIZE messages run Layout again.
 * RefreshAll rewrites the document's facts, while RefreshFrame and ShowBusy update single panes of
 * an animation strip. DialogProc passes zoom changes to the document window and transport commands
 * to the main frame, so the strip itself carries out neither.
 */
#include "views/strip/DocStatusStrip.h"

#include <algorithm>
#include <iterator>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/TextMeasure.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/FrameClock.h"
#include "imaging/pixels/PixelFormat.h"
#include "platform/mdi.h"
#include "pluginhost/host/FrameBitmaps.h"
#include "pluginhost/host/HostServicesBase.h"
#include "views/strip/ZoomFieldValue.h"

namespace {

// NMHDR::code is unsigned, so -1 needs the cast to compare equal in DialogProc.
constexpr UINT kChanged = static_cast<UINT>(-1);
constexpr UINT kMsgZoomEditChanged = 2377;
constexpr uint32_t kFramePositionFormat = 4;
constexpr int32_t kZoomFieldDigits = 10;

constexpr UINT kPositionFormat = 5139;
constexpr UINT kSizeFormat = 5140;
constexpr UINT kDepthFormat = 5145;

// Animation panes: busy icon, position, delay, size, depth; bitmap strips
// have the last two only.
StatBarPane Pane(uint32_t kind, uint32_t id, int32_t value, uint32_t tooltip) {
  StatBarPane pane;
  pane.kind = kind;
  pane.id = id;
  pane.value = value;
  pane.tooltipId = tooltip;
  return pane;
}

constexpr uint32_t kTransportBitmap = 136;
constexpr int kTransportImages = 10;

// First, Previous, Next, Last, Stop, Play, Play Selection, Looped Playback,
// and two hidden check buttons.
const TBBUTTON kTransportButtons[] = {
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {0, 14163, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {1, 14164, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {2, 14165, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {3, 14166, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {4, 14167, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {5, 14168, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {6, 14169, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {7, 14171, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {8, 0, TBSTATE_ENABLED | TBSTATE_HIDDEN, TBSTYLE_CHECK, {}, 0, 0},
    {9, 0, TBSTATE_ENABLED | TBSTATE_HIDDEN, TBSTYLE_CHECK, {}, 0, 0},
};

ToolbarButtons TransportButtons() {
  ToolbarButtons buttons;
  buttons.bitmapInstance = ModuleInstance();
  buttons.bitmapCount = kTransportImages;
  buttons.bitmapId = kTransportBitmap;
  buttons.buttons = kTransportButtons;
  buttons.buttonCount = static_cast<int>(std::size(kTransportButtons));
  buttons.bitmapWidth = 16;
  buttons.bitmapHeight = 16;
  return buttons;
}

// These ids must match kTransportButtons, which has no 14170. A button id missing here would go to
// the base Dialog instead of the main frame.
bool IsTransportCommand(UINT id) { return (id >= 14163 && id <= 14169) || id == 14171; }

String Formatted(UINT formatId, const String& first, const String& second) {
  String format, text;
  // The string resource must hold exactly two string placeholders, since two character pointers
  // are passed.
  format.LoadString(formatId);
  text.Format(format.c_str(), first.c_str(), second.c_str());
  return text;
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // GetWindowRect answers in screen coordinates, while MoveWindow on a child wants the parent's. A
  // RECT is laid out as two POINTs, hence the count of 2.
  MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

DocStatusStrip::DocStatusStrip(uint32_t kind, ImageView* view)
    : m_kind(kind), m_view(view), m_toolbar(TransportButtons(), TRUE) {}

DocStatusStrip::~DocStatusStrip() = default;

Status DocStatusStrip::Create(Window* documentWindow) {
  // Stored before the dialog is made, because control notifications can arrive during its creation
  // and DialogProc forwards them to this handle.
  m_documentWindow = documentWindow->GetHandle();
  m_zoom.SetDocumentWindow(m_documentWindow);
  return CreateModelessFor(kStripTemplate, documentWindow, kStripTemplate);
}

// A text height of 13 gives 20 and is raised to 25; a height of 20 gives 27.
int32_t DocStatusStrip::Height() { return std::max(TextHeight(HFONT()) + 7, 25); }

int32_t DocStatusStrip::MinWidth() const {
  HWND bar = m_status.GetHandle();
  if (!bar) return 0;
  // Whatever stands left of the bar counts too: a bar starting at 200 with an ideal width of 250
  // needs 450.
  return ChildRect(GetHandle(), bar).left + m_status.GetIdealSize().cx;
}

// FALSE makes DialogProc destroy the dialog. The template may lack the busy icon or toolbar
// placeholder, but the zoom field and status bar are required.
BOOL DocStatusStrip::OnInitDialog(HWND window) {
  RECT rect{};
  if (HWND placeholder = FindPlaceholder(window, kStripBusyIcon, &rect)) {
    if (m_busyImage.Create("", WS_CHILD | WS_VISIBLE | StaticImageCtl::kPaintImage, 0, rect.left, rect.top, 16, 16,
                           window, kStripBusyIcon) != 0) {
      return FALSE;
    }
    ReplacePlaceholder(placeholder, m_busyImage.GetHandle());
    // The frame keeps its bitmaps until every document window is gone.
    if (const FrameBitmaps* bitmaps = HostServicesBase::Site().bitmaps) m_busyImage.SetBitmap(bitmaps->Get(0));
  }

  HWND zoomPlaceholder = FindPlaceholder(window, kStripZoomField, &rect);
  if (!zoomPlaceholder) return FALSE;
  // The field is ten digits of the font wide. The placeholder is resized first because
  // CreateInPlace is given no rectangle, just the id and the window.
  MoveWindow(zoomPlaceholder, rect.left, rect.top, kZoomFieldDigits * DigitWidth(HFONT()), rect.bottom - rect.top,
             FALSE);
  if (m_zoom.CreateInPlace(kStripZoomField, window, ES_AUTOHSCROLL) != 0) return FALSE;

  StatBarPane animation[] = {
      Pane(kPaneFixed, 1169, 22, 5157),  Pane(kPaneSample, 1170, 5141, 5146), Pane(kPaneSample, 1171, 5142, 5147),
      Pane(kPaneSample, 1172, 5143, 5148), Pane(kPaneSample, 1173, 5144, 5149),
  };
  const bool isAnimation = m_kind == kAnimationStrip;
  // A bitmap strip starts at the fourth entry, so size and depth become its panes 0 and 1. PaneOf
  // subtracts the same 3, and the two must change together if panes are added before them.
  StatBarPane* panes = isAnimation ? animation : animation + 3;
  HWND barPlaceholder = FindPlaceholder(window, kStripStatusBar, &rect);
  if (!barPlaceholder || m_status.Create(isAnimation ? 5 : 2, panes, window, kStripStatusBar) != 0) return FALSE;
  const SIZE ideal = m_status.GetIdealSize();
  MoveWindow(m_status.GetHandle(), rect.left, rect.top, ideal.cx, ideal.cy, FALSE);
  ReplacePlaceholder(barPlaceholder, m_status.GetHandle());

  HWND toolbarPlaceholder = FindPlaceholder(window, kStripToolbar, &rect);
  // A bitmap strip has no transport buttons, so the unused placeholder must not stay behind in the
  // row.
  if (toolbarPlaceholder && !isAnimation) DestroyWindow(toolbarPlaceholder);
  if (toolbarPlaceholder && isAnimation) {
    if (m_toolbar.Create(TRUE, rect.left, rect.top, 0, String(), kEmbeddedToolbarTemplate, window, kStripToolbar,
                         kDefaultToolbarStyles) != 0) {
      return FALSE;
    }
    const SIZE size = m_toolbar.GetMaxSize();
    MoveWindow(m_toolbar.GetHandle(), rect.left, rect.top, size.cx + 4, size.cy, FALSE);
    ReplacePlaceholder(toolbarPlaceholder, m_toolbar.GetHandle());
  }
  RECT client{};
  GetClientRect(window, &client);
  // Any WM_SIZE that came before the bar existed had no effect in Layout, so the first width is
  // applied here.
  Layout(client.right);
  return TRUE;
}

void DocStatusStrip::Layout(int32_t width) {
  // The status bar keeps its left edge and takes the rest of the row.
  HWND bar = m_status.GetHandle();
  if (!bar) return;
  const RECT rect = ChildRect(GetHandle(), bar);
  // With the bar at 200 and an ideal width of 250, a strip 600 wide gives it 400; a strip 400 wide
  // still gives 250, and the bar then runs past the right edge.
  const int32_t barWidth = std::max<int32_t>(width - rect.left, m_status.GetIdealSize().cx);
  MoveWindow(bar, rect.left, rect.top, barWidth, rect.bottom - rect.top, TRUE);
}

// Callers must have checked the view and its data, which are used here without a test.
void DocStatusStrip::PositionText(String& text) const {
  DocData* data = m_view->Data();
  const int64_t frames = data->FrameCount();
  const uint32_t current = m_view->CurrentFrame();
  String first, second;
  const uint32_t format = Preferences().Time_Length_Display_Format;
  if (format == kFramePositionFormat) {
    // Frames are counted from 0 but shown from 1, so frame 2 of 10 is written with 3 and 10.
    FormatNumber(first, static_cast<double>(current) + 1, 0, 0);
    FormatNumber(second, static_cast<double>(frames), 0, 0);
  } else {
    TimeSpan upToCurrent, upToLast;
    FrameClock::GetFrameRangeDuration(data, 0, current, &upToCurrent);
    // The lower bound of 0 keeps an empty document's -1 from becoming a huge unsigned frame index.
    FrameClock::GetFrameRangeDuration(data, 0, static_cast<uint32_t>(std::max<int64_t>(frames - 1, 0)), &upToLast);
    TimeSpan::Format(first, static_cast<double>(upToCurrent.nanoseconds), static_cast<int>(format));
    TimeSpan::Format(second, static_cast<double>(upToLast.nanoseconds), static_cast<int>(format));
  }
  text = Formatted(kPositionFormat, first, second);
}

void DocStatusStrip::RefreshAll() {
  DocData* data = m_view ? m_view->Data() : nullptr;
  // The strip may be refreshed before its dialog exists or while the view has no data; the panes
  // then stay as they are.
  if (!data || !m_status.GetHandle()) return;
  const ImageInfo& info = data->Info();
  String width, height;
  FormatNumber(width, info.width, NF_PIXELS, 0);
  FormatNumber(height, info.height, NF_PIXELS, 0);
  const String size = Formatted(kSizeFormat, width, height);
  String depthFormat, depth;
  depthFormat.LoadString(kDepthFormat);
  depth.Format(depthFormat.c_str(), static_cast<int>(PixelFormatBits(static_cast<PixelFormat>(info.pixelFormat))));
  if (m_kind == kAnimationStrip) {
    RefreshFrame();
    String delay;
    // The current frame may lie past the end, so it is limited to the last one. With no frames the
    // result is -1, no frame is read, and the delay pane is set to the still empty text.
    const int64_t frame = std::min<int64_t>(m_view->CurrentFrame(), data->FrameCount() - 1);
    if (frame >= 0) {
      TimeSpan::Format(delay, static_cast<double>(data->Frame(frame).delay.nanoseconds),
                       static_cast<int>(Preferences().Time_Delay_Display_Format));
    }
    m_status.SetPaneText(2, delay.c_str());
  }
  // PaneOf takes the animation numbering: 3 is size and 4 is depth, which a bitmap strip maps to 0
  // and 1.
  m_status.SetPaneText(PaneOf(3), size.c_str());
  m_status.SetPaneText(PaneOf(4), depth.c_str());
}

void DocStatusStrip::RefreshFrame() {
  // Pane 1 is the position only in an animation strip; in a bitmap strip the same number is the
  // depth, which this would overwrite.
  if (m_kind != kAnimationStrip || !m_view || !m_view->Data() || !m_status.GetHandle()) return;
  String position;
  PositionText(position);
  m_status.SetPaneText(1, position.c_str());
}

void DocStatusStrip::ShowBusy(uint32_t nowMs) {
  if (m_kind != kAnimationStrip) return;
  // An answer of 0 means the present icon stays, so the caller may call as often as it likes
  // without making the icon turn faster.
  if (const uint32_t icon = m_busy.Advance(nowMs)) m_status.SetPaneIcon(0, icon);
}

void DocStatusStrip::ClearBusy() {
  if (m_kind != kAnimationStrip) return;
  // Resetting the timing along with the icon lets the next ShowBusy show one at once instead of
  // waiting out the interval.
  m_busy.Clear();
  m_status.ClearPaneIcon(0);
}

INT_PTR DocStatusStrip::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (!OnInitDialog(window)) {
        DestroyWindow(window);
        return FALSE;
      }
      return TRUE;
    case WM_SIZE:
      Layout(LOWORD(lParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Both the sender and the code are tested, so other notifications, such as those of the
      // toolbar or status bar, reach the base Dialog.
      if (header->idFrom == kStripZoomField && header->code == kChanged) {
        SendMessageA(m_documentWindow, kMsgZoomEditChanged, 0,
                     static_cast<LPARAM>(ZoomFieldMessageValue(m_zoom.GetValue())));
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (IsTransportCommand(LOWORD(wParam))) {
        // wParam and lParam go on unchanged, so the main frame sees the command as if its own
        // toolbar had sent it. Without a main frame the command is still taken as handled.
        if (MDIFrame* frame = MDIFrame::GetMain()) SendMessageA(frame->GetHandle(), WM_COMMAND, wParam, lParam);
        return TRUE;
      }
      break;
    case MsgNextPage:
      // The parent of an MDI child is the MDI client, which is the window that answers WM_MDINEXT.
      // The parameters pass through as they are, so MsgNextPage must carry the child handle and
      // direction in that message's form.
      if (HWND client = GetParent(m_documentWindow)) SendMessageA(client, WM_MDINEXT, wParam, lParam);
      return TRUE;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
