// One open image or animation: the framework's MDI document with the
// current content, the progress owner its background work reports to, and
// what its kind says about windows and saving.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/mdi/MDIDoc.h"
#include "imaging/document/DocData.h"
#include "imaging/document/ParameterSet.h"
#include "operations/progress/ProgressOwner.h"
#include "views/child/DocumentContent.h"
#include "views/documents/DocHint.h"
#include "views/documents/DocKinds.h"

class ImageWin;

class Document : public MDIDoc, public ProgressOwner, public DocumentContent {
 public:
  ~Document() override;

  DocKind Kind() const { return m_kind; }
  // The document refers to its content without a reference of its own;
  // its windows hold one each.
  DocData* Data() const { return m_data; }
  // Every window's view takes the content, its frame and layer clamped to it.
  void SetData(DocData* data) override;

  // Hints travel as the LPARAM of the framework's broadcasts.
  void UpdateView(MDIChildWin* view, LPARAM hint, LPARAM now) override;
  void UpdateViewNow(MDIChildWin* view, LPARAM hint) override;
  // Bitmaps update every window by the masks; animations make the named
  // frames' reel pictures again and update the windows whose current frame
  // the hint names.
  void ApplyHint(ImageWin& window, const DocHint& hint);
  // An animation first marks the reel pictures of the hint's frames out of
  // date in every window but the sender.
  void UpdateAllViewsNow(MDIChildWin* sender, LPARAM hint) override;
  // A whole-document hint to every window.
  void UpdateAllWindows(uint32_t changed, uint32_t invalid, uint32_t now);
  void UpdateFrame(uint32_t frame, uint32_t changed, uint32_t invalid, uint32_t now);
  void UpdateFrames(const FrameLayerSelection& selection, uint32_t changed, uint32_t invalid, uint32_t now);
  // The canvas and, with now, the canvas and the reel at once.
  void InvalidateFrames(const FrameLayerSelection& selection, bool now);
  void RedrawCurrentFrame(bool now);

  // Opens a window of the kind on the content, placed by the preferences
  // without a rectangle. 0x40002 for a document without kind.
  Status NewWindow(const char* name, BOOL show, DocData* data, const RECT* rect);
  // Another window on the document's content with the active window's view
  // state: without a rect one cascade step on from the active window (or
  // placed anew while the windows are maximised) at its zoom; with a rect
  // there, at zoom 1.
  Status NewWindowFrom(const RECT* rect);
  // A window's rectangle at the cascade position and its zoom, from the
  // workspace's size, by the zoom type (kZoomTypeFromPrefs: the
  // preferences') and the zoom (below 0: "ImageWin.Zoom").
  static constexpr uint32_t kZoomTypeFromPrefs = 0x80000000;
  void CalcWindowPlacement(DocData& data, RECT& rect, float& zoom, uint32_t zoomType = kZoomTypeFromPrefs,
                           float zoomValue = -1.0f);
  // Every window sized to its image at its zoom, or zoomed to fit its
  // canvas, or both; nothing when neither is asked.
  void FitWindows(bool resize, bool fitZoom);
  // The export format of the next save: the content's own export filter with
  // its save options, or else the user's choice in the Save As dialog, which
  // Save As asks for whatever filter the content has.
  // kFormatChosen when a format is set, kFormatCancelled otherwise.
  static constexpr int32_t kFormatCancelled = 1;
  static constexpr int32_t kFormatChosen = 2;
  int32_t ChooseSaveFormat(bool askAlways = false);
  static_assert(kFormatCancelled == kCancelled && kFormatChosen == kKeptOpen,
                "the framework's close reads the format choice as its answer");
  // Submits the save command with the chosen format; a failed save clears
  // the main frame's pending close. The save mode goes with the save job
  // (kCloseAfterSaving: the document closes once the file is saved). The
  // command's status.
  Status Save(uint32_t saveMode);
  // Yes to the framework's save question: the format of the save, kept open
  // (2) while the save then runs in the background, or cancelled (1).
  int32_t Save() override { return ChooseSaveFormat(); }
  // The framework keeps the document open for that save and submits it here.
  int32_t KeepOpen(uint32_t saveMode) override { return static_cast<int32_t>(Save(saveMode)); }
  // The framework's close check: a busy document asks first.
  int32_t QueryClose() override { return CanClose(); }
  int32_t CanClose();
  // The framework's close of the last window.
  void Unregister() override { Close(); }
  void Close();

  void GetTypeName(String& name) override;
  void GetTypeDisplayName(String& name);
  uint16_t GetTypeIcon() override;
  // 0x40002 for a document without kind.
  Status GetWindowClassInfo(WindowClassInfo& info) override;
  // " (Undo Disabled)" while undo is off and "Window.TitleFlags" asks for it.
  void GetTitleSuffix(String& suffix) override;
  void GetName(String& name) override { name = GetTitle(); }
  // The busy cursor comes or goes at once.
  void SetBusy(bool busy) override;
  // Every window's progress strip: the bar's position in percent, and its text.
  void SetProgress(float percent) override;
  void SetStatusText(const String& text, bool redrawNow) override;
  // The owner's status text in the main status bar, when it is the active
  // owner or the kind (1, 2) asks for it anyway.
  void ShowStatus(uint32_t kind) override;
  void ShowText(const String& text, uint32_t holdMilliseconds) override;
  // The windows lay out again, so that their progress strips show or hide.
  void SetActive(bool active) override;
  bool IsActiveOwner() const { return m_activeOwner != 0; }

  uint32_t UndoDisabled() const { return m_undoDisabled; }
  void SetUndoDisabled(bool disabled) { m_undoDisabled = disabled ? 1 : 0; }
  uint32_t ReloadAfterSave() const { return m_reloadAfterSave; }
  int32_t SavePluginIndex() const { return m_savePlugin; }
  const String& SaveFormatName() const { return m_saveFormatName; }
  const ParameterSet& SaveOptions() const { return m_saveOptions; }

 protected:
  explicit Document(DocKind kind);

 private:
  DocKind m_kind;
  DocData* m_data = nullptr;
  // Set while a close waits for the background task it cancelled.
  uint32_t m_closing = 0;
  uint32_t m_activeOwner = 0;
  uint32_t m_undoDisabled = 0;
  uint32_t m_reloadAfterSave;
  String m_saveFormatName;
  int32_t m_savePlugin = DocDataBase::kNoPlugin;
  ParameterSet m_saveOptions;
  // The dialog's choice stands over the content's own filter.
  bool m_saveFormatAsked = false;
};

class DocBitmap : public Document {
 public:
  DocBitmap() : Document(DocKind::kBitmap) {}
};

class DocAnimation : public Document {
 public:
  DocAnimation() : Document(DocKind::kAnimation) {}
};

// The kind records the framework registers and opens windows by.
String KindDisplayName(DocKind kind);
uint16_t KindIcon(DocKind kind);
// 0x40002 for no kind.
Status KindWindowClassInfo(DocKind kind, WindowClassInfo& info);

// The name frame 0 of a converted bitmap takes: the title without its file
// extension, the whole title when it has none.
String ConvertedFrameName(const String& title);
// Turns a copy of a bitmap's content into an animation's: no import or export
// filter, and one frame of 0.1 s named after the bitmap's title.
void PrepareConvertedData(DocData& copy, const String& title);
