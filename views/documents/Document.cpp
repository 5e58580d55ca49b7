/*
 * Ties a document's content to its windows: it opens and places them, tells them what to redraw,
 * shows a task's progress in them, and runs saving and closing. Redraws travel as a DocHint on the
 * sender's stack, passed as an LPARAM through the Doc base and applied to a window by ApplyHint.
 * Loops over the windows hold the view list's lock and pass over windows of other types. Saving
 * takes two calls: ChooseSaveFormat leaves the format and options in members, and Save submits
 * them. Closing also takes two: CanClose asks and waits for a running task, and Close detaches the
 * content's users before unregistering.
 */
#include "views/documents/Document.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/presets/AppServices.h"
#include "operations/base/FrameServices.h"
#include "operations/commands/CmdCalls.h"
#include "operations/playback/TimerEngine.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "platform/messages.h"
#include "views/documents/DocumentServices.h"
#include "views/documents/WindowPlacement.h"
#include "views/frame/MainViewFrame.h"
#include "views/render/ZoomSteps.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int64_t kConvertedFrameDelayNs = 100000000;
constexpr UINT kUntitledBitmapId = 5002;
constexpr UINT kUntitledAnimationId = 5003;
constexpr UINT kBusyCloseQuestionId = 5198;
constexpr UINT kBusyCloseQuestionType = 0x23;
constexpr uint32_t kBusyCloseFlags = 0x400d;
constexpr uint32_t kBusyCloseBoxId = 75;
// Drops the document's undo history.
constexpr int32_t kCmdDropHistory = 1;
// The frame and chrome of a document window in the workspace.
constexpr DWORD kChildFrameStyle = 0xcf0000;
constexpr DWORD kChildFrameExStyle = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;

// Shared by both kinds and not reset: an untitled bitmap followed by an untitled animation get the
// numbers 1 and 2.
uint32_t g_untitledCount = 0;
CascadePlacement g_cascade;

bool IsInput(UINT message) {
  // Covers keyboard and client-area mouse messages. Mouse messages of the window frame lie outside
  // both ranges and are still dispatched, so a second close can arrive during the wait; m_closing
  // in CanClose answers it.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Every queued message but input, until the document's task has ended.
void WaitUntilIdle(const Document& document) {
  while (document.IsBusy()) {
    MSG message{};
    if (!PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      // Sleeps until a new message arrives instead of spinning; the busy state is tested again
      // after each wake.
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      // The quit message was taken off the queue here, so it is posted again for the outer message
      // loop. The document may still be busy on this return.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // The message is already removed from the queue, so this input is lost, not delivered after
    // the wait.
    if (IsInput(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void SetMasks(DocHint& hint, uint32_t kind, uint32_t changed, uint32_t invalid, uint32_t now) {
  hint.kind = kind;
  hint.changed = changed;
  hint.invalid = invalid;
  hint.now = now;
}

// Zero without content, which makes a kFramesFrom hint name no frames.
int32_t FramesOf(const DocData* data) { return data ? static_cast<int32_t>(data->FrameCount()) : 0; }

// Every frame a hint names, in its order; a whole-document hint names none.
template <typename Visit>
void ForEachHintFrame(const DocHint& hint, int32_t frameCount, Visit visit) {
  // Single and listed frames are passed on as given, without a check against the frame count, and
  // a frame listed twice is visited twice.
  if (hint.kind == DocHint::kOneFrame) visit(hint.frame);
  if (hint.kind == DocHint::kFrameList) {
    for (int32_t i = 0; i < hint.selection.Frames().Count(); ++i) visit(hint.selection.Frames().At(i));
  }
  if (hint.kind == DocHint::kFramesFrom) {
    // Bounded by the frame count: from frame 3 of 5 it visits 3 and 4, and from frame 5 none. The
    // 64-bit counter keeps the comparison with the signed count from wrapping.
    for (int64_t frame = hint.frame; frame < frameCount; ++frame) visit(static_cast<uint32_t>(frame));
  }
}

// What a new window shows beside the canvas: the rulers and the strip, as
// the preferences say.
SIZE NewWindowChrome() {
  const FrameSettings& prefs = Preferences();
  SIZE chrome{0, 0};
  // The vertical ruler takes width; the horizontal ruler and the status strip take height.
  if (prefs.Ruler_Vert_Show) chrome.cx += RulerBase::ThicknessFor(true);
  if (prefs.Ruler_Horz_Show) chrome.cy += RulerBase::ThicknessFor(false);
  if (prefs.View_StatusBar_Show) chrome.cy += DocStatusStrip::Height();
  return chrome;
}

SIZE ChildFrameSize() {
  RECT rect{0, 0, 0, 0};
  // Grown from an empty rectangle, so the result is the frame alone: edges of -8, -31, 8 and 8
  // would give 16 by 39. FALSE means that no menu is counted.
  AdjustWindowRectEx(&rect, kChildFrameStyle, FALSE, kChildFrameExStyle);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

Document::Document(DocKind kind) : m_kind(kind), m_reloadAfterSave(Preferences().Undo_ReloadAfterSave) {}

Document::~Document() = default;

void Document::GetTypeName(String& name) { name = ""; }

void Document::GetTypeDisplayName(String& name) { name = KindDisplayName(m_kind); }

uint16_t Document::GetTypeIcon() { return KindIcon(m_kind); }

Status Document::GetWindowClassInfo(WindowClassInfo& info) { return KindWindowClassInfo(m_kind, info); }

String KindDisplayName(DocKind kind) {
  String name;
  if (kind == DocKind::kBitmap) name.LoadString(kBitmapDisplayNameId);
  if (kind == DocKind::kAnimation) name.LoadString(kAnimationDisplayNameId);
  return name;
}

uint16_t KindIcon(DocKind kind) {
  if (kind == DocKind::kBitmap) return kBitmapIconId;
  if (kind == DocKind::kAnimation) return kAnimationIconId;
  return 0;
}

Status KindWindowClassInfo(DocKind kind, WindowClassInfo& info) {
  // Fails before info is touched. Past this test, a kind other than bitmap gets the animation
  // window class.
  if (kind == DocKind::kNone) return kStatusFailed;
  info.extension = "";
  info.typeName = KindDisplayName(kind);
  info.iconId = KindIcon(kind);
  info.className = kind == DocKind::kBitmap ? kBitmapWindowClass : kAnimationWindowClass;
  return kStatusOk;
}

void Document::GetTitleSuffix(String& suffix) {
  // Needs both the lowest title flag and disabled undo. The separating space is added after the
  // text has loaded, so a failed load leaves the suffix as it was.
  if ((Preferences().Window_TitleFlags & 1) == 0 || m_undoDisabled == 0) return;
  String text;
  if (!text.LoadString(kUndoDisabledSuffixId)) return;
  suffix += " ";
  suffix += text;
}

String ConvertedFrameName(const String& title) {
  int dot = title.ReverseFindChar('.');
  int slash = title.FindOneOf("/\\") < 0 ? -1 : std::max(title.ReverseFindChar('/'), title.ReverseFindChar('\\'));
  // A dot in a folder name is no extension, and neither is a leading dot: "cat.gif" gives "cat",
  // while "art.old/cat" and ".gif" stay whole. A folder before the name is kept.
  if (dot <= 0 || dot < slash) return title;
  return title.Left(dot);
}

void PrepareConvertedData(DocData& copy, const String& title) {
  // With no export plugin, ChooseSaveFormat cannot reuse a format and has to ask for one. Both
  // plugins are cleared even for content without frames.
  copy.SetSourcePlugin(DocDataBase::kNoPlugin);
  copy.SetExportPlugin(DocDataBase::kNoPlugin);
  if (copy.FrameCount() < 1) return;
  copy.SetFrameDelay(0, TimeSpan(kConvertedFrameDelayNs));
  copy.SetFrameName(0, ConvertedFrameName(title).c_str());
}

void Document::SetData(DocData* data) {
  // Held from the assignment to the last window, so another holder of this lock does not meet
  // windows that are half switched to the new content.
  m_views.Lock();
  m_data = data;
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    auto* window = dynamic_cast<ImageWin*>(view.Get());
    if (!window) continue;
    // The canvas shares the window's view, so both follow at once.
    window->GetImageView()->SetData(data);
  }
  m_views.Unlock();
}

void Document::UpdateView(MDIChildWin* view, LPARAM, LPARAM now) {
  if (auto* window = dynamic_cast<ImageWin*>(view)) window->RedrawAll(now ? TRUE : FALSE);
}

// The hint is the address of a DocHint on the sender's stack, so it is read within this call and
// must not be kept. A null hint does nothing.
void Document::UpdateViewNow(MDIChildWin* view, LPARAM hint) {
  auto* window = dynamic_cast<ImageWin*>(view);
  if (window && hint) ApplyHint(*window, *reinterpret_cast<const DocHint*>(hint));
}

// Bitmaps take the masks and ignore the frames. For an animation, the reel item of each named
// frame is refreshed, but the window's update runs just for a whole-document hint or when its
// current frame is named: a window on frame 2 ignores the masks of a hint for frames from 3 on.
void Document::ApplyHint(ImageWin& window, const DocHint& hint) {
  if (m_kind == DocKind::kBitmap) {
    window.Update(hint.changed, hint.invalid, hint.now);
    return;
  }
  if (m_kind != DocKind::kAnimation) return;
  const uint32_t current = window.GetImageView()->CurrentFrame();
  bool shown = false;
  ForEachHintFrame(hint, FramesOf(m_data), [&](uint32_t frame) {
    window.RefreshReelItem(frame);
    shown = shown || frame == current;
  });
  if (hint.kind == DocHint::kWholeDocument || shown) window.Update(hint.changed, hint.invalid, hint.now);
}

void Document::UpdateAllViewsNow(MDIChildWin* sender, LPARAM hint) {
  const auto* notice = reinterpret_cast<const DocHint*>(hint);
  // Reels are marked first and the lock is released before the base sends the hint out.
  if (m_kind == DocKind::kAnimation && notice && notice->kind <= DocHint::kFramesFrom) {
    m_views.Lock();
    for (int32_t i = 0; i < m_views.GetCount(); ++i) {
      RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
      auto* window = dynamic_cast<ImageWin*>(view.Get());
      // The sender's reel is left alone; a null sender, as UpdateFrame and UpdateFrames pass,
      // exempts no window.
      CtlReel* reel = window && view.Get() != sender ? window->GetReel() : nullptr;
      if (!reel) continue;
      if (notice->kind == DocHint::kWholeDocument) {
        reel->MarkAllStale();
      } else {
        ForEachHintFrame(*notice, FramesOf(m_data), [reel](uint32_t frame) { reel->MarkStale(static_cast<int>(frame)); });
      }
    }
    m_views.Unlock();
  }
  Doc::UpdateAllViewsNow(sender, hint);
}

void Document::UpdateAllWindows(uint32_t changed, uint32_t invalid, uint32_t now) {
  DocHint hint;
  SetMasks(hint, DocHint::kWholeDocument, changed, invalid, now);
  // Calls the base directly and so bypasses the override above: the reels are not marked stale by
  // this path.
  Doc::UpdateAllViewsNow(nullptr, reinterpret_cast<LPARAM>(&hint));
}

void Document::UpdateFrame(uint32_t frame, uint32_t changed, uint32_t invalid, uint32_t now) {
  DocHint hint;
  SetMasks(hint, DocHint::kOneFrame, changed, invalid, now);
  hint.frame = frame;
  UpdateAllViewsNow(nullptr, reinterpret_cast<LPARAM>(&hint));
}

void Document::UpdateFrames(const FrameLayerSelection& selection, uint32_t changed, uint32_t invalid, uint32_t now) {
  DocHint hint;
  SetMasks(hint, DocHint::kFrameList, changed, invalid, now);
  hint.selection = selection;
  UpdateAllViewsNow(nullptr, reinterpret_cast<LPARAM>(&hint));
}

void Document::InvalidateFrames(const FrameLayerSelection& selection, bool now) {
  if (m_kind == DocKind::kAnimation) {
    UpdateFrames(selection, 0, 8, now ? 0x48 : 0);
  } else {
    // A bitmap has no use for the selection, so the whole document is invalidated.
    UpdateAllWindows(0, 8, now ? 8 : 0);
  }
}

void Document::RedrawCurrentFrame(bool now) {
  if (m_kind != DocKind::kAnimation) {
    UpdateAllWindows(0, 8, now ? 8 : 0);
    return;
  }
  RefPtr<MDIChildWin> active = GetActiveView();
  auto* window = dynamic_cast<ImageWin*>(active.Get());
  // The active window decides the frame, or 0 when it is no image window. Other windows run their
  // update if they show that same frame.
  const uint32_t frame = window ? window->GetImageView()->CurrentFrame() : 0;
  UpdateFrame(frame, 0, 8, now ? 0x48 : 0);
}

Status Document::NewWindow(const char* name, BOOL, DocData* data, const RECT* rect) {
  if (m_kind == DocKind::kNone || !data) return kStatusFailed;
  // Set before the window opens, and kept even if opening fails.
  m_data = data;
  RefPtr<ImageWin> window(m_kind == DocKind::kBitmap ? static_cast<ImageWin*>(new BmpImageWin(data))
                                                     : static_cast<ImageWin*>(new AnmImageWin(data)));
  window->SetTimerEngine(GetDocumentServices().timers);
  String title = name ? name : "";
  if (title.IsEmpty()) {
    String base;
    base.LoadString(m_kind == DocKind::kBitmap ? kUntitledBitmapId : kUntitledAnimationId);
    // The number is used up even when the window then fails to open. The generated title goes to
    // the window, while OpenWindow still gets the caller's own name beside it.
    title.Format("%s%u", base.c_str(), ++g_untitledCount);
  }
  float zoom = 1.0f;
  RECT place{};
  // A rectangle without width or height is read as a point, not a size.
  const bool placed = !rect || rect->right == rect->left || rect->bottom == rect->top;
  if (placed) {
    CalcWindowPlacement(*data, place, zoom);
    if (rect) {
      // Centred on the given point, never above or left of the workspace.
      const int32_t width = place.right - place.left, height = place.bottom - place.top;
      // For the point 300, 200 and a computed window of 400 by 300, left is 100 and top is 50; a
      // point at 100, 100 would give 0 and 0.
      const int32_t left = std::max(0, static_cast<int32_t>(rect->left) - width / 2);
      const int32_t top = std::max(0, static_cast<int32_t>(rect->top) - height / 2);
      place = RECT{left, top, left + width, top + height};
    }
  } else {
    place = *rect;
  }
  const Status status = OpenWindow(window.Get(), title.c_str(), name, &place);
  if (status != 0) return status;
  // Applied once the window is open. A caller that gave a real rectangle gets zoom 1, since no
  // placement was computed.
  window->SetZoom(zoom, nullptr, TRUE, FALSE, FALSE, TRUE);
  return 0;
}

// Opens another window on the same content. The place is the caller's rectangle, else a step down
// and right from the active window, else a fresh placement when that window is maximised or there
// is none to follow.
Status Document::NewWindowFrom(const RECT* rect) {
  if (m_kind == DocKind::kNone || !m_data) return kStatusFailed;
  RefPtr<MDIChildWin> active = GetActiveView();
  auto* source = dynamic_cast<ImageWin*>(active.Get());
  RefPtr<ImageWin> window(m_kind == DocKind::kBitmap ? static_cast<ImageWin*>(new BmpImageWin(m_data))
                                                     : static_cast<ImageWin*>(new AnmImageWin(m_data)));
  window->SetTimerEngine(GetDocumentServices().timers);
  if (source) {
    window->CopyViewState(source);
    window->SetReelSplitPosition(source->ReelSplitPosition());
  }
  float zoom = 1.0f;
  RECT place{};
  MDIFrame* frame = MDIFrame::GetMain();
  HWND workspace = frame ? frame->GetClientWindow() : HWND();
  if (rect) {
    place = *rect;
  } else if (source && source->GetHandle() && workspace && !IsZoomed(source->GetHandle())) {
    zoom = source->GetImageView()->zoom;
    GetWindowRect(source->GetHandle(), &place);
    // GetWindowRect answers in screen coordinates, but a child window is placed in those of the
    // workspace. The RECT is converted as its two corner points.
    MapWindowPoints(HWND(), workspace, reinterpret_cast<POINT*>(&place), 2);
    const int32_t stepX = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
    const int32_t stepY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    OffsetRect(&place, stepX, stepY);
    // Running over either edge resets both axes and keeps the size: 500 to 900 across and 100 to
    // 400 down in a workspace 800 wide becomes 0 to 400 and 0 to 300.
    RECT area{};
    GetClientRect(workspace, &area);
    // A step that runs off the workspace starts again at its corner.
    if (place.right > area.right || place.bottom > area.bottom) OffsetRect(&place, -place.left, -place.top);
  } else {
    // Type 3 keeps the source window's zoom. Without a source, the negative value makes
    // CalcWindowPlacement take the zoom from the preferences.
    const float sourceZoom = source ? source->GetImageView()->zoom : -1.0f;
    CalcWindowPlacement(*m_data, place, zoom, source ? 3u : kZoomTypeFromPrefs, sourceZoom);
  }
  if (const Status status = OpenWindowFor(window.Get(), &place); status != 0) return status;
  window->SetZoom(zoom, nullptr, TRUE, FALSE, FALSE, TRUE);
  return 0;
}

// Computes the outer window rectangle and the zoom together. Frame and chrome are measured first
// because they limit the room left for the image, and they are added back to the resulting client
// size at the end.
void Document::CalcWindowPlacement(DocData& data, RECT& rect, float& zoom, uint32_t zoomType, float zoomValue) {
  MDIFrame* frame = MDIFrame::GetMain();
  // Used as it stands when there is no main frame or workspace window.
  RECT workspace{0, 0, 640, 480};
  if (frame && frame->GetClientWindow()) GetClientRect(frame->GetClientWindow(), &workspace);
  const SIZE frameSize = ChildFrameSize();
  SIZE chrome = NewWindowChrome();
  if (m_kind == DocKind::kAnimation && Preferences().View_Reel_Show) {
    chrome.cy += CtlReel::PaneHeightFor(static_cast<int32_t>(data.Info().width), static_cast<int32_t>(data.Info().height),
                                        workspace.bottom - workspace.top) +
                ImageWin::ReelBarThickness();
  }
  const PlacementLimits limits =
      WorkspaceLimits(workspace.right - workspace.left, workspace.bottom - workspace.top, frameSize, chrome);
  RefPtr<TiledBitmap> cell;
  // The cell of layer 0, frame 0 stands for the whole document; 1 by 1 remains if it cannot be
  // locked, so the placement still has a size to work with.
  int32_t width = 1, height = 1;
  if (data.LayerCount() > 0 && data.FrameCount() > 0 && data.LockCell(cell, 0, 0) == kStatusOk) {
    width = cell->Width();
    height = cell->Height();
  }
  const FrameSettings& prefs = Preferences();
  // Both sentinels are resolved here: the special type and any negative zoom fall back to the
  // preferences, each on its own.
  if (zoomType == kZoomTypeFromPrefs) zoomType = prefs.ImageWin_ZoomType;
  if (zoomValue < 0.0f) zoomValue = prefs.ImageWin_Zoom;
  PlacementResult result;
  if (zoomType == 0) {
    result = FitPlacement(width, height, limits);
  } else if (zoomType == 3) {
    result = FixedZoomPlacement(width, height, zoomValue, limits);
  } else {
    // Types other than 0 and 3 take the largest client area. The zoom then comes from the
    // preference, not from zoomValue.
    result.zoom = ClampZoom(prefs.ImageWin_Zoom);
    result.clientWidth = limits.largestWidth;
    result.clientHeight = limits.largestHeight;
  }
  zoom = result.zoom;
  // A client of 400 by 300 with a frame of 16 by 39 and chrome of 20 by 40 makes a window of 436
  // by 379 before the cascade places it.
  rect = g_cascade.Place(
      RECT{0, 0, result.clientWidth + frameSize.cx + chrome.cx, result.clientHeight + frameSize.cy + chrome.cy},
      workspace);
}

void Document::SetBusy(bool busy) {
  // Compared before the base stores the new state; afterwards a repeated call could not be told
  // from a change.
  const bool changed = (IsBusy() != 0) != busy;
  ProgressOwner::SetBusy(busy);
  if (!changed) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (HWND below = WindowFromPoint(cursor)) {
    // The system asks for a cursor when the mouse moves, so a resting pointer would keep its old
    // shape. Sending the hit test and its result by hand makes the window below choose again.
    const LRESULT hit = SendMessageA(below, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y));
    SendMessageA(below, WM_SETCURSOR, static_cast<WPARAM>(below.raw()), MAKELPARAM(hit, WM_MOUSEMOVE));
  }
  // Runs at the start and at the end of a task, so no old position is left in the bar.
  SetProgress(0.0f);
}

void Document::ShowStatus(uint32_t kind) {
  // A document that is not the active owner shows its text just for kinds 1 and 2.
  if (!m_activeOwner && kind != 1 && kind != 2) return;
  ShowText(StatusText(), HoldTime());
}

void Document::ShowText(const String& text, uint32_t holdMilliseconds) {
  if (ViewFrame* frame = MainViewFrame()) frame->ShowStatusMessage(text, holdMilliseconds);
}

void Document::SetActive(bool active) {
  m_activeOwner = active ? 1 : 0;
  ViewFrame* frame = MainViewFrame();
  if (LayerPanel* layers = frame ? frame->GetLayerList() : nullptr) layers->RefreshControls();
  m_views.Lock();
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    if (auto* image = dynamic_cast<ImageWin*>(view.Get())) {
      // Image windows show or hide their progress strip; other document windows are merely laid
      // out again.
      image->ShowProgressStrip(active);
    } else if (auto* window = dynamic_cast<DocMdiChild*>(view.Get())) {
      window->Layout();
    }
  }
  m_views.Unlock();
}

void Document::SetProgress(float percent) {
  m_views.Lock();
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    if (auto* image = dynamic_cast<ImageWin*>(view.Get())) {
      // The fraction is cut off, not rounded: 37.9 shows as 37.
      image->ProgressStrip().bar.SetPos(static_cast<int>(percent), TRUE, TRUE);
    }
  }
  m_views.Unlock();
}

void Document::SetStatusText(const String& text, bool redrawNow) {
  m_views.Lock();
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    if (auto* image = dynamic_cast<ImageWin*>(view.Get())) {
      image->ProgressStrip().bar.SetText(text.c_str(), TRUE, redrawNow ? TRUE : FALSE);
    }
  }
  m_views.Unlock();
}

// With resize, the placement is computed anew, either fitted or at the present zoom. With fitZoom
// alone, the window keeps its size and the image is scaled to its canvas.
void Document::FitWindows(bool resize, bool fitZoom) {
  if (!resize && !fitZoom) return;
  m_views.Lock();
  for (int32_t i = 0; i < m_views.GetCount(); ++i) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(i);
    auto* window = dynamic_cast<ImageWin*>(view.Get());
    DrBmpWin* canvas = window ? window->GetCanvas() : nullptr;
    ImageView* imageView = window ? window->GetImageView().Get() : nullptr;
    if (!canvas || !imageView || !imageView->Data()) continue;
    float zoom = imageView->zoom;
    RECT place{};
    if (resize) {
      CalcWindowPlacement(*imageView->Data(), place, zoom, fitZoom ? 0 : 3, fitZoom ? -1.0f : imageView->zoom);
    } else {
      RECT client{};
      GetClientRect(canvas->GetHandle(), &client);
      imageView->Layout(nullptr);
      // The smaller ratio lets the whole image fit: a client of 800 by 600 and an image of 400 by
      // 200 give 2 and 3, so the zoom is 2.
      zoom = std::min(static_cast<float>(client.right) / static_cast<float>(imageView->imageWidth),
                      static_cast<float>(client.bottom) / static_cast<float>(imageView->imageHeight));
    }
    window->SetZoom(zoom, nullptr, TRUE, FALSE, FALSE, FALSE);
    if (resize) {
      // Takes just the size; the position that the cascade put into place is ignored.
      SetWindowPos(window->GetHandle(), HWND(), 0, 0, place.right - place.left, place.bottom - place.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    }
    window->Update(0x180, 0x3f, 8);
  }
  m_views.Unlock();
}

int32_t Document::CanClose() {
  // A second close of the same document while the first one waits.
  if (m_closing) return kCancelled;
  if (IsBusy()) {
    String format, text;
    format.LoadString(kBusyCloseQuestionId);
    text.Format(format.c_str(), GetTitle().c_str());
    AppServices* services = AppServices::Get();
    MDIFrame* frame = MDIFrame::GetMain();
    // Without the services the question cannot be asked, and the answer counts as no, so the
    // document stays open.
    const int answer = services ? services->ShowMessageBox(frame ? frame->GetHandle() : HWND(), text.c_str(),
                                                           services->GetTitle().c_str(), kBusyCloseQuestionType,
                                                           kBusyCloseFlags, kBusyCloseBoxId)
                                : IDNO;
    if (answer != IDYES) return kCancelled;
    // The loop may close windows and release the document meanwhile.
    const RefPtr<Document> self(this);
    // Set before the wait, because the messages dispatched there can ask to close this document
    // again; the test at the top then refuses.
    m_closing = 1;
    CancelProgressTask(*this, false);
    WaitUntilIdle(*this);
    m_closing = 0;
  }
  return MDIDoc::QueryClose();
}

int32_t Document::ChooseSaveFormat(bool askAlways) {
  // Leaves its result in m_saveFormatName, m_savePlugin and m_saveOptions, which Save reads. A
  // refused dialog clears all three, so no earlier choice can be used by mistake.
  m_saveFormatAsked = false;
  ViewFrame* frame = MainViewFrame();
  if (!frame || !m_data) return kFormatCancelled;
  PluginCatalog& catalog = frame->GetCommandProcessor().Frame().Catalog();
  const int32_t own = m_data->ExportPlugin();
  // The document's own format is reused without asking. Name and plugin stay empty because Save
  // then takes the document's path and own plugin.
  if (own != DocDataBase::kNoPlugin && !askAlways) {
    m_saveFormatName = String();
    m_savePlugin = DocDataBase::kNoPlugin;
    catalog.LoadSaveOptions(*m_data, own, Preferences().Save_TransferImportParams == 0, nullptr, m_saveOptions);
    return kFormatChosen;
  }
  DocumentSaving* saving = GetDocumentServices().saving;
  String name;
  int32_t plugin = DocDataBase::kNoPlugin;
  m_saveOptions.Clear();
  if (!saving || !saving->RunSaveAs(*this, name, plugin, m_saveOptions)) {
    m_saveFormatName = String();
    m_savePlugin = DocDataBase::kNoPlugin;
    m_saveOptions.Clear();
    return kFormatCancelled;
  }
  m_saveFormatName = name;
  m_savePlugin = plugin;
  // Makes Save prefer the dialog's choice over the document's own format. A document without a
  // format needs no such mark, as Save has nothing else to use.
  m_saveFormatAsked = askAlways;
  return kFormatChosen;
}

Status Document::Save(uint32_t saveMode) {
  DocumentSaving* saving = GetDocumentServices().saving;
  if (!saving || !m_data) return kStatusFailed;
  const int32_t own = m_data->ExportPlugin();
  // Own path and plugin go together, and so do the chosen name and plugin; the two sources are not
  // mixed.
  const bool hasOwn = own != DocDataBase::kNoPlugin && !m_saveFormatAsked;
  const String name = hasOwn ? GetPath() : m_saveFormatName;
  ParameterSet options;
  Status status = options.CopyFrom(m_saveOptions);
  if (status == kStatusOk) {
    // The name and options are locals passed by address, so the pointers hold good only until this
    // method returns.
    status = saving->SubmitSave({static_cast<int32_t>(GetId()), &name, hasOwn ? own : m_savePlugin, &options, saveMode});
  }
  // A failed copy or submission starts no save, so a close that waits for one must not stay
  // pending.
  if (status != kStatusOk) saving->ClearPendingClose();
  return status;
}

// Unregister comes last because the steps before it still need the content and the document's id:
// the task is cancelled, the layer panel emptied, the timer clients removed and the undo history
// dropped by id.
void Document::Close() {
  CancelProgressTask(*this, true);
  ViewFrame* frame = MainViewFrame();
  if (frame) {
    if (LayerPanel* layers = frame->GetLayerList()) layers->Fill(nullptr, false);
  }
  // Playing windows would otherwise keep ticking on content that is gone.
  TimerEngine* timers = GetDocumentServices().timers;
  if (timers && m_data && m_kind != DocKind::kNone) timers->RemoveDocDataClients(m_data);
  if (frame) ExecuteCommand(frame->GetCommandProcessor(), kCmdDropHistory, static_cast<int32_t>(GetId()));
  MDIDoc::Unregister();
}
