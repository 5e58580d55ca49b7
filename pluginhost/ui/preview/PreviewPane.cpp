/*
 * Keeps three picture windows in a child dialog and shows one of them at a time, with a bar to
 * choose the view and zoom and another to step and play frames. Button presses arrive in
 * OnCommand, which changes the pane's state; SetAvailable decides which parts are visible, and
 * Refresh which are enabled and checked. The picture windows report playing and scrolling back
 * through DialogProc, and Notify tells the parent of changes. m_flags, set in Create before the
 * dialog is built, picks the set of views and the optional buttons.
 */
#include "pluginhost/ui/preview/PreviewPane.h"

#include <algorithm>
#include <iterator>

#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "platform/controls.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "views/documents/DocumentServices.h"

namespace {

// The position here is the window index used throughout: 0 for original or first, 1 for the
// transition, 2 for new or last.
constexpr int kWindowPlaceholders[3] = {1252, 1257, 1253};
constexpr int kProgressPlaceholder = 1256;
constexpr int kTransportPlaceholder = 1254;
constexpr int kViewBarPlaceholder = 1258;
// The document strip's transport strip (views): first, previous, next, last, stop and
// play come first.
constexpr UINT kTransportBitmap = 136;
constexpr int kTransportImages = 10;
constexpr UINT kViewBitmap = 158;
constexpr UINT kNoDocumentText = 5272;
constexpr DWORD kBarStyles = 0x40010B4E;

constexpr UINT kShowOriginal = 14984, kShowNew = 14985, kZoomOut = 14986, kZoomIn = 14987, kShowPreview = 14988,
               kShowComposite = 14989, kZoomOne = 14990, kZoomFit = 14991, kShowTransition = 14994,
               kShowFirst = 14995, kShowLast = 14996;
constexpr UINT kFirstFrame = 14163, kPreviousFrame = 14164, kNextFrame = 14165, kLastFrame = 14166, kPlay = 14168;
// A picture window's own notices.
constexpr UINT kPreviewWinMessage = 0x848;

TBBUTTON Button(int image, UINT command, BYTE style = TBSTYLE_BUTTON) {
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = static_cast<int>(command);
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = style;
  button.dwData = static_cast<DWORD_PTR>(image);
  return button;
}

TBBUTTON Separator() {
  TBBUTTON button{};
  button.fsStyle = TBSTYLE_SEP;
  return button;
}

// Image 4, the stop picture, is passed over: play is a check button, and pressing it again stops.
const TBBUTTON kTransportButtons[] = {Button(0, kFirstFrame), Button(1, kPreviousFrame), Button(2, kNextFrame),
                                      Button(3, kLastFrame),  Separator(),               Button(5, kPlay, TBSTYLE_CHECK)};

// Only the pointer to the buttons is stored, so the array has to outlive the use of the result. A
// local array in the caller would not do.
ToolbarButtons BarOf(const TBBUTTON* buttons, int count, UINT bitmap, int images) {
  ToolbarButtons bar;
  bar.bitmapInstance = GetModuleHandleA(nullptr);
  bar.bitmapCount = images;
  bar.bitmapId = bitmap;
  bar.buttons = buttons;
  bar.buttonCount = count;
  bar.bitmapWidth = bar.bitmapHeight = 16;
  bar.buttonWidth = bar.buttonHeight = 22;
  return bar;
}

}  // namespace

PreviewPane::PreviewPane() {
  for (auto& window : m_windows) window = std::make_unique<PreviewWin>();
}

PreviewPane::~PreviewPane() = default;

// m_flags comes first because CreateModeless runs OnInitDialog, which reads it. The placeholder is
// looked up before the pane exists, since both carry the same id and a later search could find
// either. Without a placeholder the pane is still made, but not moved.
Status PreviewPane::Create(HWND parent, UINT placeholderId, uint32_t flags) {
  m_flags = flags;
  RECT rect{};
  const HWND placeholder = FindPlaceholder(parent, placeholderId, &rect);
  const Status status = CreateModeless(kTemplate, parent, placeholderId);
  if (status != 0) return status;
  if (placeholder) {
    MoveWindow(GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ReplacePlaceholder(placeholder, GetHandle());
  }
  ShowWindow(GetHandle(), SW_SHOW);
  return 0;
}

void PreviewPane::OnInitDialog(HWND window) {
  // Bits 5 and 6 of the flags hold the windows' mode: 0x45 gives 2.
  const uint32_t mode = (m_flags >> 5) & 0x3;
  for (int i = 0; i < 3; ++i) {
    CreateOverPlaceholder(window, kWindowPlaceholders[i], *m_windows[i], [&](int x, int y, int w, int h) {
      return m_windows[i]->Create(x, y, w, h, this, mode);
    });
    SetWindowLongPtrA(m_windows[i]->GetHandle(), GWLP_ID, kWindowPlaceholders[i]);
    m_windows[i]->SetBlank(true);
    m_windows[i]->SetTimerEngine(GetDocumentServices().timers);
  }
  CreateOverPlaceholder(window, kProgressPlaceholder, m_progress, [&](int x, int y, int w, int h) {
    return m_progress.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE, x, y, w, h, window,
                             kProgressPlaceholder);
  });
  m_transportBar = std::make_unique<DockToolbar>(
      BarOf(kTransportButtons, static_cast<int>(std::size(kTransportButtons)), kTransportBitmap, kTransportImages),
      TRUE);
  RECT rect{};
  if (HWND placeholder = FindPlaceholder(window, kTransportPlaceholder, &rect)) {
    if (m_transportBar->Create(TRUE, 0, 0, 0, String(), 0, window, kTransportPlaceholder, kBarStyles) == 0) {
      MoveWindow(m_transportBar->GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 TRUE);
      ReplacePlaceholder(placeholder, m_transportBar->GetHandle());
      ShowWindow(m_transportBar->GetHandle(), SW_SHOW);
    }
  }
  BuildViewBar();
  SetAvailable(m_available);
  // Notify stays silent while this is nonzero, so the parent hears nothing while the pane is being
  // built.
  m_initialising = 0;
}

// The lowest two bits of m_flags choose the view buttons; the zoom, preview and composite buttons
// follow as their flags ask. The list is finished before BarOf takes its data pointer, because a
// later push_back could move the buttons elsewhere.
void PreviewPane::BuildViewBar() {
  m_viewButtons.clear();
  switch (m_flags & 0x3) {
    case kViewsOriginalNew:
      m_viewButtons = {Button(0, kShowOriginal, TBSTYLE_CHECK), Button(1, kShowNew, TBSTYLE_CHECK)};
      break;
    case kViewsFirstTransitionLast:
      m_viewButtons = {Button(8, kShowFirst, TBSTYLE_CHECK), Button(9, kShowTransition, TBSTYLE_CHECK),
                       Button(10, kShowLast, TBSTYLE_CHECK)};
      break;
    default:
      break;
  }
  m_viewButtons.push_back(Separator());
  if (m_flags & kZoomButtons) {
    for (TBBUTTON button :
         {Button(2, kZoomIn), Button(3, kZoomOut), Button(4, kZoomOne), Button(5, kZoomFit), Separator()}) {
      m_viewButtons.push_back(button);
    }
  }
  if (m_flags & kShowPreviewButton) m_viewButtons.push_back(Button(6, kShowPreview, TBSTYLE_CHECK));
  if (m_flags & kCompositeButton) m_viewButtons.push_back(Button(7, kShowComposite, TBSTYLE_CHECK));

  m_viewBar = std::make_unique<DockToolbar>(
      BarOf(m_viewButtons.data(), static_cast<int>(m_viewButtons.size()), kViewBitmap, 11), TRUE);
  const HWND window = GetHandle();
  RECT rect{};
  const HWND placeholder = FindPlaceholder(window, kViewBarPlaceholder, &rect);
  if (!placeholder || m_viewBar->Create(TRUE, 0, 0, 0, String(), 0, window, kViewBarPlaceholder, kBarStyles) != 0) {
    return;
  }
  ReplacePlaceholder(placeholder, m_viewBar->GetHandle());
  // One button wide, so the buttons wrap into a column.
  RECT button{};
  SendMessageA(ViewBar(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
  const int width = button.right > button.left ? button.right - button.left : 22;
  MoveWindow(m_viewBar->GetHandle(), rect.left, rect.top, width, rect.bottom - rect.top, TRUE);
  ShowWindow(m_viewBar->GetHandle(), SW_SHOW);
}

// Shows and hides the parts for the whole pane; ShowProgress, ShowFrameControls and SetView store
// their value and come here. Before the window exists only the value is kept, and OnInitDialog
// applies it. With available 1 and m_view 2, window 2 is shown while 0 and 1 are hidden; with
// available 0 only the text kUnavailableTextId is left of these parts.
void PreviewPane::SetAvailable(uint32_t available) {
  m_available = available;
  const HWND window = GetHandle();
  if (!window) return;
  const auto show = [](HWND part, bool shown) {
    if (part) ShowWindow(part, shown ? SW_SHOWNA : SW_HIDE);
  };
  if (m_viewBar) show(m_viewBar->GetHandle(), available != 0);
  for (uint32_t i = 0; i < 3; ++i) show(m_windows[i]->GetHandle(), available && i == m_view);
  show(m_progress.GetHandle(), available && m_progressShown);
  const bool frames = available && m_frameControlsShown;
  if (m_transportBar) show(m_transportBar->GetHandle(), frames);
  show(GetDlgItem(window, kFrameLabelId), frames);
  show(GetDlgItem(window, kFrameNumberId), frames);
  show(GetDlgItem(window, kUnavailableTextId), available == 0);
  Refresh();
}

void PreviewPane::ShowProgress(uint32_t shown) {
  m_progressShown = shown;
  SetAvailable(m_available);
}

void PreviewPane::ShowFrameControls(uint32_t shown) {
  m_frameControlsShown = shown;
  SetAvailable(m_available);
}

void PreviewPane::SetView(uint32_t view) {
  m_view = view < 3 ? view : 0;
  SetAvailable(m_available);
}

void PreviewPane::SetPlayList(uint32_t window, const FrameLayerSelection& selection) {
  if (window < 3) m_playLists[window] = selection;
}

void PreviewPane::SetDocument(uint32_t window, DocData* data) {
  if (window >= 3) return;
  m_windows[window]->SetData(data);
  m_windows[window]->SetBlank(data == nullptr);
  Refresh();
}

// Frames count from 0, so a 0 can mean the first frame as well as no document.
uint32_t PreviewPane::ShownFrame(uint32_t window) const {
  const ImageView* view = window < 3 ? m_windows[window]->View() : nullptr;
  return view ? view->CurrentFrame() : 0;
}

// Turns a position in the window's play list into a frame number. With the list 2, 5, 9, position
// 1 goes to frame 5. A position outside the list, as with an empty one, is itself taken as the
// frame, and a negative one as 0.
void PreviewPane::GoToPlayPosition(uint32_t window, int32_t position) {
  if (window >= 3) return;
  const SortedIndexArray& frames = m_playLists[window].Frames();
  const uint32_t frame =
      position >= 0 && position < frames.Count() ? frames.At(position) : static_cast<uint32_t>(std::max(position, 0));
  m_windows[window]->GoToFrame(frame, TRUE, FALSE);
  UpdateFrameText();
}

// Copies zoom, frame and scroll from one window to the others that have a document. The scroll is
// written last, so nothing the zoom and frame calls do to it remains, and as it is assigned
// directly the window is invalidated by hand.
void PreviewPane::LinkViews(uint32_t window) {
  if (window >= 3 || !m_windows[window]->View()) return;
  const ImageView& source = *m_windows[window]->View();
  for (uint32_t i = 0; i < 3; ++i) {
    ImageView* other = m_windows[i]->View();
    if (i == window || !other) continue;
    other->SetZoom(source.zoom, nullptr, m_windows[i]->GetHandle(), 0);
    m_windows[i]->GoToFrame(source.CurrentFrame(), FALSE, FALSE);
    other->scrollX = source.scrollX;
    other->scrollY = source.scrollY;
    InvalidateRect(m_windows[i]->GetHandle(), nullptr, FALSE);
  }
}

uint32_t PreviewPane::PlayingWindow() const { return (m_flags & 0x3) == kViewsFirstTransitionLast ? 1 : 0; }

void PreviewPane::Play() {
  const uint32_t playing = PlayingWindow();
  WindowTransport* transport = m_windows[playing]->Transport();
  if (!transport) return;
  const FrameLayerSelection& list = m_playLists[playing];
  transport->playMode = 1;
  transport->framesToPlay = list;
  transport->OnCommand(list.Frames().Count() > 0 ? TransportController::kCmdPlaySelection
                                                 : TransportController::kCmdPlay,
                       0);
  Refresh();
}

void PreviewPane::Stop() {
  if (!IsPlaying()) return;
  m_windows[PlayingWindow()]->Transport()->OnCommand(TransportController::kCmdStop, 0);
  FollowOriginal();
  Refresh();
}

bool PreviewPane::IsPlaying() {
  WindowTransport* transport = m_windows[PlayingWindow()]->Transport();
  return transport && transport->IsPlaying();
}

// The frame shown in window 0 is looked up in its play list, and window 2 goes to the position
// found. With the list 2, 5, 9 and frame 5 showing, window 2 goes to its frame 1. A frame not in
// the list leaves window 2 where it is.
void PreviewPane::FollowOriginal() {
  if ((m_flags & 0x3) != kViewsOriginalNew) return;
  int32_t position = -1;
  if (m_playLists[0].IndexOfFrame(ShownFrame(0), &position) == kStatusOk) {
    m_windows[2]->GoToFrame(static_cast<uint32_t>(position), TRUE, FALSE);
  }
  UpdateFrameText();
}

PreviewWin* PreviewPane::Visible() { return m_windows[m_view].get(); }

void PreviewPane::CheckButton(HWND bar, UINT command, bool checked, bool enabled) {
  if (!bar) return;
  SendMessageA(bar, TB_CHECKBUTTON, command, checked ? 1 : 0);
  SendMessageA(bar, TB_ENABLEBUTTON, command, enabled ? 1 : 0);
}

// Brings buttons and windows in line with the state. TB_CHECKBUTTON and TB_ENABLEBUTTON send no
// WM_COMMAND, so this does not lead back into OnCommand. With showPreview off the preview button
// stays enabled, while the other buttons and the picture windows are disabled.
void PreviewPane::Refresh() {
  const bool on = showPreview != 0;
  const HWND views = ViewBar();
  const uint32_t set = m_flags & 0x3;
  const UINT viewCommands[2][3] = {{kShowOriginal, 0, kShowNew}, {kShowFirst, kShowTransition, kShowLast}};
  if (set == kViewsOriginalNew || set == kViewsFirstTransitionLast) {
    for (uint32_t v = 0; v < 3; ++v) {
      const UINT command = viewCommands[set - 1][v];
      if (command) CheckButton(views, command, on && v == m_view, on);
    }
  }
  if (m_flags & kShowPreviewButton) CheckButton(views, kShowPreview, on, true);
  // composite keeps its value while the preview is off, so the check comes back when the preview
  // does.
  if (m_flags & kCompositeButton) CheckButton(views, kShowComposite, composite && on, on && compositeEnabled);
  if (m_flags & kZoomButtons) {
    PreviewWin& visible = *Visible();
    const bool document = visible.View() != nullptr;
    SendMessageA(views, TB_ENABLEBUTTON, kZoomIn, on && visible.CanZoomIn());
    SendMessageA(views, TB_ENABLEBUTTON, kZoomOut, on && visible.CanZoomOut());
    SendMessageA(views, TB_ENABLEBUTTON, kZoomOne, on && document);
    SendMessageA(views, TB_ENABLEBUTTON, kZoomFit, on && document);
  }
  for (auto& window : m_windows) {
    if (window->GetHandle()) EnableWindow(window->GetHandle(), on);
  }
  // In the transition set the frame buttons work only while window 1 is visible, as that is the
  // window they step.
  const bool frames = set == kViewsFirstTransitionLast ? on && m_view == 1 && multiFrame : on && multiFrame;
  const HWND transport = TransportBar();
  for (UINT command : {kFirstFrame, kPreviousFrame, kNextFrame, kLastFrame, kPlay}) {
    if (transport) SendMessageA(transport, TB_ENABLEBUTTON, command, frames ? 1 : 0);
  }
  // Play is a check button that flips itself when pressed, so it is set back here to whether
  // something really plays.
  if (transport) SendMessageA(transport, TB_CHECKBUTTON, kPlay, IsPlaying() ? 1 : 0);
  EnableWindow(GetDlgItem(GetHandle(), kFrameLabelId), on);
  EnableWindow(GetDlgItem(GetHandle(), kFrameNumberId), on);
  UpdateFrameText();
}

void PreviewPane::Invalidate() {
  PreviewWin& visible = *Visible();
  if (m_available && visible.View()) InvalidateRect(visible.GetHandle(), nullptr, FALSE);
}

void PreviewPane::UpdateFrameText() {
  String text;
  if (showPreview) {
    PreviewWin& visible = *Visible();
    if (!visible.View()) {
      text.LoadString(kNoDocumentText);
    } else {
      // Frames count from 0 inside and from 1 on screen: frame 4 shows as 5. With the preview off
      // the field is emptied.
      FormatNumber(text, static_cast<double>(visible.View()->CurrentFrame()) + 1, NF_INT, 0);
    }
  }
  SetDlgItemTextA(GetHandle(), kFrameNumberId, text.c_str());
}

void PreviewPane::Notify(UINT code) {
  if (m_initialising) return;
  NMHDR header{};
  header.hwndFrom = GetHandle();
  header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(GetHandle(), GWLP_ID));
  header.code = code;
  SendMessageA(GetParent(GetHandle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Linked windows are each zoomed first, and LinkViews then copies the visible one's zoom to the
// others, so they end alike even if the step took them to different factors.
void PreviewPane::Zoom(int kind) {
  PreviewWin& visible = *Visible();
  if (linkedViews) {
    for (auto& window : m_windows) window->SetZoom(kind, TRUE);
  } else {
    visible.SetZoom(kind, TRUE);
  }
  if (linkedViews) LinkViews(m_view);
  Refresh();
}

// Finds the shown frame in the play list and moves by position, stopping at both ends. With the
// list 2, 5, 9 and frame 5 showing, next goes from position 1 to 2, frame 9, and a further next
// stays there. A shown frame that is not in the list counts as position 0.
void PreviewPane::StepFrame(UINT command) {
  const uint32_t set = m_flags & 0x3;
  const uint32_t stepped = set == kViewsFirstTransitionLast ? 1 : 0;
  const SortedIndexArray& frames = m_playLists[stepped].Frames();
  const int32_t count = frames.Count();
  int32_t position = 0;
  if (count > 0) {
    const uint32_t shown = ShownFrame(stepped);
    for (int32_t i = 0; i < count; ++i) {
      if (frames.At(i) == shown) position = i;
    }
    switch (command) {
      case kFirstFrame: position = 0; break;
      case kPreviousFrame: position = position > 0 ? position - 1 : 0; break;
      case kNextFrame: position = position + 1 < count ? position + 1 : count - 1; break;
      default: position = count - 1; break;
    }
  }
  GoToPlayPosition(stepped, position);
  if (set == kViewsOriginalNew) {
    // The new image is shown by its position in its own list.
    m_windows[2]->GoToFrame(static_cast<uint32_t>(position), TRUE, FALSE);
  }
  UpdateFrameText();
  Notify(kPreviewFrameMoved);
}

// The view buttons are check buttons without a group; SetView ends in Refresh, which leaves just
// the visible view's button checked, even when that one was pressed again.
void PreviewPane::OnCommand(UINT command) {
  switch (command) {
    case kShowOriginal:
    case kShowFirst: SetView(0); break;
    case kShowTransition: SetView(1); break;
    case kShowNew:
    case kShowLast: SetView(2); break;
    case kShowPreview:
      // The toolbar has flipped the button before the command arrives, so its check state is the
      // new value. The state is stored before Notify, so that the parent finds it changed.
      showPreview = SendMessageA(ViewBar(), TB_ISBUTTONCHECKED, kShowPreview, 0) ? 1 : 0;
      Refresh();
      Notify(kPreviewShowChanged);
      break;
    case kShowComposite:
      composite = SendMessageA(ViewBar(), TB_ISBUTTONCHECKED, kShowComposite, 0) ? 1 : 0;
      Refresh();
      Notify(kPreviewCompositeChanged);
      break;
    case kZoomIn: Zoom(PreviewWin::kZoomIn); break;
    case kZoomOut: Zoom(PreviewWin::kZoomOut); break;
    case kZoomOne: Zoom(PreviewWin::kZoomOne); break;
    case kZoomFit: Zoom(PreviewWin::kZoomFit); break;
    case kFirstFrame:
    case kPreviousFrame:
    case kNextFrame:
    case kLastFrame: StepFrame(command); break;
    case kPlay:
      if (IsPlaying()) {
        Stop();
      } else {
        Play();
      }
      Refresh();
      Notify(kPreviewPlayChanged);
      break;
    default: break;
  }
}

INT_PTR PreviewPane::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return 1;
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      // Enter and Escape in the pane do not end it.
      if (command != IDOK && command != IDCANCEL) OnCommand(command);
      return 1;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Only the window that plays counts here; notices from the other two do not move the new
      // image.
      if (static_cast<UINT>(header->code) == static_cast<UINT>(kPreviewTransport) &&
          header->hwndFrom == m_windows[PlayingWindow()]->GetHandle()) {
        // A frame played, or the playing ended.
        FollowOriginal();
        Refresh();
      }
      if (static_cast<UINT>(header->code) == static_cast<UINT>(kPreviewScrolled) && linkedViews) {
        for (uint32_t i = 0; i < 3; ++i) {
          if (m_windows[i]->GetHandle() == header->hwndFrom) LinkViews(i);
        }
      }
      return Dialog::DialogProc(window, message, wParam, lParam);
    }
    case kPreviewWinMessage:
      // A wParam of -1 has the frame number written again; other values are taken without effect.
      if (static_cast<int>(wParam) == -1) UpdateFrameText();
      return 1;
    default:
      return Dialog::DialogProc(window, message, wParam, lParam);
  }
}

void PreviewPane::OnDestroy() {
  m_viewButtons.clear();
  Dialog::OnDestroy();
}
