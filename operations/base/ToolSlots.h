// The main frame's four plug-in slots as the tool, brush and filter
// selection commands see them: its current choice, the panels whose pages
// show the chosen plug-ins, and the Tool panel's toolbar. The main frame
// implements it.
#pragma once

#include "platform/types.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/tools/ToolChoice.h"

class ToolSlots {
 public:
  enum Slot { kTool = 0, kBrush = 1, kOutline = 2, kFill = 3 };

  virtual ToolChoice& Choice() = 0;
  // The panel the slot's settings page lives in, and its plug-in site.
  virtual HWND Panel(Slot slot) = 0;
  virtual IHostUI* PanelSite(Slot slot) = 0;
  // The Tool panel's toolbar: buttons 9000, 10000 and 11000 plus the tool's position.
  virtual HWND ToolBar() = 0;
  virtual void ShowTool() = 0;
  virtual void RefreshOutlineFill() = 0;

 protected:
  ~ToolSlots() = default;
};
