// The user's tool and display preferences the host services read. They are
// kept by the application's frame settings; the program installs an adapter.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

class HostPreferences {
 public:
  // How colours are shown: the model and number style of FormatColorText and
  // the decimal places of percentages.
  virtual uint32_t ColorModel() = 0;
  virtual uint32_t ColorStyle() = 0;
  virtual int ColorPercentDecimals() = 0;
  // The right button of the tool opens its options menu.
  virtual bool EyedropperRightOpensMenu() = 0;
  virtual bool ZoomRightOpensMenu() = 0;
  // The text describing the tool's bindings of buttons and keys to actions.
  virtual void DescribeEyedropperBindings(String& text) = 0;
  virtual void DescribeZoomBindings(String& text) = 0;
  // The names of the modifier keys that add to and subtract from a selection.
  virtual void SelectionAddKeysName(String& text) = 0;
  virtual void SelectionSubtractKeysName(String& text) = 0;

 protected:
  ~HostPreferences() = default;
};
