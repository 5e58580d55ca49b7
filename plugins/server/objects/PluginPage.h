// A plug-in's settings page as the family bases drive it. Pages with
// windows are modeless dialogs of the framework; the bases only see this.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/ParamValue.h"

class PluginPage {
 public:
  virtual ~PluginPage() = default;

  // Makes the page's modeless window from the server's template as a child
  // of parent; S_OK or E_FAIL.
  virtual HRESULT CreateWindowFrom(uint32_t templateId, HWND parent) = 0;
  // Null while the page has no window.
  virtual HWND Window() const = 0;
  virtual void DestroyWindow() = 0;

  // The controls' state into the plug-in's values, and back.
  virtual HRESULT SaveToParams(ParamValue* values) = 0;
  virtual HRESULT LoadFromParams(const ParamValue* values) = 0;
  // Export pages: the kind of the document being saved (1 bitmap, 2 animation).
  virtual void SetOptionMode(uint32_t) {}
};
