// Everything a drawing or filter command depends on, frozen when it starts:
// the choice, the plug-ins' values, the three colours and the view's
// drawing preferences. For the operation it makes fresh plug-in instances
// loaded with those values, so the kept instances and their pages are never
// touched off the user-interface thread.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"
#include "imaging/document/ParameterSet.h"
#include "imaging/pixels/ColorValue.h"
#include "pluginhost/tools/ToolChoice.h"
#include "pluginhost/tools/ToolSetHost.h"

class PluginCatalog;

class ToolSet : public ToolChoice {
 public:
  enum Slot { kTool = 0, kBrush = 1, kOutline = 2, kFill = 3, kSlotCount = 4 };

  ToolSet();

  // The category bit of the entry whose kept instance is the choice's tool, 0 when none.
  static uint32_t GetToolCategory(const PluginCatalog& catalog, const ToolChoice& choice);

  void ClearCaptured();
  Status Capture(ToolSetHost& host);
  Status CaptureFromApp(ToolSetHost& host);
  void CopyChoices(const ToolChoice& other);
  // Deep copies of each held plug-in's values; a plug-in that answers none
  // gives the entry's current values, so a fresh instance draws with what
  // the user set rather than its defaults.
  Status CaptureParams(const PluginCatalog& catalog, IHostUI* hostUI);
  // Fresh instances for the operation, loaded with the captured values; 0 or E_FAIL.
  HRESULT CreatePlugins(PluginCatalog& catalog);
  // Without a window: every preference word 1, the view words and flags 0.
  Status CopyDocPrefs(const WindowDrawPrefs* window);

  const ParameterSet& Captured(Slot slot) const { return captured_[slot]; }

  uint32_t toolCategory = 0;
  ColorValue outline, fill, background;
  WindowDrawPrefs prefs;
  // 1 add, 2 subtract; set by the canvas from the modifier keys.
  uint32_t selectionCombineMode = 0;

 private:
  ParameterSet captured_[kSlotCount];
};
