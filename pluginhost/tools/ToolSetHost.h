// What a tool set captures from the layers above: the main frame's choice,
// the current colours, the host UI of the plug-in pages and the active
// document window's drawing preferences. Used on the user-interface thread.
#pragma once

#include <cstdint>

#include "imaging/document/CurrentColors.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/tools/ToolChoice.h"

class PluginCatalog;

// The preferences of a document window and its view that a drawing uses.
struct WindowDrawPrefs {
  // Red, green, blue, alpha.
  uint32_t editChannels[4] = {1, 1, 1, 1};
  uint32_t viewChannels[4] = {1, 1, 1, 1};
  uint32_t viewWords[2] = {0, 0};
  // "View.Antialias", "View.SelectionAntialias"
  uint32_t antialias = 1;
  uint32_t selectionAntialias = 1;
  // "View.AutoSelectLastDrawn", "View.UseSelectionBrush", "View.EraserMode"
  uint32_t autoSelectLastDrawn = 0;
  uint32_t useSelectionBrush = 0;
  uint32_t eraserMode = 0;
};

class ToolSetHost {
 public:
  virtual PluginCatalog& Catalog() = 0;
  virtual const ToolChoice& CurrentChoice() = 0;
  virtual CurrentColors& Colors() = 0;
  virtual IHostUI* HostUI() = 0;
  // false without an active document window.
  virtual bool ActiveWindowPrefs(WindowDrawPrefs& prefs) = 0;

 protected:
  ~ToolSetHost() = default;
};
