/*
 * Carries the part of an import filter that does not touch the file: identity, names, parameters
 * and page. Constants come from the descriptor, while the parameter array and the page are handled
 * through core_, which SetParams fills and GetParams reads back. The page is optional throughout,
 * and a filter can be configured without one ever being made.
 */
#include "plugins/server/objects/ImportFilterBase.h"

#include "pluginhost/contract/ContractIds.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportFilterPage.h"

// The dialog id handed to the core is 0, which is what keeps its CreatePage from asking the page
// for a window. The descriptor is held by reference and must outlive the object.
ImportFilterBase::ImportFilterBase(IUnknown* outer, const ImportDescriptor& descriptor, ParamValue* params)
    : PluginObject(outer), descriptor_(descriptor), core_(descriptor.nameId, 0, descriptor.paramCount, params) {}

IUnknown* ImportFilterBase::FindInterface(REFIID riid) {
  // One pointer serves all five ids because the interfaces form a single chain. The cast selects
  // that chain's IUnknown, whose calls go to the controlling object.
  if (riid == IID_IImportReader || riid == IID_IImportFilter || riid == IID_IFileFilter ||
      riid == IID_IPluginSettings || riid == IID_IPlugin) {
    return static_cast<IImportReader*>(this);
  }
  return nullptr;
}

HRESULT ImportFilterBase::Init(const uint32_t*) { return S_OK; }
HRESULT ImportFilterBase::Terminate() { return S_OK; }

HRESULT ImportFilterBase::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = kCategoryImport;
  *docKinds = descriptor_.docKinds;
  return S_OK;
}

HRESULT ImportFilterBase::GetNames(PluginNames* names) { return core_.GetNames(names); }
HRESULT ImportFilterBase::SetHostInfo(const HostInfo* info) {
  AdoptHostMainWindow(info);
  return S_OK;
}

// Import pages have no template, so no window is ever made.
HRESULT ImportFilterBase::CreatePage(IHostUI* host, HWND parent) {
  // Ownership of the page passes to the core. If the allocation gives null, the core keeps
  // whatever page it had and still answers S_OK.
  return core_.CreatePage(new (std::nothrow) ImportFilterPage(host), parent);
}

HRESULT ImportFilterBase::DestroyPage() { return core_.DestroyPage(); }
HRESULT ImportFilterBase::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT ImportFilterBase::GetParams(ParamValue** values, int32_t* count) {
  if (values == nullptr || count == nullptr) return E_INVALIDARG;
  // Without a page the stored values are still returned, unlike the core's ReportParams, which
  // then gives none. The caller receives the live array, not a copy.
  if (PluginPage* page = core_.page()) {
    const HRESULT saved = page->SaveToParams(core_.params());
    if (FAILED(saved)) return saved;
  }
  *values = core_.params();
  *count = core_.paramCount();
  return S_OK;
}

HRESULT ImportFilterBase::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  const HRESULT copied = core_.CopyParams(values, count);
  // A filter without parameters stops here with S_OK, so its page is not told of the call.
  if (FAILED(copied) || count == 0) return copied;
  if (updatePage && core_.page()) core_.page()->LoadFromParams(core_.params());
  return S_OK;
}

HRESULT ImportFilterBase::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT ImportFilterBase::GetBitmap(uint32_t, BOOL, HBITMAP* bitmap) { return NoBitmap(bitmap); }

HRESULT ImportFilterBase::GetCompanionClsid(CLSID* companion) { return CompanionClsid(descriptor_.companion, companion); }

HRESULT ImportFilterBase::GetFileType(PluginFileType* type) {
  return LoadFileType(descriptor_.descriptionId, descriptor_.extensionId, type);
}

HRESULT ImportFilterBase::GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) { return E_NOTIMPL; }
HRESULT ImportFilterBase::Reserved(uint32_t*) { return E_NOTIMPL; }
