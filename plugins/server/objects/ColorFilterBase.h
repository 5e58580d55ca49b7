// The base of the colour filters: the IColorFilter chain except the page
// and Apply, which each filter supplies. A colour filter hands out its
// values only while its settings page exists.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IColorFilter.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"

// One class's constants; never written.
struct ColorFilterDescriptor {
  uint32_t categories;
  uint32_t docKinds;
  uint32_t nameId;
  uint32_t dialogId;
  uint32_t outlineBitmapId;
  uint32_t fillBitmapId;
  uint32_t filterBitmapId;
  int32_t paramCount;
};

class ColorFilterBase : public PluginObject, public IColorFilter {
 public:
  ColorFilterBase(IUnknown* outer, const ColorFilterDescriptor& descriptor, ParamValue* params);

  CORV_FORWARD_UNKNOWN_TO_CONTROLLING

  HRESULT Init(const uint32_t* eraseFlag) override;
  HRESULT Terminate() override;
  HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) override;
  HRESULT GetNames(PluginNames* names) override;
  HRESULT SetHostInfo(const HostInfo* info) override;
  HRESULT CreatePage(IHostUI* host, HWND parent) override;
  HRESULT DestroyPage() override;
  HRESULT MovePage(HWND parent) override;
  HRESULT GetParams(ParamValue** values, int32_t* count) override;
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override;
  HRESULT GetParamCount(int32_t* count) override;
  HRESULT GetBitmap(uint32_t category, BOOL large, HBITMAP* bitmap) override;

  const HostInfo& hostInfo() const { return hostInfo_; }

 protected:
  IUnknown* FindInterface(REFIID riid) override;
  virtual PluginPage* MakePage(IHostUI* site) = 0;
  ParamValue* params() const { return core_.params(); }

 private:
  const ColorFilterDescriptor& descriptor_;
  PluginSettingsCore core_;
  HostInfo hostInfo_{};
};
