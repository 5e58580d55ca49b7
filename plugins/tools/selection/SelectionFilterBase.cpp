#include "plugins/tools/selection/SelectionFilterBase.h"

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"

SelectionFilterBase::SelectionFilterBase(IUnknown* outer, const SelectionFilterDescriptor& descriptor)
    : PluginObject(outer), core_(descriptor.nameId, descriptor.dialogId, 1, &value_) {}

IUnknown* SelectionFilterBase::FindInterface(REFIID riid) {
  if (riid == IID_ISelectionFilter || riid == IID_IPluginSettings || riid == IID_IPlugin) {
    return static_cast<ISelectionFilter*>(this);
  }
  return nullptr;
}

HRESULT SelectionFilterBase::Init(const uint32_t*) { return S_OK; }
HRESULT SelectionFilterBase::Terminate() { return S_OK; }

HRESULT SelectionFilterBase::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = kCategorySelectionFilter;
  *docKinds = kDocKinds;
  return S_OK;
}

HRESULT SelectionFilterBase::GetNames(PluginNames* names) { return core_.GetNames(names); }
HRESULT SelectionFilterBase::SetHostInfo(const HostInfo*) { return S_OK; }

HRESULT SelectionFilterBase::CreatePage(IHostUI* host, HWND parent) {
  PluginPage* made = MakePage(host);
  if (made != nullptr) core_.DestroyPage();
  return core_.CreatePage(made, parent);
}

HRESULT SelectionFilterBase::DestroyPage() { return core_.DestroyPage(); }
HRESULT SelectionFilterBase::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT SelectionFilterBase::GetParams(ParamValue** values, int32_t* count) {
  if (values == nullptr || count == nullptr) return E_INVALIDARG;
  *values = nullptr;
  *count = 0;
  if (!core_.page()) return S_OK;
  const HRESULT saved = core_.page()->SaveToParams(&value_);
  if (FAILED(saved)) return saved;
  *values = &value_;
  *count = 1;
  return S_OK;
}

HRESULT SelectionFilterBase::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  if (count != 1) return E_FAIL;
  const HRESULT copied = core_.CopyParams(values, count);
  if (FAILED(copied)) return copied;
  if (updatePage && core_.page()) core_.page()->LoadFromParams(&value_);
  return S_OK;
}

HRESULT SelectionFilterBase::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT SelectionFilterBase::GetBitmap(uint32_t, BOOL, HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  return S_OK;
}
