// The reel: one cell per frame of an animation window's document, a scaled
// picture of the frame with an optional caption. Its selection is the
// window's frame selection and its focus cell the current frame. Pictures
// are composed on the render thread, at most two jobs at a time, planned
// from the visible cells outwards, and trimmed when they are far from view.
// Every change of frames it starts is a command record; the cells follow
// when the document's update refills them.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/controls/lists/GridCtl.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/document/FrameLayerSelection.h"
#include "operations/playback/FrameSelectionSource.h"
#include "views/child/DocMdiChild.h"
#include "views/dragdrop/DropSources.h"
#include "views/reel/ReelFrameItem.h"
#include "views/reel/ReelHost.h"
#include "views/reel/ReelRules.h"

class RulerBase;
class ThumbJob;

// Thumbnail work started and finished, posted to the document window.
constexpr UINT MsgReelBusy = 2378;
constexpr UINT MsgReelIdle = 2379;
constexpr UINT kReelControlId = 15010;
// What a ruler coupled with the reel tells it: a pan drag, a move that wants
// the ruler redrawn, a move that leaves the ruler as it stands; each carries
// the new scroll position after its header.
constexpr UINT kRulerScrollCodes[] = {static_cast<UINT>(-100), static_cast<UINT>(-101), static_cast<UINT>(-102)};
constexpr UINT kRulerScrollKeepRuler = static_cast<UINT>(-102);

class CtlReel : public GridCtl, public DropFrameSource, public FrameSelectionSource {
 public:
  // SetCurrentFrame flags.
  static constexpr uint32_t kScroll = 1;
  static constexpr uint32_t kRedrawNow = 2;
  static constexpr uint32_t kScrollWithoutPlanning = 4;
  static constexpr uint32_t kResetSelection = 8;
  static constexpr uint32_t kRedrawAlways = 16;
  static constexpr int32_t kJobCap = 2;

  CtlReel();
  ~CtlReel() override;

  Status Create(Window* parent, DWORD style, int x, int y, int width, int height, UINT id);
  // The reel pane's height in a new window on content of that size, with its edge.
  static int32_t PaneHeightFor(int32_t imageWidth, int32_t imageHeight, int32_t workspaceHeight);
  // Refills the cells from the window's document; null detaches.
  Status SetWindow(DocMdiChild* window);
  DocMdiChild* ShownWindow() const { return m_window.Get(); }
  void MarkAllStale();
  void MarkStale(int index);
  void RefreshAllThumbnails();
  Status RefreshThumbnail(int index);
  void SetCurrentFrame(uint32_t frame, uint32_t flags);
  void TrimThumbnails();
  // Trims the reel of every window of every open document.
  static void TrimAllReels();
  void SetThumbnailsOff(bool off);
  bool ThumbnailsOff() const { return m_thumbnailsOff; }
  void SetFollowPlayback(bool follow) { m_notFollowing = !follow; }
  bool FollowsPlayback() const { return !m_notFollowing; }
  // The reel scrolls by itself while a drag nears its edge unless switched off.
  void SetNoDragScroll(bool on) { m_noDragScroll = on; }
  bool NoDragScroll() const { return m_noDragScroll; }
  // Set while the window closes: no job starts any more.
  void SetClosing() { m_closing = true; }
  // The ruler that follows the reel's scroll position; null detaches. Not owned.
  void SetRuler(RulerBase* ruler) { m_ruler = ruler; }
  // The ruler's origin and length follow the cells and the scroll position.
  void UpdateRuler();
  Status GetTransitionRange(uint32_t* first, uint32_t* last);
  Status NextSelectedFrame(uint32_t frame, bool wrap, uint32_t* next) override;
  Status GetFrameSelection(FrameLayerSelection& selection);
  Status SetFrameSelection(const FrameLayerSelection& selection);
  void PlanThumbnails(bool limitByTime);
  void OnThumbnailDone(ThumbJob& job, bool rendered);

  ReelFrameItem* Item(int index) { return static_cast<ReelFrameItem*>(Items().At(index)); }
  int32_t JobsInFlight() const { return m_jobsInFlight; }
  int32_t JobCap() const { return m_jobCap; }
  const RECT& ThumbnailBox() const { return m_thumbnailBox; }
  // The number of pictures held, for the trimming's keeping promise.
  int PictureCount();
  // Composed pictures that arrived, and how many of them came from this
  // thread (the reel never composes on its own thread).
  uint32_t PicturesArrived() const { return m_arrived; }
  uint32_t PicturesComposedHere() const { return m_composedHere; }
  Doc* FramesDocument() override;

  // The item list's hooks.
  int32_t HitTest(HWND window, int x, int y) override;
  HCURSOR CursorForHit(HWND window, int32_t hit) override;
  BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) override;
  BOOL IsBusy() override;
  void OnFocusChanged(PUISelItem* item, UINT cause) override;
  RECT ScrollIntoView(const PUISelItem* item, bool force, bool centre) override;
  POINT ScrollBy(HWND window, int dx, int dy, uint32_t keys, int pressX, int pressY) override;
  BOOL WantsAutoScroll(HWND window, int x, int y, uint32_t keys) override;
  void DeleteSelected() override;
  Status DeleteItem(PUISelItem* item) override;
  PUISelItem* NewItem(int index) override;
  void Layout(int clientWidth, int clientHeight) override;
  void Drop(HWND window, int x, int y, uint32_t keys, int32_t hit, BOOL ask) override;
  BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) override;
  int32_t GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) override;
  BOOL OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) override;
  BOOL GetTipText(PUISelItem* item, String* text, int x, int y) override;
  COLORREF NormalBackColor() override;

  // The grid window's hooks.
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) override;
  BOOL IsDropTargetWindow(HWND window) override;
  BOOL ShowsDragImage(HWND window) override;
  BOOL IsDropFromSelf(DragSource* source, int mode) override;
  int32_t GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                              const DragPayloads& payloads) override;
  // The dropped frames land as command records: a copy, a move within one
  // document, or a move from another document (delete there, insert here).
  Status InsertValues(DragSource* source, int x, int y, uint32_t keys, int mode, const DragPayloads& payloads,
                      BOOL move, int index) override;
  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override;
  void BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                     HMENU menu) override;
  int DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                      HMENU menu, UINT command) override;

 private:
  ReelHost* Host() const;
  DocData* Content() const;
  int32_t DocumentId() const;
  bool IsPlaying() const;
  std::vector<uint32_t> SelectedFrames();
  int32_t FocusFrame();
  // The frame's item for a job's id, or null when the item is gone.
  ReelFrameItem* ItemOfId(uint32_t id);
  Status MakeJob(ReelFrameItem& item);
  bool TakeFromOtherReel(ReelFrameItem& item);
  ReelRange PlanningRange();
  int32_t CellHeight() const { return Geometry().CellHeight(); }
  void PlaceCells(int clientWidth, int clientHeight);
  void DrawPicture(HDC dc, const RECT& area, const ReelFrameItem& item, COLORREF back);
  void DrawCaption(HDC dc, const RECT& area, const ReelFrameItem& item, COLORREF back, bool bold);
  bool CaptionWanted() const;
  // The reel from which the drag came, or null.
  CtlReel* SourceReel(DragSource* source) const;
  bool CopiesFrom(DragSource* source) const;
  // A ruler's scroll notification; false for any other.
  bool OnRulerScroll(const NMHDR& header);
  // Frames dropped with the options the user chooses in the insert-options sheet.
  Status InsertSpecial(const DragPayloads& payloads);
  Status RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                        UINT command);

  RefPtr<DocMdiChild> m_window;
  uint32_t m_firstId = 0;
  uint32_t m_lastId = 0;
  std::recursive_mutex m_thumbLock;
  int32_t m_jobCap = 0;
  int32_t m_jobsInFlight = 0;
  RECT m_thumbnailBox{};
  bool m_planningSuspended = false;
  bool m_thumbnailsOff;
  bool m_notFollowing = false;
  bool m_noDragScroll;
  bool m_closing = false;
  bool m_inLayout = false;
  RulerBase* m_ruler = nullptr;
  bool m_scrollKeepsRuler = false;
  uint32_t m_arrived = 0;
  uint32_t m_composedHere = 0;
  HFONT m_font{};
  int32_t m_textHeight = 0;
};
