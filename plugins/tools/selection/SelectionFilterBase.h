// The base of the selection modifiers: the ISelectionFilter chain except the
// page and Apply, which each modifier supplies. A modifier holds one value.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ISelectionFilter.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"
#include "plugins/tools/selection/StoredValue.h"

// One class's constants; never written.
struct SelectionFilterDescriptor {
  uint32_t nameId;
  uint32_t dialogId;
};

class SelectionFilterBase : public PluginObject, public ISelectionFilter {
 public:
  static constexpr uint32_t kDocKinds = 3;

  SelectionFilterBase(IUnknown* outer, const SelectionFilterDescriptor& descriptor);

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

 protected:
  IUnknown* FindInterface(REFIID riid) override;
  virtual PluginPage* MakePage(IHostUI* site) = 0;
  // The value as an integer; a value of another type counts as 0.
  int32_t Value() const { return StoredInt(value_); }

 private:
  ParamValue value_;
  PluginSettingsCore core_;
};
