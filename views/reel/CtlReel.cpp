/*
 * Shows the frames of one document window as a single row of thumbnail cells and turns clicks,
 * menu picks and drops into commands on that document. SetWindow fills the cells; layouts, scrolls
 * and finished jobs lead to PlanThumbnails, which asks MakeJob for pictures, and the render
 * thread's reply returns through WindowProc to OnThumbnailDone. Item pictures, their flags and the
 * job counts are worked on under one recursive lock, so these methods can call each other while
 * holding it. Frames are not edited here directly: moves, copies, insertions and deletions run as
 * document commands.
 */
#include "views/reel/CtlReel.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/Array.h"
#include "framework/core/base/TextMeasure.h"
#include "framework/core/base/TimeSpan.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/app/Application.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "app/preferences/PreferenceRecords.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/FileList.h"
#include "operations/progress/ProgressOwner.h"
#include "operations/render/RenderThread.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "views/dragdrop/DropTargets.h"
#include "views/frame/MainViewFrame.h"
#include "views/frame/ViewFrame.h"
#include "views/reel/ThumbJob.h"
#include "views/rulers/Ruler.h"
#include "views/status/SpanLines.h"

namespace {
constexpr int32_t kNotHandled = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kGridOptions = 0x74;
// The first two menus are for right clicks in the reel, the other two for a drop that asks: 208
// when it lands on a cell, 209 when it lands anywhere else.
constexpr UINT kItemsMenu = 211;
constexpr UINT kFreeSpaceMenu = 210;
constexpr UINT kItemDropMenu = 208;
constexpr UINT kClientDropMenu = 209;
constexpr UINT kDeleteQuestion = 5094;
constexpr uint32_t kDeleteBoxId = 0x400C;
constexpr int32_t kDeleteSelectedFrames = 269;
constexpr int32_t kInsertSpecialFrames = 169;
constexpr UINT kCmdInsertSpecial = 17000;
constexpr UINT kInsertFramesDialog = 14157;
constexpr UINT kTipNamed = 5475;
constexpr UINT kTipUnnamed = 5476;
constexpr UINT kAlwaysEnabled = 17002;
// Only frames this far ahead of the current one keep their pictures while playing.
constexpr int32_t kPlaybackAhead = 299;
// A new current frame chosen in the reel: strip and canvas, the strip at once.
constexpr uint32_t kPickedChanged = 0x80;
constexpr uint32_t kPickedInvalid = 0x88;
constexpr uint32_t kPickedNow = 0x80;

// Commands the reel passes to the main window with the state the frame gives them.
constexpr UINT kFrameCommands[] = {14161, 14163, 14164, 14165, 14166, 14167, 14168, 14169, 14171, 14172,
                                   14447, 14448, 14449, 14450, 14557, 14977, 14993, 17456};

// The process-wide item ids; a reply finds its item by the id's distance from the first.
uint32_t g_nextId = 0;

bool IsFrameCommand(UINT command) {
  return std::find(std::begin(kFrameCommands), std::end(kFrameCommands), command) != std::end(kFrameCommands);
}

// Null while the application services do not exist; callers test the handle before they send to
// it.
HWND MainWindow() {
  AppServices* services = AppServices::Get();
  return services ? services->GetMainWnd() : HWND();
}

// Fills through the opaque background of an empty text, so no brush has to be made or deleted. An
// empty or inverted rectangle draws nothing, which lets DrawPicture and DrawItem pass border
// strips of zero width.
void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const COLORREF old = SetBkColor(dc, color);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(dc, old);
}

String TextOf(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// The font belongs to the cache or to the system, so the reel must not delete it. The stock font
// steps in when there is no module, no cache or no small font yet.
HFONT CaptionFont() {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  return cache && cache->smallFont ? cache->smallFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A bold copy of the font, the caller's to delete; null when it cannot be made.
HFONT BoldCopyOf(HFONT font) {
  LOGFONTA face{};
  // For a font GetObject returns the number of bytes it wrote; anything but a full LOGFONT means
  // the handle was no usable font.
  if (GetObjectA(font, sizeof face, &face) != static_cast<int>(sizeof face)) return HFONT();
  face.lfWeight = FW_BOLD;
  return CreateFontIndirectA(&face);
}

// Null without a cache; DrawPicture then paints the plain button face instead of the hatch.
HBRUSH HatchBrush() {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  return cache ? cache->sysHatchBrushes[COLOR_BTNSHADOW] : HBRUSH();
}

// Measures on the screen's device context. The old font goes back in before the context is
// released, so that the measured font is not left selected in it.
int32_t FontHeight(HFONT font) {
  const HDC dc = GetDC(HWND());
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
  return metrics.tmHeight;
}
}  // namespace

// Both switches are read from the preferences at construction. Thumbnails can be turned on or off
// later through SetThumbnailsOff.
CtlReel::CtlReel()
    : GridCtl(5, 5, 5, 5, kGridOptions, 20, 20),
      m_thumbnailsOff(Preferences().CtlReel_BitmapThumbnails == 0),
      m_noDragScroll(Preferences().CtlReel_DragScroll == 0) {}

CtlReel::~CtlReel() = default;

Status CtlReel::Create(Window* parent, DWORD style, int x, int y, int width, int height, UINT id) {
  // Dead area, font and text height are set before the window exists, so that a layout run during
  // creation already sizes its cells with the real text height.
  m_bounds = Preferences().CtlReel_DeadArea;
  m_font = CaptionFont();
  m_textHeight = FontHeight(m_font);
  const Status status = GridCtl::Create(parent, style | 0x0F00, 0, x, y, width, height, id);
  if (status != 0) return status;
  // Registered only once the window has been created; OnDestroy takes the registration back while
  // the handle is still valid.
  SetDropFrameTarget(GetHandle(), 1);
  return 0;
}

// Adds the sunken edge above and below to the height of the reel itself: with an edge of 2 pixels
// the pane is 4 higher than ReelHeightFor returns.
int32_t CtlReel::PaneHeightFor(int32_t imageWidth, int32_t imageHeight, int32_t workspaceHeight) {
  return ReelHeightFor(imageWidth, imageHeight, TextHeight(HFONT()), DigitWidth(HFONT()),
                       GetSystemMetrics(SM_CYHSCROLL), workspaceHeight) +
         2 * GetSystemMetrics(SM_CYEDGE);
}

void CtlReel::OnDestroy() {
  ClearDropTargets(GetHandle());
  Application* application = Application::Get();
  // Keyboard navigation was pointed at this window when it took the focus; it must not keep a
  // handle that is about to die.
  if (application && application->currentModeless == GetHandle()) application->currentModeless = HWND();
  // Set before the items go: from here on PlanThumbnails returns at once and MakeJob fails, so no
  // new job is posted for a reel being torn down.
  m_closing = true;
  RemoveAll(false);
  m_window = nullptr;
  GridCtl::OnDestroy();
}

// Null without a window, and also for a document window that does not implement ReelHost; callers
// test for both with one check.
ReelHost* CtlReel::Host() const { return dynamic_cast<ReelHost*>(m_window.Get()); }

DocData* CtlReel::Content() const { return m_window ? m_window->GetDocData() : nullptr; }

Doc* CtlReel::FramesDocument() { return m_window ? m_window->GetDoc() : nullptr; }

int32_t CtlReel::DocumentId() const {
  Doc* document = m_window ? m_window->GetDoc() : nullptr;
  // Without a document the commands get kCmdAnyKey in place of an id.
  return document ? static_cast<int32_t>(document->GetId()) : kCmdAnyKey;
}

bool CtlReel::IsPlaying() const { return m_window && m_window->IsPlaying(); }

BOOL CtlReel::IsBusy() {
  // Progress belongs to the document, so an operation started from another view of it counts as
  // well. A document that is no ProgressOwner is never busy.
  auto* owner = m_window ? dynamic_cast<ProgressOwner*>(m_window->GetDoc()) : nullptr;
  return owner && owner->IsBusy() ? TRUE : FALSE;
}

// Refill.

Status CtlReel::SetWindow(DocMdiChild* window) {
  // Held over the whole refill, so that the items, the id range and the window change as one step.
  // PlanThumbnails below takes the same recursive lock again.
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  // Tracking ends before the items are removed, as a drag under way could still refer to them.
  CancelTracking(GetHandle());
  RemoveAll(false);
  // Ids go on counting across refills and reels, so a late reply for a removed item finds no
  // match. If the old items had ids 0 to 9 and the new ones have 10 to 14, a reply for 7 is out of
  // range while 12 means the third cell.
  m_firstId = g_nextId;
  m_window = window;
  DocData* content = Content();
  // Windows of other kinds, or without content, leave the reel empty and m_window null, which the
  // other methods take as having no document.
  if (!window || (window->GetDocKind() != 1 && window->GetDocKind() != 2) || !content) {
    m_window = nullptr;
  } else {
    m_thumbnailBox = ReelThumbnailBox(Preferences().CtlReel_GenImageSize, static_cast<int32_t>(content->Info().width),
                                      static_cast<int32_t>(content->Info().height));
    // The content stays locked while its frames are counted and their cells are made and inserted,
    // so that the number of cells fits one state of it.
    content->Lock();
    const int64_t count = content->FrameCount();
    std::vector<PUISelItem*> items;
    items.reserve(static_cast<size_t>(count));
    for (int64_t frame = 0; frame < count; ++frame) {
      auto* item = new ReelFrameItem;
      item->frame = static_cast<uint32_t>(frame);
      item->id = g_nextId++;
      items.push_back(item);
    }
    Items().InsertRange(0, items);
    content->Unlock();
    RefPtr<ImageView> view = window->GetImageView();
    // The view's frame is limited to the last cell: frame 12 with 10 frames gives cell 9. With no
    // frames the result is -1, which the count test below keeps away from Item.
    const int64_t current = view ? std::min<int64_t>(view->CurrentFrame(), count - 1) : 0;
    if (count > 0) {
      SetFocusItem(Item(static_cast<int>(current)), true);
      Items().Select(Item(static_cast<int>(current)));
    }
  }
  // In an empty reel the last id lies one below the first, or wraps round when no id was ever
  // given out. ItemOfId therefore checks the count before it looks at the range.
  m_lastId = g_nextId - 1;
  // The layout sets the cell width, which the ruler and the planning that follow work with.
  Relayout();
  UpdateRuler();
  PlanThumbnails(false);
  return 0;
}

// The ruler.

void CtlReel::UpdateRuler() {
  if (!m_ruler) return;
  const int32_t count = Items().Count();
  // The ruler starts where the cells start, shifted left by the scroll position. Ten cells of 80
  // pixels scrolled by 160 give an origin of -160 and a length of 800.
  m_ruler->SetGeometry(-Horizontal().GetPos(), Geometry().CellWidth() * count, count);
  m_ruler->Refresh();
}

bool CtlReel::OnRulerScroll(const NMHDR& header) {
  // Codes outside the known list are refused before the cast below, as only those notifications
  // are read as a RulerPanNotify.
  if (!m_ruler || header.hwndFrom != m_ruler->GetHandle() ||
      std::find(std::begin(kRulerScrollCodes), std::end(kRulerScrollCodes), header.code) == std::end(kRulerScrollCodes)) {
    return false;
  }
  const bool keep = header.code == kRulerScrollKeepRuler;
  // Raised for the length of MoveBar: a MsgContentScrolled arriving meanwhile would otherwise make
  // WindowProc reset the ruler that is driving this scroll.
  m_scrollKeepsRuler = keep;
  MoveBar(Horizontal(), reinterpret_cast<const RulerPanNotify&>(header).scroll);
  m_scrollKeepsRuler = false;
  if (!keep) UpdateRuler();
  PlanThumbnails(false);
  return true;
}

// Layout.

bool CtlReel::CaptionWanted() const {
  const FrameSettings& prefs = Preferences();
  return prefs.CtlReel_ShowFrameName || prefs.CtlReel_ShowFrameNum || prefs.CtlReel_ShowFrameDelay;
}

void CtlReel::PlaceCells(int, int clientHeight) {
  DocData* content = Content();
  const int32_t width = content ? static_cast<int32_t>(content->Info().width) : 0;
  const int32_t height = content ? static_cast<int32_t>(content->Info().height) : 0;
  // Without content the picture size is passed as 0 by 0; ReelLayoutFor gets the client height,
  // the caption's height and the picture's shape and decides the cell from them.
  const ReelCellLayout cells = ReelLayoutFor(clientHeight, m_textHeight, CaptionWanted(), width, height);
  EditGeometry().SetMargins(cells.margin, cells.margin, cells.margin, cells.margin);
  SetItemSize(cells.width, cells.height);
  // An eighth of the cell's width, but at least 1: cells of 96 pixels give 12, cells of 4 pixels
  // give 1 rather than 0.5.
  m_speedScale = std::max(1.0f, static_cast<float>(cells.width) * 0.125f);
}

void CtlReel::Layout(int clientWidth, int clientHeight) {
  // The cells are sized as if the bar were shown: sized by the height the bar
  // leaves, they would show and hide the bar in turn for ever.
  const bool barShown = GetHandle() && (GetWindowLongA(GetHandle(), GWL_STYLE) & WS_HSCROLL) != 0;
  int firstShown = 0, shown = 0;
  // Asked before PlaceCells changes the cell size; afterwards the same scroll position would name
  // a different cell.
  GetVisibleRange(&firstShown, &shown, nullptr);
  PlaceCells(clientWidth, barShown ? clientHeight : std::max(0, clientHeight - GetSystemMetrics(SM_CYHSCROLL)));
  // One row with a column for each frame, and no row at all when the reel is empty.
  EditGeometry().SetColumnsAndRows(Items().Count(), Items().Count() > 0 ? 1 : 0);
  GridCtl::Layout(clientWidth, clientHeight);
  // New cell sizes keep the cell that was first in view at the left edge.
  const int keptAt = firstShown * Geometry().CellWidth();
  // If cell 12 was first in view and cells are now 90 wide, the bar moves to 1080. Nothing is
  // moved when no cell was in view, or when the remembered cell no longer exists.
  if (shown > 0 && firstShown < Items().Count() && Horizontal().GetPos() != keptAt) {
    Horizontal().SetPos(keptAt, TRUE);
    InvalidateRect(GetHandle(), nullptr, FALSE);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
    // Each layout puts the limit on jobs in flight back to its standard value before it plans.
    m_jobCap = kJobCap;
  }
  // Planning can lead back into a layout; the flag makes the inner layout skip its own planning,
  // so the two cannot call each other endlessly.
  if (!m_inLayout) {
    m_inLayout = true;
    PlanThumbnails(false);
    m_inLayout = false;
  }
  UpdateRuler();
}

// Planning.

ReelRange CtlReel::PlanningRange() {
  int first = 0, count = 0;
  GetVisibleRange(&first, &count, nullptr);
  // The range is worked out from the visible cells, the picture height inside both margins and the
  // preferences for how far before and after to go. TrimThumbnails uses the same range to decide
  // what may stay.
  const FrameSettings& prefs = Preferences();
  return ReelPlanningRange(first, count, Items().Count(), Geometry().CellHeight() - 2 * Geometry().LeftMargin(),
                           prefs.CtlReel_GenImagesBefore, prefs.CtlReel_GenImagesAfter, prefs.CtlReel_GenImagesAll != 0);
}

void CtlReel::PlanThumbnails(bool limitByTime) {
  // Cheap refusals before the lock is taken: thumbnails turned off, no cells, planning suspended
  // by SetCurrentFrame, or the window closing.
  if (m_thumbnailsOff || Items().Count() == 0 || m_planningSuspended || m_closing) return;
  const bool playing = IsPlaying();
  // The time limit applies only while playback runs and the reel follows it. Once the user has
  // scrolled during playback, cells are asked for without gaps.
  const bool limit = limitByTime && playing && !m_notFollowing;
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  // With exactly as many jobs as the cap allows the walk still runs: MakeJob then posts nothing,
  // but it marks the cells as wanted and can take pictures from another reel.
  if (m_jobCap < m_jobsInFlight) return;
  int first = 0, n = 0;
  GetVisibleRange(&first, &n, nullptr);
  const int end = std::min(first + n, Items().Count());
  const ReelRange range = PlanningRange();
  DocData* content = Content();
  // A negative setting counts as 0, with which no frame is skipped.
  const int64_t gap = std::max<int64_t>(0, Preferences().CtlReel_DropFramesWhilePlaying.nanoseconds);
  int64_t sum = 0;
  // False once thumbnails cannot be made at all.
  auto visit = [&](int index) {
    // An index beyond the cells is passed over and the walk goes on; it is not a reason to stop.
    if (index < 0 || index >= Items().Count()) return true;
    // Adds up frame delays and asks for a picture only when the sum reaches the gap. With a gap of
    // 100 ms and frames of 40 ms the first two are skipped at 40 and 80, the third is made at 120,
    // and the sum starts again at 0.
    if (limit && content && index < content->FrameCount()) {
      sum += content->Frame(index).delay.nanoseconds;
      if (sum < gap) return true;
      sum = 0;
    }
    return MakeJob(*Item(index)) == 0;
  };
  // Job slots are limited, so what is visited first gets them. During playback these are the
  // frames ahead, from the far end back towards the view; the visible cells and those before them
  // follow.
  if (playing) {
    for (int index = range.hi - 1; index >= end; --index) {
      if (!visit(index)) return;
    }
  }
  for (int index = first; index < end; ++index) {
    if (!visit(index)) return;
  }
  // At rest the visible cells have already been visited, and the cells after them take their turn
  // before those ahead of the view.
  if (!playing) {
    for (int index = end; index <= range.hi; ++index) {
      if (!visit(index)) return;
    }
  }
  for (int index = range.lo; index < first; ++index) {
    if (!visit(index)) return;
  }
}

// Returns 0 when a job was posted, but also when none is needed or the queue is full. A failure
// means that pictures cannot be made at present, and PlanThumbnails ends its walk on it.
Status CtlReel::MakeJob(ReelFrameItem& item) {
  ReelHost* host = Host();
  const int32_t pictureHeight = Geometry().CellHeight() - 2 * Geometry().LeftMargin();
  // Pictures of 5 pixels or less are not worth a job, and a hidden reel asks for none. Nothing is
  // counted for the item in these cases.
  if (pictureHeight <= 5 || !host || !host->IsReelShown() || m_planningSuspended || m_closing) return kStatusFailed;
  // Tells TrimThumbnails that the cell was asked for since its last pass, so that pass spares its
  // picture.
  item.keep += 1;
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  // A stale item is asked for again even if it has a picture or a job under way; otherwise it
  // would end up with the picture from before the change.
  const bool needs = (!item.HasPicture() && !item.inFlight) || item.stale;
  // The order matters: another reel is tried before the cap is tested, so a picture can be had
  // even with a full queue. At the cap the item stays as it is, and OnThumbnailDone plans again
  // when a slot is free.
  if (!needs || TakeFromOtherReel(item) || m_jobsInFlight >= m_jobCap) return 0;
  ViewFrame* frame = MainViewFrame();
  RenderThread* thread = frame ? frame->GetRenderThread() : nullptr;
  DocData* content = Content();
  if (!thread || !content) return kStatusFailed;
  // The job carries the item's id rather than a pointer to it, as the item may be gone by the time
  // the reply arrives.
  RefPtr<ThumbJob> job(new ThumbJob(GetHandle(), m_thumbnailBox, content, item.frame, item.id, m_window->GetDoc()));
  // Composed under the document's lock, which commits, undo and the layer state hold while they change it.
  if (Doc* document = m_window->GetDoc()) job->document = frame->FindDocumentById(document->GetId());
  // Counted and marked before the job is posted, since the reply lowers the same count. A failed
  // post takes both back and marks the item stale, so that a later plan tries again.
  ++m_jobsInFlight;
  item.inFlight = true;
  item.stale = false;
  if (!thread->Post(MsgRenderBlit, job.Get())) {
    --m_jobsInFlight;
    item.inFlight = false;
    item.stale = true;
    return kStatusFailed;
  }
  return 0;
}

// Looks for a reel in another view of the same document that already has a current picture of this
// frame, and takes it over instead of rendering it twice. While the document is busy nothing is
// taken, as pictures may be about to change.
bool CtlReel::TakeFromOtherReel(ReelFrameItem& item) {
  Doc* document = m_window ? m_window->GetDoc() : nullptr;
  if (!document || IsBusy()) return false;
  for (int32_t index = 0; index < document->GetViewCount(); ++index) {
    RefPtr<MDIChildWin> view = document->GetViewAt(index);
    auto* host = dynamic_cast<ReelHost*>(view.Get());
    CtlReel* other = host && view.Get() != m_window.Get() ? host->GetReel() : nullptr;
    // The other reel may be without a window or hold fewer cells than this one; such a view is
    // passed over.
    if (!other || static_cast<int>(item.frame) >= other->Items().Count()) continue;
    ReelFrameItem* source = other->Item(static_cast<int>(item.frame));
    // A picture that is stale or being made again would bring old content into this cell.
    if (!source->HasPicture() || source->stale || source->inFlight) continue;
    item.picture = source->picture;
    // A job of this item still under way is not called off; its reply lowers the job count as
    // usual.
    item.inFlight = false;
    item.stale = false;
    return true;
  }
  return false;
}

ReelFrameItem* CtlReel::ItemOfId(uint32_t id) {
  if (Items().Count() == 0 || !ReelIdInRange(id, m_firstId, m_lastId)) return nullptr;
  // The distance from the first id is the position: with a first id of 10, id 12 is looked for at
  // index 2. The id found there must match as well, since cells may have moved since the refill,
  // and a mismatch drops the reply.
  ReelFrameItem* item = Item(static_cast<int>(id - m_firstId));
  return item && item->id == id ? item : nullptr;
}

void CtlReel::OnThumbnailDone(ThumbJob& job, bool rendered) {
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  bool redraw = false;
  RECT rect{};
  // The item may have gone while the job ran. The reply then has no cell to fill, but the job
  // still has to be taken off the count below.
  if (ReelFrameItem* item = ItemOfId(job.itemId)) {
    if (rendered) {
      ++m_arrived;
      if (job.Thumb().composedOn == GetCurrentThreadId()) ++m_composedHere;
      // Thumbnails may have been turned off while the job was running; the finished picture is
      // then not kept.
      if (m_thumbnailsOff) {
        item->FreePicture();
      } else {
        item->picture = std::move(job.Thumb().picture);
      }
    }
    // Also cleared after a failed rendering, so that a cell still without a picture is asked for
    // by the next plan.
    item->inFlight = false;
    RECT client{};
    GetClientRect(GetHandle(), &client);
    GetItemRect(item, &rect);
    // A repaint is worth it only if the cell overlaps the client area from left to right.
    redraw = rect.left <= client.right && client.left <= rect.right;
  }
  // Read before the count goes down. Only a full queue can have turned cells away, so only then is
  // there a reason to plan again: with a cap of 4, a reply at 4 in flight plans and one at 3 does
  // not.
  const bool atCap = m_jobsInFlight >= m_jobCap;
  m_jobsInFlight = std::max(0, m_jobsInFlight - 1);
  if (atCap) PlanThumbnails(true);
  if (ReelHost* host = Host()) {
    // Sent after the new planning, so that jobs posted just now count and the indicator does not
    // fall idle between two batches.
    if (const HWND busy = host->BusyWindow()) PostMessageA(busy, m_jobsInFlight == 0 ? MsgReelIdle : MsgReelBusy, 0, 0);
  }
  if (redraw) InvalidateRect(GetHandle(), &rect, FALSE);
}

// Trimming.

void CtlReel::TrimThumbnails() {
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  const int count = Items().Count();
  if (count == 0) return;
  const bool playing = IsPlaying();
  RefPtr<ImageView> view = m_window ? m_window->GetImageView() : RefPtr<ImageView>();
  const int32_t current = view ? static_cast<int32_t>(view->CurrentFrame()) : 0;
  const ReelRange range = PlanningRange();
  // The length of the planned range is used again on both sides of the current frame. With a range
  // of 20 to 60 and current frame 100, cells 60 to 140 are kept as well, as far as they exist.
  const int32_t span = std::max(0, range.hi - range.lo);
  const int32_t wlo = std::max(0, current - span);
  const int32_t whi = std::min(count - 1, current + span);
  for (int index = 0; index < count; ++index) {
    ReelFrameItem* item = Item(index);
    // Wanted cells are those in the planned range, those around the current frame, which may be
    // scrolled out of view, and during playback those soon to be shown.
    const bool wanted = (index >= range.lo && index <= range.hi) || (index >= wlo && index <= whi) ||
                        (playing && index > current && index - current <= kPlaybackAhead);
    if (wanted) {
      item->keep = 1;
      continue;
    }
    // A picture goes in the second pass that finds its cell unwanted. The first pass sets the
    // count to 0, and a request through MakeJob in between raises it again and saves the picture.
    if (item->keep == 0) item->FreePicture();
    item->keep = 0;
  }
}

// Visits the reels in the views of each open document and leaves out windows that have none; each
// reel then takes its own lock.
void CtlReel::TrimAllReels() {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return;
  // References taken in one go: no list lock is held while a reel trims.
  for (const RefPtr<Doc>& document : frame->GetDocList().Snapshot()) {
    for (int32_t index = 0; index < document->GetViewCount(); ++index) {
      RefPtr<MDIChildWin> view = document->GetViewAt(index);
      auto* host = dynamic_cast<ReelHost*>(view.Get());
      if (CtlReel* reel = host ? host->GetReel() : nullptr) reel->TrimThumbnails();
    }
  }
}

int CtlReel::PictureCount() {
  int pictures = 0;
  for (int index = 0; index < Items().Count(); ++index) pictures += Item(index)->HasPicture() ? 1 : 0;
  return pictures;
}

// Only marks: the old pictures stay on screen until new ones arrive, and nothing is requested
// before the next planning.
void CtlReel::MarkAllStale() {
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  for (int index = 0; index < Items().Count(); ++index) Item(index)->stale = true;
}

void CtlReel::MarkStale(int index) {
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  if (ReelFrameItem* item = Item(index)) item->stale = true;
}

void CtlReel::RefreshAllThumbnails() {
  // Keeps replies out between the marking and the planning; both calls take the same lock again.
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  MarkAllStale();
  PlanThumbnails(false);
}

Status CtlReel::RefreshThumbnail(int index) {
  std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
  ReelFrameItem* item = Item(index);
  if (!item) return kStatusFailed;
  item->stale = true;
  // With a full queue this returns 0 without a new job. The item then stays stale and is picked up
  // by a later plan.
  const Status status = MakeJob(*item);
  if (status == 0) InvalidateItem(index);
  return status;
}

void CtlReel::SetThumbnailsOff(bool off) {
  if (off == m_thumbnailsOff) return;
  // Changed before anything else, since PlanThumbnails and OnThumbnailDone go by it: turning on
  // could not plan otherwise, and replies still to come after turning off drop their pictures.
  m_thumbnailsOff = off;
  if (off) {
    std::lock_guard<std::recursive_mutex> lock(m_thumbLock);
    for (int index = 0; index < Items().Count(); ++index) Item(index)->FreePicture();
    InvalidateRect(GetHandle(), nullptr, FALSE);
    return;
  }
  RefreshAllThumbnails();
}

// The current frame and the selection.

void CtlReel::SetCurrentFrame(uint32_t frame, uint32_t flags) {
  // A frame without a cell changes nothing, neither focus nor selection.
  ReelFrameItem* item = Item(static_cast<int>(frame));
  if (!item) return;
  auto* focus = static_cast<ReelFrameItem*>(Items().Focus());
  // Compared before the focus moves; afterwards the two would be equal every time.
  const bool changed = !focus || focus->frame != frame;
  if (flags & kResetSelection) Items().ClearSelectedList();
  SetFocusItem(item, true);
  if (flags & kResetSelection) Items().Select(item);
  if (!(flags & kScroll)) {
    // Without kScroll the position stays the same, so the ruler has nothing to follow and is left
    // alone.
    if (changed || (flags & (kRedrawAlways | kResetSelection))) InvalidateRect(GetHandle(), nullptr, FALSE);
    return;
  }
  const int before = Horizontal().GetPos();
  const bool suspended = m_planningSuspended;
  // ScrollIntoView plans thumbnails itself; the flag holds that back for this call. The earlier
  // value is put back rather than false, so that a suspension already in force outlasts it.
  if (flags & kScrollWithoutPlanning) m_planningSuspended = true;
  // During playback the current cell is kept in the middle until the user scrolls away.
  ScrollIntoView(item, false, IsPlaying() && !m_notFollowing);
  m_planningSuspended = suspended;
  if (Horizontal().GetPos() != before || changed || (flags & (kRedrawAlways | kResetSelection))) {
    InvalidateRect(GetHandle(), nullptr, FALSE);
    if (flags & kRedrawNow) UpdateWindow(GetHandle());
    UpdateRuler();
  }
}

std::vector<uint32_t> CtlReel::SelectedFrames() {
  std::vector<uint32_t> frames;
  frames.reserve(Items().Selected().size());
  for (PUISelItem* item : Items().Selected()) frames.push_back(static_cast<ReelFrameItem*>(item)->frame);
  // The selection may be held in another order than the frames, for instance the order of
  // clicking: 7, 2, 5 is returned as 2, 5, 7.
  std::sort(frames.begin(), frames.end());
  return frames;
}

int32_t CtlReel::FocusFrame() {
  auto* focus = static_cast<ReelFrameItem*>(Items().Focus());
  return focus ? static_cast<int32_t>(focus->frame) : -1;
}

Status CtlReel::GetTransitionRange(uint32_t* first, uint32_t* last) {
  // Refused while a mouse button is held in the reel, as the selection may still be changing.
  if (PressState() != kIdle) return kStatusFailed;
  return ReelTransitionRange(SelectedFrames(), FocusFrame(), Items().Count(), first, last);
}

Status CtlReel::NextSelectedFrame(uint32_t frame, bool wrap, uint32_t* next) {
  return ReelNextSelectedFrame(SelectedFrames(), FocusFrame(), frame, wrap, next);
}

// Replaces the frames and the current frame. Drop relies on the layers it put into the selection
// beforehand being left in place. Without a focus cell the current frame is 0.
Status CtlReel::GetFrameSelection(FrameLayerSelection& selection) {
  FrameLayerSelection frames;
  for (uint32_t frame : SelectedFrames()) frames.AddFrame(frame);
  selection.AssignFrames(frames);
  selection.SetCurrentFrame(FocusFrame() < 0 ? 0 : FocusFrame());
  return 0;
}

Status CtlReel::SetFrameSelection(const FrameLayerSelection& selection) {
  ItemSelection& items = Items();
  items.ClearSelectedList();
  items.DropBand();
  const int count = items.Count();
  for (uint32_t frame : selection.Frames().Items()) {
    // The selection may come from a document state with more frames; those without a cell here are
    // left out.
    if (frame < static_cast<uint32_t>(count)) items.Select(Item(static_cast<int>(frame)));
  }
  if (count > 0) {
    // Brought into the range of the cells, so 25 with 10 frames becomes 9. The current cell is
    // selected too, even if its frame was not in the given selection.
    const int current = std::clamp(selection.CurrentFrame(), 0, count - 1);
    items.Select(Item(current));
    SetFocusItem(Item(current), true);
    if (ReelHost* host = Host()) host->GoToFrameFromReel(static_cast<uint32_t>(current));
  }
  InvalidateRect(GetHandle(), nullptr, FALSE);
  return 0;
}

void CtlReel::OnFocusChanged(PUISelItem* item, UINT cause) {
  RefPtr<ImageView> view = m_window ? m_window->GetImageView() : RefPtr<ImageView>();
  ReelHost* host = Host();
  if (!item || !view || !host) return;
  const uint32_t frame = static_cast<ReelFrameItem*>(item)->frame;
  // Ends the round trip: when the view moved first and set the focus here, both already agree and
  // nothing is sent back.
  if (frame == view->CurrentFrame()) return;
  if (IsPlaying()) {
    // The low word of the cause is the mouse message. During playback a button release without
    // Ctrl is ignored, because the press has already moved the playback in OnMouse and by now it
    // may be further on.
    const UINT message = cause & 0xFFFF;
    const bool release = message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
    if (release && GetKeyState(VK_CONTROL) >= 0) return;
    view->SetCurrentFrame(frame);
    host->SeekPlayback(frame);
  } else {
    // At rest it is enough to set the view's frame; there is no playback position to move along
    // with it.
    view->SetCurrentFrame(frame);
  }
  host->UpdateFromReel(kPickedChanged, kPickedInvalid, kPickedNow);
  UpdateRuler();
}

// Scrolling.

RECT CtlReel::ScrollIntoView(const PUISelItem* item, bool force, bool centre) {
  const RECT rect = GridCtl::ScrollIntoView(item, force, centre);
  // Has no effect while SetCurrentFrame has planning suspended.
  PlanThumbnails(false);
  return rect;
}

POINT CtlReel::ScrollBy(HWND window, int dx, int dy, uint32_t keys, int pressX, int pressY) {
  const POINT moved = GridCtl::ScrollBy(window, dx, dy, keys, pressX, pressY);
  // At either end of the row nothing moves, and the range planned last still holds.
  if (moved.x != 0 || moved.y != 0) PlanThumbnails(false);
  return moved;
}

BOOL CtlReel::WantsAutoScroll(HWND window, int x, int y, uint32_t keys) {
  return m_noDragScroll ? FALSE : GridCtl::WantsAutoScroll(window, x, y, keys);
}

// Mouse.

int32_t CtlReel::HitTest(HWND window, int x, int y) {
  const int32_t hit = GridCtl::HitTest(window, x, y);
  // Outside the reel a drag is followed in screen coordinates, so that the window below can be
  // asked about it; CursorForHit then shows the drag's cursor.
  if (hit == kHitOutside || hit == kHitOutsideNoButton) {
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    TrackState(window, screen.x, screen.y);
  }
  return hit;
}

HCURSOR CtlReel::CursorForHit(HWND window, int32_t hit) {
  if (hit == kHitOutside || hit == kHitOutsideNoButton) {
    // Without a drag cursor the grid's own choice applies.
    if (const HCURSOR cursor = GetDragCursor(window)) return cursor;
  }
  return GridCtl::CursorForHit(window, hit);
}

BOOL CtlReel::OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  // Seeks before the grid handles the press, so the playback goes on from the clicked frame.
  if (message == WM_LBUTTONDOWN && hit == kHitItem && IsPlaying()) {
    if (auto* item = static_cast<ReelFrameItem*>(HitItem(window, x, y, false))) {
      if (ReelHost* host = Host()) host->SeekPlayback(item->frame);
    }
  }
  return GridCtl::OnMouse(window, message, x, y, keys, hit);
}

// Deleting and inserting.

void CtlReel::DeleteSelected() {
  AppServices* services = AppServices::Get();
  ViewFrame* frame = MainViewFrame();
  // A reel with a single cell does not even ask.
  if (!services || !frame || !m_window || Items().Count() <= 1) return;
  const String question = TextOf(kDeleteQuestion);
  const int answer = services->ShowMessageBox(GetHandle(), question.c_str(), services->GetTitle().c_str(),
                                              MB_YESNOCANCEL | MB_ICONQUESTION, kMsgBoxRemember, kDeleteBoxId);
  // No and Cancel come to the same here. The cells are not touched; they follow when the document
  // changes.
  if (answer == IDYES) ExecuteCommand(frame->GetCommandProcessor(), kDeleteSelectedFrames, DocumentId());
}

// The grid cannot remove a cell by itself, as a cell stands for a frame and leaves with it; see
// DeleteSelected.
Status CtlReel::DeleteItem(PUISelItem*) { return kStatusFailed; }

PUISelItem* CtlReel::NewItem(int) {
  if (m_window) {
    // This document is made the active one first, so that the insert dialog opened by the main
    // window works on it. The null result tells the grid that no cell was added; new cells come
    // with the document's change.
    ActivateMDIChild(m_window->GetHandle());
    if (const HWND main = MainWindow()) SendMessageA(main, WM_COMMAND, kInsertFramesDialog, 0);
  }
  return nullptr;
}

// Painting.

COLORREF CtlReel::NormalBackColor() { return GetSysColor(COLOR_WINDOW); }

void CtlReel::DrawPicture(HDC dc, const RECT& area, const ReelFrameItem& item, COLORREF back) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  if (height < 6) {
    FillColor(dc, area, face);
    return;
  }
  // A cell still waiting for its picture is hatched, whereas plain button face shows that
  // thumbnails are turned off or that there is no hatch brush.
  if (!item.HasPicture() || m_thumbnailsOff) {
    const HBRUSH hatch = HatchBrush();
    if (m_thumbnailsOff || !hatch) {
      FillColor(dc, area, face);
      return;
    }
    // Ties the pattern to the cell's corner, so that it moves along with the cell when the reel
    // scrolls.
    SetBrushOrgEx(dc, area.left, area.top, nullptr);
    // The hatch takes the colour of its gaps from the background colour.
    const COLORREF oldBack = SetBkColor(dc, face);
    const HGDIOBJ old = SelectObject(dc, hatch);
    PatBlt(dc, area.left, area.top, width, height, PATCOPY);
    SelectObject(dc, old);
    SetBkColor(dc, oldBack);
    return;
  }
  DocData* content = Content();
  const auto imageWidth = static_cast<uint32_t>(content ? content->Info().width : 1);
  const auto imageHeight = static_cast<uint32_t>(content ? content->Info().height : 1);
  RECT drawn = area;
  if (imageWidth < imageHeight) {
    // An upright picture takes the full height. For 200 by 400 in an area 80 wide and 100 high the
    // width is 50, so it is drawn from 15 to 65 with a strip on each side. The height cannot be 0
    // here, being larger than the width.
    const auto w = static_cast<int32_t>(static_cast<uint32_t>(height) * imageWidth / imageHeight);
    drawn.left = area.left + std::max(0, (width - w) / 2);
    drawn.right = std::min<LONG>(drawn.left + w, area.right);
    FillColor(dc, RECT{area.left, area.top, drawn.left, area.bottom}, back);
    FillColor(dc, RECT{drawn.right, area.top, area.right, area.bottom}, back);
  } else {
    // A wide or square picture takes the full width. For 400 by 200 in the same 80 by 100 area the
    // height is 40, drawn from 30 to 70. The divisor is kept at 1 or more in case the content
    // reports no width.
    const auto h = static_cast<int32_t>(static_cast<uint32_t>(width) * imageHeight / std::max(1u, imageWidth));
    drawn.top = area.top + std::max(0, (height - h) / 2);
    drawn.bottom = std::min<LONG>(drawn.top + h, area.bottom);
    // The strips beside the picture are filled separately, so that each pixel of the area is
    // painted once and old contents do not show through.
    FillColor(dc, RECT{area.left, area.top, area.right, drawn.top}, back);
    FillColor(dc, RECT{area.left, drawn.bottom, area.right, area.bottom}, back);
  }
  StretchComposedImage(dc, item.picture, drawn);
}

void CtlReel::DrawCaption(HDC dc, const RECT& area, const ReelFrameItem& item, COLORREF back, bool bold) {
  const FrameSettings& prefs = Preferences();
  String text;
  // Frames count from 0 and are shown from 1, so frame 0 begins with "1: ".
  if (prefs.CtlReel_ShowFrameNum) text.Format("%d: ", static_cast<int>(item.frame) + 1);
  DocData* content = Content();
  // The content may already have fewer frames than the reel has cells, so the index is tested
  // before the name is read.
  if (prefs.CtlReel_ShowFrameName && content && item.frame < content->FrameCount()) {
    text += content->GetFrameName(item.frame);
  }
  const bool selected = (item.flags & PUISelItem::kSelected) != 0;
  // When the reel does not have the focus, an unselected focus cell is marked by a caption on
  // button face.
  const COLORREF background =
      !HasFocus() && (item.flags & PUISelItem::kFocus) && !selected ? GetSysColor(COLOR_BTNFACE) : back;
  // The focus cell's caption is in a bold copy of the caption font, made for this paint.
  const HFONT boldCopy = bold ? BoldCopyOf(m_font) : HFONT();
  const HFONT font = boldCopy ? boldCopy : m_font;
  const HGDIOBJ oldFont = SelectObject(dc, font);
  const COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBack = SetBkColor(dc, background);
  // Shortened with the font it is drawn in; a bold name is wider and would otherwise be clipped
  // without an ellipsis.
  text.EllipsizeToWidth(area.right - area.left, font);
  const int length = std::min(text.GetLength(), 255);
  // The opaque flag also fills the part of the caption line the text does not reach, even when the
  // text is empty.
  ExtTextOutA(dc, area.left, area.top, ETO_OPAQUE | ETO_CLIPPED, &area, text.c_str(), static_cast<UINT>(length),
              nullptr);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  // The old font goes back first, as a font must not be deleted while it is selected.
  SelectObject(dc, oldFont);
  if (boldCopy) DeleteObject(boldCopy);
}

void CtlReel::DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* base, int state) {
  auto* item = static_cast<ReelFrameItem*>(base);
  const COLORREF back = GetItemBackColor(item);
  const int32_t margins = 2 * Geometry().LeftMargin();
  // A cell smaller than its own margins has no room for a picture and gets just the background.
  if (itemRect.right - itemRect.left < margins || itemRect.bottom - itemRect.top < margins) {
    FillColor(dc, cellRect, back);
    return;
  }
  // Four strips around the item: above and below over the full width, left and right between them.
  // The middle is left to the picture and the caption, which avoids flicker.
  FillColor(dc, RECT{cellRect.left, cellRect.top, cellRect.right, itemRect.top}, back);
  FillColor(dc, RECT{cellRect.left, itemRect.bottom, cellRect.right, cellRect.bottom}, back);
  FillColor(dc, RECT{cellRect.left, itemRect.top, itemRect.left, itemRect.bottom}, back);
  FillColor(dc, RECT{itemRect.right, itemRect.top, cellRect.right, itemRect.bottom}, back);
  const int32_t innerHeight = itemRect.bottom - itemRect.top;
  // The caption is dropped before the picture gets too small: with text 13 high the inner height
  // must be at least 23. At 100 the picture gets 87 and the caption 13.
  const bool caption = CaptionWanted() && innerHeight >= m_textHeight + 10;
  const int32_t text = caption ? m_textHeight : 0;
  const RECT picture{itemRect.left, itemRect.top, itemRect.right, itemRect.top + std::max(0, innerHeight - text)};
  DrawPicture(dc, picture, *item, back);
  if (caption) DrawCaption(dc, RECT{itemRect.left, picture.bottom, itemRect.right, itemRect.bottom}, *item, back,
                           item == Items().Focus());
  const COLORREF oldBack = GetBkColor(dc);
  // Drop marks come last, on top of the finished cell. Their lines take the background colour,
  // which is why it is set first and restored at the end.
  if (state == kDrawDropOnto) {
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    DrawRectFrame(dc, cellRect);
  } else if (state == kDrawMarkBefore || state == kDrawMarkAfter) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The mark runs along the cell's left edge or its last column, and both ticks point into the
    // cell. With a left edge at 100 a tick covers 100 to 102; with a right edge at 200 the line is
    // at 199 and a tick covers 197 to 199.
    const int x = state == kDrawMarkBefore ? cellRect.left : cellRect.right - 1;
    const int into = state == kDrawMarkBefore ? 1 : -1;
    DrawVertLine(dc, cellRect.top + 1, cellRect.bottom - 2, x);
    for (const int y : {cellRect.top + 1, cellRect.bottom - 3}) {
      const RECT tick{std::min(x, x + 2 * into), y, std::max(x, x + 2 * into) + 1, y + 1};
      FillColor(dc, tick, GetSysColor(COLOR_WINDOWTEXT));
    }
  }
  SetBkColor(dc, oldBack);
}

// Tooltips.

BOOL CtlReel::GetTipText(PUISelItem* base, String* text, int, int) {
  auto* item = static_cast<ReelFrameItem*>(base);
  DocData* content = Content();
  // A cell whose frame has already left the content shows no tip.
  if (!item || !content || item->frame >= content->FrameCount()) return FALSE;
  String delay;
  TimeSpan::Format(delay, static_cast<double>(content->Frame(item->frame).delay.nanoseconds),
                   static_cast<int>(Preferences().Time_Delay_Display_Format));
  const char* name = content->GetFrameName(item->frame);
  // Each text has its own order of arguments: number, name and delay for a named frame, number and
  // delay for one without a name. They must match the calls below.
  const String format = TextOf(name[0] ? kTipNamed : kTipUnnamed);
  if (name[0]) {
    text->Format(format.c_str(), static_cast<int>(item->frame) + 1, name, delay.c_str());
  } else {
    text->Format(format.c_str(), static_cast<int>(item->frame) + 1, delay.c_str());
  }
  return TRUE;
}

// Commands and menus.

BOOL CtlReel::PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) {
  UINT id = 0;
  // Modes 0 and 3 get the menu for cells and mode 2 the one for free space; other modes get no
  // menu. The base call afterwards works on the loaded menu.
  if (menuMode == 0 || menuMode == 3) {
    id = kItemsMenu;
  } else if (menuMode == 2) {
    id = kFreeSpaceMenu;
  } else {
    return FALSE;
  }
  if (menu.Load(id) != 0) return FALSE;
  PUISel::PrepareMenu(window, x, y, hit, menuMode, menu);
  return TRUE;
}

int32_t CtlReel::GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) {
  if (command == kAlwaysEnabled) return 1;
  if (IsFrameCommand(command)) {
    ViewFrame* frame = MainViewFrame();
    // The main frame decides on its own commands, so they look the same here as in its menus. No
    // answer counts as disabled, and just the enabled and checked bits are passed on.
    const uint32_t state = frame ? frame->GetCommandState(command, kStateSourceMenu) : kCommandNoAnswer;
    return state == kCommandNoAnswer ? 0 : static_cast<int32_t>(state & (kCommandEnabled | kCommandChecked));
  }
  return GridCtl::GetCommandState(command, window, x, y, hit, menuMode);
}

BOOL CtlReel::OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) {
  // The state is asked again at the moment of choosing, with the same values as for the menu; a
  // command without the enabled bit is not run.
  const int32_t state = GetCommandState(command, window, x, y, hit, menuMode);
  if (state == kNotHandled || !(state & 1)) return FALSE;
  if (IsFrameCommand(command)) {
    // Goes to the main window as an ordinary menu command, so it runs the same way as from there.
    if (const HWND main = MainWindow()) SendMessageA(main, WM_COMMAND, command, 0);
    return TRUE;
  }
  return GridCtl::OnMenuCommand(window, x, y, hit, menuMode, menu, command);
}

// Dragging frames out.

void CtlReel::Drop(HWND window, int x, int y, uint32_t keys, int32_t, BOOL ask) {
  DocData* content = Content();
  if (!content) return;
  FrameLayerSelection selection;
  // The view supplies the layers; GetFrameSelection then puts the reel's frames in their place, so
  // the order of the two calls counts.
  if (RefPtr<ImageView> view = m_window->GetImageView()) view->GetSelection(selection);
  GetFrameSelection(selection);
  // Without a chosen layer the frames are taken with all their layers.
  if (selection.Layers().Count() == 0 && content->LayerCount() > 0) {
    selection.AddLayerRange(0, static_cast<uint32_t>(content->LayerCount() - 1));
  }
  RefPtr<FrameDragPayload> payload(new FrameDragPayload);
  // The payload holds its own copy of the frames. InsertValues depends on this when it deletes
  // them from the source before inserting.
  payload->data = RefPtr<DocData>(new DocData(content->Manager()));
  content->Lock();
  // Copied under the content's lock; if the copy fails, the drag ends here without a payload.
  const Status copied = content->CopySelectionTo(*payload->data, selection, false);
  content->Unlock();
  if (copied != 0) return;
  payload->selection = selection;
  AddPayload(payload.Get());
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  // The low word tells the targets that a reel is the source, and whether to ask; the upper half
  // of the keys is passed on unchanged.
  Track(window, screen.x, screen.y, static_cast<UINT>(DragWord(ask ? 2 : 1, kDragSourceReel)) | (keys & 0xFFFF0000u),
        ask ? DragSource::kModeMenu : DragSource::kModeDrop);
}

// Dropping frames on the reel.

CtlReel* CtlReel::SourceReel(DragSource* source) const { return dynamic_cast<CtlReel*>(source); }

// Copies only between different documents and only with the preference set; otherwise the drop is
// a move. A source that is no reel counts as a move too, but InsertValues then has nothing to
// delete.
bool CtlReel::CopiesFrom(DragSource* source) const {
  CtlReel* from = SourceReel(source);
  return from && from->m_window && m_window && from->m_window->GetDoc() != m_window->GetDoc() &&
         Preferences().CtlReel_CopyBetweenDifferentReels != 0;
}

BOOL CtlReel::IsDropTargetWindow(HWND window) { return IsReelTarget(window) ? TRUE : FALSE; }

BOOL CtlReel::ShowsDragImage(HWND window) { return AcceptsFrames(window) ? TRUE : FALSE; }

BOOL CtlReel::IsDropFromSelf(DragSource* source, int) {
  return source == static_cast<DragSource*>(this) ? TRUE : FALSE;
}

int32_t CtlReel::GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                                     const DragPayloads& payloads) {
  if (command == kCmdInsertSpecial) return 1;
  if (command == kCmdDropReplace) {
    auto* payload = payloads.size() == 1 ? dynamic_cast<FrameDragPayload*>(payloads[0]) : nullptr;
    // Replacing needs a single payload of exactly one frame; the command is disabled for
    // everything else.
    if (!payload || payload->selection.Frames().Count() != 1) return 0;
  }
  return GridCtl::GetDropCommandState(command, source, x, y, keys, mode, payloads);
}

int CtlReel::Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) {
  // Must come first, as DropKindNow reads the place found here. On a cell the frames go before it,
  // otherwise to the place itself.
  LocateDrop(x, y);
  const bool onto = DropKindNow() == kDropOnto;
  const bool copy = CopiesFrom(source);
  const UINT command = onto ? (copy ? kCmdDropCopyBefore : kCmdDropMoveBefore)
                            : (copy ? kCmdDropCopyHere : kCmdDropMoveHere);
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

void CtlReel::BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                            HMENU menu) {
  LocateDrop(x, y);
  const bool onto = DropKindNow() == kDropOnto;
  const bool copy = CopiesFrom(source);
  Menu loaded;
  if (loaded.Load(onto ? kItemDropMenu : kClientDropMenu) != 0 || !loaded.GetPopup()) return;
  const HMENU popup = loaded.GetPopup();
  // The entries are copied one by one, because the menu to fill belongs to the caller while the
  // loaded one goes away with this method.
  for (int position = 0; position < GetMenuItemCount(popup); ++position) {
    const UINT command = GetMenuItemID(popup, position);
    char text[128] = {};
    GetMenuStringA(popup, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    // An entry with neither command nor text is a separator.
    AppendMenuA(menu, command == 0 && text[0] == '\0' ? MF_SEPARATOR : MF_STRING, command, text);
  }
  // The same choice as in Drop without a menu, so the bold entry shows what a plain drop would do.
  const UINT preferred = onto ? (copy ? kCmdDropCopyBefore : kCmdDropMoveBefore)
                              : (copy ? kCmdDropCopyHere : kCmdDropMoveHere);
  SetMenuDefaultItem(menu, preferred, FALSE);
  // Comes last, since states can be set only for entries already in the menu.
  UpdateDropMenuStates(source, x, y, keys, mode, payloads, menu);
}

int CtlReel::DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                             HMENU, UINT command) {
  // The place is not looked up again: InsertSpecial goes by the one BuildDropMenu found before the
  // menu opened.
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

Status CtlReel::RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                               UINT command) {
  if (command == 2 || (command >= kCmdDropCopyHere && command <= kCmdDropReplace)) {
    OnDropCommand(source, x, y, keys, mode, payloads, command);
  } else if (command == kCmdInsertSpecial) {
    InsertSpecial(payloads);
  }
  return kStatusFailed;
}

Status CtlReel::InsertSpecial(const DragPayloads& payloads) {
  auto* payload = payloads.empty() ? nullptr : dynamic_cast<FrameDragPayload*>(payloads[0]);
  ViewFrame* frame = MainViewFrame();
  RefPtr<ImageView> view = m_window ? m_window->GetImageView() : RefPtr<ImageView>();
  if (!payload || !payload->data || !frame || !view) return kStatusFailed;
  const int count = Items().Count();
  // On a cell the frames go before it, between two cells before the second. Any other place gives
  // no item and appends: with 12 cells, a drop on cell 4 gives index 4 and one on free space 12.
  const PUISelItem* at = DropKindNow() == kDropOnto ? DropItem() : DropKindNow() == kDropBetween ? DropAfter() : nullptr;
  const int found = at ? Items().IndexOf(at) : -1;
  const auto index = static_cast<uint32_t>(found < 0 ? count : found);
  ActivateMDIChild(m_window->GetHandle());
  InsertOptions options{};
  // Cancelling ends here, before anything has been copied.
  if (!frame->RunInsertOptions(GetHandle(), options)) return kStatusFailed;
  // The inserted copy is the operation's own; the payload stays as dragged.
  DocData& dragged = *payload->data;
  // Takes each frame and layer of the payload; a count of 0 is skipped, since its last index would
  // wrap round.
  FrameLayerSelection all;
  if (dragged.FrameCount() > 0) all.AddFrameRange(0, static_cast<uint32_t>(dragged.FrameCount() - 1));
  if (dragged.LayerCount() > 0) all.AddLayerRange(0, static_cast<uint32_t>(dragged.LayerCount() - 1));
  RefPtr<DocData> copy(new DocData(dragged.Manager()));
  dragged.Lock();
  const Status copied = dragged.CopySelectionTo(*copy, all, false);
  dragged.Unlock();
  if (copied != 0) return copied;
  RefPtr<FileList> files(new FileList);
  files->SetInsertOptions(options);
  if (const Status added = files->AddImage(copy.Get()); added != 0) return added;
  // Activated again after the options dialog, so that the command runs with this document in
  // front.
  ActivateMDIChild(m_window->GetHandle());
  return InsertFileList(frame->GetCommandProcessor(), kInsertSpecialFrames, DocumentId(), files.Get(), index,
                        view->CurrentLayer());
}

Status CtlReel::InsertValues(DragSource* source, int, int, uint32_t, int, const DragPayloads& payloads, BOOL move,
                             int index) {
  auto* payload = payloads.empty() ? nullptr : dynamic_cast<FrameDragPayload*>(payloads[0]);
  ViewFrame* frame = MainViewFrame();
  RefPtr<ImageView> view = m_window ? m_window->GetImageView() : RefPtr<ImageView>();
  if (!payload || !payload->data || !frame || !view) return kStatusFailed;
  DocCommandProcessor& processor = frame->GetCommandProcessor();
  // A negative index, meaning no place was found, becomes the start of the reel.
  const auto position = static_cast<uint32_t>(std::max(0, index));
  CtlReel* from = SourceReel(source);
  // Compares documents, not reels: two views of one document count as the same, and moving between
  // them is a plain reordering.
  const bool sameDocument = from && from->m_window && from->m_window->GetDoc() == m_window->GetDoc();
  // The document changes through the command alone; the cells follow its update.
  if (move && sameDocument) {
    // Moving within the document is a single command that gets the frame numbers and the target;
    // the payload's copied pictures are not needed.
    U32Array frames(0, 16);
    for (uint32_t moved : payload->selection.Frames().Items()) frames.Add(moved);
    return MoveFrameList(processor, DocumentId(), &frames, position);
  }
  // Frames from another document's reel are inserted at the current layer of this view, in other
  // cases at layer 0.
  const uint32_t layer = from && !sameDocument ? view->CurrentLayer() : 0;
  // A move from another document deletes there first, with the source window active because the
  // command works on its selection. If that fails nothing is inserted, so the frames do not end up
  // in both.
  if (move && from && from->m_window) {
    ActivateMDIChild(from->m_window->GetHandle());
    const Status deleted = ExecuteCommand(processor, kDeleteSelectedFrames, from->DocumentId());
    if (deleted != 0) return deleted;
  }
  ActivateMDIChild(m_window->GetHandle());
  return CopyFrames(processor, DocumentId(), position, layer, payload->data.Get());
}

// Window messages.

LRESULT CtlReel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MsgRenderBlit: {
      // The parameter is the request's base type and must be read as such before the cast to
      // ThumbJob; a request of another kind gives null and is dropped. A wParam other than 0 means
      // the picture was rendered.
      RefPtr<ThumbJob> job(dynamic_cast<ThumbJob*>(reinterpret_cast<RenderRequest*>(lParam)));
      if (job) OnThumbnailDone(*job, wParam != 0);
      return 0;
    }
    case WM_HSCROLL: {
      // Scrolling by hand during playback stops the reel from centring the current cell. It also
      // lifts the time limit in PlanThumbnails, although that is asked for below.
      if (IsPlaying()) m_notFollowing = true;
      const LRESULT result = GridCtl::WindowProc(window, message, wParam, lParam);
      PlanThumbnails(true);
      return result;
    }
    case MsgContentScrolled:
      // Left out when the ruler itself started the scroll and keeps its own position; see
      // OnRulerScroll.
      if (wParam == SB_HORZ && !m_scrollKeepsRuler) UpdateRuler();
      break;
    case WM_NOTIFY:
      if (lParam && OnRulerScroll(*reinterpret_cast<const NMHDR*>(lParam))) return 1;
      break;
    case WM_SETFOCUS:
      // The frame's keyboard navigation (Ctrl+Tab and the dialog keys) starts here.
      if (Application* application = Application::Get()) application->currentModeless = window;
      break;
    case WM_KEYDOWN:
      // Tab goes on to the window the host names, Shift+Tab back to the document window. Ctrl+Tab
      // is left to the frame's navigation.
      if (wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && m_window) {
        ReelHost* host = Host();
        const HWND next = GetKeyState(VK_SHIFT) < 0 || !host ? m_window->GetHandle() : host->FocusAfterReel();
        SetFocus(next);
        return 0;
      }
      // With the mouse captured Escape goes on to the grid, so that a press or drag in progress
      // can be cancelled; otherwise it gives the focus back to the main frame.
      if (wParam == VK_ESCAPE && GetCapture() != window) {
        MDIFrame* frame = MDIFrame::GetMain();
        if (frame && frame->GetHandle()) frame->TakeFocus();
        return 0;
      }
      break;
    case MsgNextPage: {
      MDIFrame* frame = MDIFrame::GetMain();
      // Switching pages means going to the next document window; without a main frame or client
      // window nothing happens and 0 is returned.
      return frame && frame->GetClientWindow() ? SendMessageA(frame->GetClientWindow(), WM_MDINEXT, wParam, lParam) : 0;
    }
    default:
      break;
  }
  return GridCtl::WindowProc(window, message, wParam, lParam);
}
