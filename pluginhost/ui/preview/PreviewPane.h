// The preview area of the plug-in dialogs: three picture windows (original
// or first image, transition, new or last image) of which one shows at a
// time, a view toolbar to pick it, zoom and switch the preview and the
// composited display, frame buttons with the frame number, a progress bar,
// and a text for when there is nothing to preview. It renders nothing
// itself and tells its dialog of the user's choices by WM_NOTIFY.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/small/ProgressBar.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/document/FrameLayerSelection.h"
#include "views/preview/PreviewWin.h"

// The pane's notices to its dialog (NMHDR::code, compared as 32-bit values).
constexpr UINT kPreviewShowChanged = 0xFFFFFFFFu;
constexpr UINT kPreviewCompositeChanged = 0xFFFFFFFEu;
constexpr UINT kPreviewFrameMoved = 0xFFFFFFFBu;
constexpr UINT kPreviewPlayChanged = 0xFFFFFFFAu;

class PreviewPane : public Dialog {
 public:
  static constexpr UINT kTemplate = 191;
  // Flags: the view set in bits 0-1, then the optional button groups, and
  // the picture windows' display mode in bits 5-6.
  static constexpr uint32_t kViewsOriginalNew = 1;
  static constexpr uint32_t kViewsFirstTransitionLast = 2;
  static constexpr uint32_t kZoomButtons = 0x4;
  static constexpr uint32_t kShowPreviewButton = 0x8;
  static constexpr uint32_t kCompositeButton = 0x10;
  // The parts of dialog 191.
  static constexpr int kFrameLabelId = 5273;
  static constexpr int kFrameNumberId = 1255;
  static constexpr int kUnavailableTextId = 1260;

  PreviewPane();
  ~PreviewPane() override;

  // Dialog 191 made modeless in the placeholder's place, with its id.
  Status Create(HWND parent, UINT placeholderId, uint32_t flags);

  void SetAvailable(uint32_t available);
  void ShowProgress(uint32_t shown);
  void ShowFrameControls(uint32_t shown);
  void SetView(uint32_t view);
  void SetPlayList(uint32_t window, const FrameLayerSelection& selection);
  void SetDocument(uint32_t window, DocData* data);
  // The other two windows take window i's zoom, frame and scroll position.
  void LinkViews(uint32_t window);
  void Refresh();
  void Invalidate();
  void UpdateFrameText();
  // Shows the frame in the window, as its play list position.
  void GoToPlayPosition(uint32_t window, int32_t position);

  PreviewWin& Window(uint32_t index) { return *m_windows[index]; }
  ProgressBar& Progress() { return m_progress; }
  HWND ViewBar() const { return m_viewBar ? m_viewBar->GetToolbarControl() : HWND(); }
  HWND TransportBar() const { return m_transportBar ? m_transportBar->GetToolbarControl() : HWND(); }
  uint32_t View() const { return m_view; }
  const FrameLayerSelection& PlayList(uint32_t window) const { return m_playLists[window]; }
  // The frame shown in the window, 0 when it shows nothing.
  uint32_t ShownFrame(uint32_t window) const;
  // The playing window of the view set (the original, or the transition)
  // plays its list, or every frame when the list is empty, on the frame's
  // timer engine; without an engine nothing plays.
  void Play();
  void Stop();
  bool IsPlaying();

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  uint32_t composite = 1;
  uint32_t showPreview = 1;
  uint32_t compositeEnabled = 1;
  uint32_t multiFrame = 1;
  uint32_t linkedViews = 1;

 private:
  void OnInitDialog(HWND window);
  void BuildViewBar();
  void OnCommand(UINT command);
  void Zoom(int kind);
  void StepFrame(UINT command);
  uint32_t PlayingWindow() const;
  // With the original and new images, the new one shows the original's frame.
  void FollowOriginal();
  void Notify(UINT code);
  void CheckButton(HWND bar, UINT command, bool checked, bool enabled);
  PreviewWin* Visible();

  std::unique_ptr<PreviewWin> m_windows[3];
  FrameLayerSelection m_playLists[3];
  ProgressBar m_progress;
  std::unique_ptr<DockToolbar> m_transportBar;
  std::unique_ptr<DockToolbar> m_viewBar;
  std::vector<TBBUTTON> m_viewButtons;
  uint32_t m_flags = 0;
  uint32_t m_initialising = 1;
  uint32_t m_view = 0;
  uint32_t m_available = 1;
  uint32_t m_progressShown = 0;
  uint32_t m_frameControlsShown = 1;
};
