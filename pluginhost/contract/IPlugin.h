// The base every plug-in implements, and the settings part that follows it
// in every chain.
#pragma once

#include <cstdint>

#include "platform/com.h"
#include "pluginhost/contract/HostInfo.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/contract/ParamValue.h"
#include "pluginhost/contract/PluginNames.h"

class IPlugin : public IUnknown {
 public:
  virtual HRESULT Init(const uint32_t* eraseFlag) = 0;
  virtual HRESULT Terminate() = 0;
  virtual HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) = 0;
  virtual HRESULT GetNames(PluginNames* names) = 0;
  // The instance keeps a copy.
  virtual HRESULT SetHostInfo(const HostInfo* info) = 0;
};

class IPluginSettings : public IPlugin {
 public:
  // The page may call host until DestroyPage.
  virtual HRESULT CreatePage(IHostUI* host, HWND parent) = 0;
  virtual HRESULT DestroyPage() = 0;
  virtual HRESULT MovePage(HWND parent) = 0;
  // The array stays the plug-in's and is valid until its next call.
  virtual HRESULT GetParams(ParamValue** values, int32_t* count) = 0;
  // A count other than the plug-in's own fails; count 0 succeeds and changes nothing.
  virtual HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) = 0;
  virtual HRESULT GetParamCount(int32_t* count) = 0;
  // The caller deletes the bitmap.
  virtual HRESULT GetBitmap(uint32_t category, BOOL large, HBITMAP* bitmap) = 0;
};
