// What the three family bases do alike: names from the server's string
// table, the parameter array and its count, and the settings page they hold.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"
#include "pluginhost/contract/HostInfo.h"
#include "pluginhost/contract/ParamValue.h"
#include "pluginhost/contract/PluginNames.h"
#include "plugins/server/objects/PluginPage.h"

class PluginSettingsCore {
 public:
  PluginSettingsCore(uint32_t nameId, uint32_t dialogId, int32_t paramCount, ParamValue* params)
      : nameId_(nameId), dialogId_(dialogId), paramCount_(paramCount), params_(params) {}

  HRESULT GetNames(PluginNames* names) const;
  // A page made by the filter gets its window when the family names a template.
  HRESULT CreatePage(PluginPage* made, HWND parent);
  HRESULT DestroyPage();
  HRESULT MovePage(HWND parent);
  // Copies by type; E_FAIL with nothing changed when count is not the plug-in's own.
  HRESULT CopyParams(const ParamValue* values, int32_t count);
  HRESULT GetParamCount(int32_t* count) const;
  // The values as the page shows them, or none while there is no page.
  HRESULT ReportParams(ParamValue** values, int32_t* count);
  // CopyParams, then the page shows the values when asked to.
  HRESULT ApplyParams(const ParamValue* values, int32_t count, BOOL updatePage);

  PluginPage* page() const { return page_.get(); }
  ParamValue* params() const { return params_; }
  int32_t paramCount() const { return paramCount_; }

 private:
  uint32_t nameId_;
  uint32_t dialogId_;
  int32_t paramCount_;
  ParamValue* params_;
  std::unique_ptr<PluginPage> page_;
};

// Loads a string of the server into a fixed wide field; false when missing
// or when it does not fit into byteLimit bytes.
bool LoadServerText(uint32_t id, size_t byteLimit, WCHAR* wide, size_t wideChars);
// The host's main window becomes the module's main window while the server
// has no frame of its own; null info changes nothing.
void AdoptHostMainWindow(const HostInfo* info);
// A bitmap of the server, or null for id 0.
HBITMAP LoadServerBitmap(uint32_t id);
