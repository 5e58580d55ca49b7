// What the document operations need of a document and of its windows. The
// documents and their windows live in the views above; they implement these.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
// The kinds a document answers are the kind bits of the plug-in contract.
#include "pluginhost/contract/PluginCategory.h"
#include "operations/progress/ProgressOwner.h"

class OpDocument;
class UndoState;

// The window's client rectangle mapped through its view to image
// coordinates, as the views count them: columns from the left, rows from the
// bottom, so top lies above bottom; fractions are parts of a pixel.
struct ViewArea {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double zoomX = 1;
  double zoomY = 1;
};

// A window showing a document: its view's layer selection, its reel's frame
// selection, the part of the image it shows and its redraws.
class OpWindow : public RefObject {
 public:
  virtual OpDocument* Document() = 0;
  // A bitmap or an animation.
  virtual bool HasPictureDocument() = 0;
  virtual int32_t CurrentLayer() = 0;
  virtual void SetCurrentLayer(int32_t layer) = 0;
  virtual void GetViewSelection(FrameLayerSelection& selection) = 0;
  virtual void SetViewSelection(const FrameLayerSelection& selection) = 0;
  virtual void GetFrameSelection(FrameLayerSelection& selection) = 0;
  virtual void SetFrameSelection(const FrameLayerSelection& selection) = 0;
  virtual void GetViewArea(ViewArea& area) = 0;
  virtual void Update(uint32_t changed, uint32_t invalid, uint32_t now) = 0;
};

// The content lives in the document; it is exchanged under the document's
// own lock (the RefObject's).
class OpDocument : public RefObject {
 public:
  virtual uint32_t Id() = 0;
  virtual uint32_t Kind() = 0;
  virtual RefPtr<DocData> Content() = 0;
  virtual void SetContent(DocData* content) = 0;
  virtual void MarkModified() = 0;
  virtual void RefreshTitles() = 0;
  virtual bool UndoDisabled() = 0;
  virtual void SetUndoDisabled(bool disabled) = 0;
  // An operation of the document is running or waiting.
  virtual bool Busy() = 0;
  // The owner of the document's progress tasks; it is busy while an operation runs.
  virtual ProgressOwner& Owner() = 0;

  // The windows, walked under the window list's lock.
  virtual void LockWindows() = 0;
  virtual void UnlockWindows() = 0;
  virtual int32_t WindowCount() = 0;
  virtual OpWindow* Window(int32_t index) = 0;

  // Canvases, views, mouse clients, the active cursor status and the windows' updates.
  virtual void RefreshWindows() = 0;
  // Redraws what the step's operation changed.
  virtual void NotifyUndoStateChange(const UndoState& state) = 0;
  virtual void InvalidateFrames(const FrameLayerSelection& selection) = 0;
  virtual void UpdateAllWindows(uint32_t update, uint32_t redraw, uint32_t now) = 0;
};
