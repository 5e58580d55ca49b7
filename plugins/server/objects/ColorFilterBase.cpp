/*
 * Gives colour filters their shared plug-in behaviour. Names, parameters and the settings page are
 * handed to a PluginSettingsCore, capabilities and bitmap ids come from the class's descriptor,
 * and the derived filter supplies the page itself through MakePage.
 */
#include "plugins/server/objects/ColorFilterBase.h"

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"

// The descriptor is held by reference, so it must outlive the filter.
ColorFilterBase::ColorFilterBase(IUnknown* outer, const ColorFilterDescriptor& descriptor, ParamValue* params)
    : PluginObject(outer),
      descriptor_(descriptor),
      core_(descriptor.nameId, descriptor.dialogId, descriptor.paramCount, params) {}

IUnknown* ColorFilterBase::FindInterface(REFIID riid) {
  if (riid == IID_IColorFilter || riid == IID_IPluginSettings || riid == IID_IPlugin) {
    // One pointer answers all three ids, which relies on the other two interfaces being bases of
    // IColorFilter.
    return static_cast<IColorFilter*>(this);
  }
  return nullptr;
}

HRESULT ColorFilterBase::Init(const uint32_t*) { return S_OK; }
HRESULT ColorFilterBase::Terminate() { return S_OK; }

HRESULT ColorFilterBase::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = descriptor_.categories;
  *docKinds = descriptor_.docKinds;
  return S_OK;
}

HRESULT ColorFilterBase::GetNames(PluginNames* names) { return core_.GetNames(names); }

HRESULT ColorFilterBase::SetHostInfo(const HostInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  hostInfo_ = *info;
  AdoptHostMainWindow(info);
  return S_OK;
}

HRESULT ColorFilterBase::CreatePage(IHostUI* host, HWND parent) {
  // MakePage runs only while there is no page, so a repeated call does not build a second one.
  return core_.CreatePage(core_.page() ? nullptr : MakePage(host), parent);
}

HRESULT ColorFilterBase::DestroyPage() { return core_.DestroyPage(); }
HRESULT ColorFilterBase::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT ColorFilterBase::GetParams(ParamValue** values, int32_t* count) { return core_.ReportParams(values, count); }

HRESULT ColorFilterBase::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  return core_.ApplyParams(values, count, updatePage);
}

HRESULT ColorFilterBase::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT ColorFilterBase::GetBitmap(uint32_t category, BOOL large, HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  // Any other value of large is answered with S_OK and a null bitmap.
  if (large != 0 && large != 1) return S_OK;
  uint32_t id = 0;
  // The first match wins: a category with both outline and fill bits gets the outline bitmap. With
  // no match, id stays 0.
  if (category & kCategoryOutline) {
    id = descriptor_.outlineBitmapId;
  } else if (category & kCategoryFill) {
    id = descriptor_.fillBitmapId;
  } else if (category & kCategoryFilterMenus) {
    id = descriptor_.filterBitmapId;
  }
  *bitmap = LoadServerBitmap(id);
  return S_OK;
}
