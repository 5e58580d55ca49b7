// What the host services and surfaces need of the main frame, which lives in
// a layer above: its status bar, the colour and tool actions of the
// eyedropper and zoom tools, and the texts naming their key bindings. The
// status bar and the actions are called on the user-interface thread only.
#pragma once

#include <cstdint>

#include "platform/types.h"

class String;

class HostFrame {
 public:
  // A temporary message in the status bar (StatusTextMan::ShowMessage).
  virtual void ShowStatusMessage(const char* text) = 0;
  // The status bar's tool-information pane.
  virtual void SetToolInfoText(const char* text) = 0;
  // The eyedropper's or zoom tool's options menu at the cursor; what the
  // user picks there is carried out with the colour or at the point.
  virtual void ShowColorPickMenu(const uint16_t color[4]) = 0;
  virtual void ShowZoomMenu(const POINT& point) = 0;
  // The action bound to the button's release and the keys, carried out with
  // the colour (FindColorPickAction) or at the point (FindZoomAction).
  // Buttons 0 left, 1 middle, 2 right; points are image pixels, rows from
  // the bottom, as the tools get them.
  virtual void RunColorPick(uint32_t button, uint32_t keys, const uint16_t color[4]) = 0;
  virtual void RunZoom(uint32_t button, uint32_t keys, const POINT& point) = 0;
  // The text describing the tool's bindings of buttons and keys to actions.
  virtual void DescribeEyedropperBindings(String& text) = 0;
  virtual void DescribeZoomBindings(String& text) = 0;
  // The names of the modifier keys that add to and subtract from a selection.
  virtual void SelectionAddKeysName(String& text) = 0;
  virtual void SelectionSubtractKeysName(String& text) = 0;

 protected:
  ~HostFrame() = default;
};
