// What the document operations need of the main frame: its documents, the
// active window, status texts, the Layers panel's list, the menu commands and
// the timer engine. The main frame implements it.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "operations/base/OpDocument.h"

class ParameterSet;
class PluginCatalog;
class ToolSet;

// The Layers panel's layer list, which stands for the active window's layer selection.
class LayerPanel {
 public:
  // Refills the list from the window (none: empties it), keeping its selection when asked.
  virtual void Fill(OpWindow* window, bool keepSelection) = 0;
  virtual void SetLayerSelection(const FrameLayerSelection& selection) = 0;
  virtual Status GetLayerSelection(FrameLayerSelection& selection) = 0;
  virtual void RepaintItems() = 0;
  // Selects every row, none, or the rows not selected, and redraws.
  enum class Rows { kAll, kNone, kInverted };
  virtual void SelectRows(Rows rows) = 0;
  // The panel's controls of the current layer.
  virtual void RefreshControls() = 0;

 protected:
  ~LayerPanel() = default;
};

class FrameServices {
 public:
  virtual RefPtr<OpDocument> FindDocumentById(uint32_t id) = 0;
  virtual RefPtr<OpWindow> ActiveWindow() = 0;
  virtual void ShowStatusText(const String& text, uint32_t holdMilliseconds) = 0;
  // The text the Edit menu's undo and redo items show.
  virtual void SetUndoText(const String& text) = 0;
  // WM_COMMAND to the main window; its answer.
  virtual intptr_t RunMenuCommand(uint32_t commandId) = 0;
  virtual LayerPanel& Layers() = 0;
  // Tells the timer engine that the playing views' content is replaced.
  virtual void ReplaceDocData(DocData* before, DocData* after) = 0;
  // The plug-ins the filter and transition commands look their plug-in up in.
  virtual PluginCatalog& Catalog() = 0;
  // Puts an applied filter first in the recent-filter history; false when it could not.
  virtual bool RecordRecentFilter(const String& name, const ParameterSet& start, const ParameterSet& end,
                                  ToolSet* tools, uint32_t vary) = 0;

 protected:
  ~FrameServices() = default;
};
