/*
 * Gives export filters their shared behaviour around one parameter array. Two pieces of interface
 * work on that array: the filter's own settings page, held by core_, and the host's colour
 * reduction pane, held as pane_ and reached through site_. GetParams gathers from both when both
 * exist; SetParams copies values in and can push them out again. The pane takes part only after
 * ShowOptionsPage has made it, and the other pane methods do nothing without it.
 */
#include "plugins/server/objects/ExportFilterBase.h"

#include <algorithm>

#include "pluginhost/contract/ContractIds.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "platform/window.h"

// Writes eight entries by their kParam index, so values must reach past the highest of them. The
// two doubles carry upper bounds of 100 and 1; the integers carry zeros there.
void SetReductionDefaults(ParamValue* values, const ReductionDefaults& defaults) {
  auto setInt = [&](int32_t index, int32_t value) {
    values[index].SetType(kParamInt);
    values[index].i = {value, 0, 0};
  };
  auto setDouble = [&](int32_t index, double value, double maximum) {
    values[index].SetType(kParamDouble);
    values[index].d = {value, 0.0, maximum};
  };
  setInt(kParamPixelFormat, defaults.pixelFormat);
  setInt(kParamAlphaHandling, defaults.alphaHandling);
  setInt(kParamPaletteColors, defaults.paletteColors);
  setInt(kParamPalettePerFrame, defaults.palettePerFrame);
  setDouble(kParamQuality, defaults.quality, 100.0);
  setInt(kParamPaletteMethod, defaults.paletteMethod);
  setInt(kParamDitherMode, defaults.ditherMode);
  setDouble(kParamDitherAmount, defaults.ditherAmount, 1.0);
}

ExportFilterBase::ExportFilterBase(IUnknown* outer, const ExportDescriptor& descriptor, ParamValue* params)
    : PluginObject(outer),
      descriptor_(descriptor),
      core_(descriptor.nameId, descriptor.dialogId, descriptor.paramCount, params) {}

IUnknown* ExportFilterBase::FindInterface(REFIID riid) {
  if (riid == IID_IExportWriter || riid == IID_IExportFilter || riid == IID_IFileFilter ||
      riid == IID_IPluginSettings || riid == IID_IPlugin) {
    // One pointer serves all five ids, which relies on the other four interfaces being bases of
    // IExportWriter.
    return static_cast<IExportWriter*>(this);
  }
  return nullptr;
}

int32_t ExportFilterBase::IntParam(int32_t index) const {
  const ParamValue& value = core_.params()[index];
  // An entry of another type reads as 0 rather than having its bits taken for an integer. The
  // index is not checked, so it must be below the parameter count.
  return value.type == kParamInt ? value.i.value : 0;
}

double ExportFilterBase::DoubleParam(int32_t index) const {
  const ParamValue& value = core_.params()[index];
  return value.type == kParamDouble ? value.d.value : 0.0;
}

HRESULT ExportFilterBase::Init(const uint32_t*) { return S_OK; }
HRESULT ExportFilterBase::Terminate() { return S_OK; }

HRESULT ExportFilterBase::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = kCategoryExport;
  *docKinds = descriptor_.docKinds;
  return S_OK;
}

HRESULT ExportFilterBase::GetNames(PluginNames* names) { return core_.GetNames(names); }
HRESULT ExportFilterBase::SetHostInfo(const HostInfo* info) {
  AdoptHostMainWindow(info);
  return S_OK;
}

HRESULT ExportFilterBase::CreatePage(IHostUI* host, HWND parent) {
  return core_.CreatePage(core_.page() ? nullptr : MakePage(host), parent);
}

HRESULT ExportFilterBase::DestroyPage() { return core_.DestroyPage(); }
HRESULT ExportFilterBase::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT ExportFilterBase::GetParams(ParamValue** values, int32_t* count) {
  if (values == nullptr || count == nullptr) return E_INVALIDARG;
  // Values are collected only when both page and pane exist; otherwise the caller gets the array
  // as it stands.
  if (core_.page() && pane_) {
    // A local copy of the pointer, so the host's call cannot replace the one core_ holds.
    ParamValue* array = core_.params();
    const HRESULT fromPane = site_->GetColorReductionParams(pane_, &array);
    if (FAILED(fromPane)) return fromPane;
    // The page saves after the pane, so its value wins for any entry both write.
    const HRESULT saved = core_.page()->SaveToParams(core_.params());
    if (FAILED(saved)) return saved;
  }
  *values = core_.params();
  *count = core_.paramCount();
  return S_OK;
}

HRESULT ExportFilterBase::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  const HRESULT copied = core_.CopyParams(values, count);
  // A count of 0 ends here with the copy's result, before pane or page is refreshed.
  if (FAILED(copied) || count == 0) return copied;
  if (updatePage && core_.page()) {
    if (pane_) {
      ParamValue* array = core_.params();
      site_->SetColorReductionParams(pane_, &array);
    }
    core_.page()->LoadFromParams(core_.params());
  }
  return S_OK;
}

HRESULT ExportFilterBase::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT ExportFilterBase::GetBitmap(uint32_t, BOOL, HBITMAP* bitmap) { return NoBitmap(bitmap); }

HRESULT ExportFilterBase::GetCompanionClsid(CLSID* companion) { return CompanionClsid(descriptor_.companion, companion); }

HRESULT ExportFilterBase::GetFileType(PluginFileType* type) {
  const HRESULT loaded = LoadFileType(descriptor_.descriptionId, descriptor_.extensionId, type);
  // The flags come from the descriptor and are filled in only once the load has succeeded.
  if (SUCCEEDED(loaded)) type->exportFlags = descriptor_.fileTypeFlags;
  return loaded;
}

HRESULT ExportFilterBase::SetExportParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  // A partial array is refused here outright, while SetParams leaves judging the count to
  // CopyParams.
  if (count != core_.paramCount()) return E_FAIL;
  return SetParams(values, count, updatePage);
}

HRESULT ExportFilterBase::SetPageDocKind(uint32_t docKind) {
  if (core_.page()) core_.page()->SetOptionMode(docKind);
  return S_OK;
}

HRESULT ExportFilterBase::Reserved(void*) { return E_FAIL; }

HRESULT ExportFilterBase::GetFormatCaps(uint32_t caps[kFormatCapsWords]) {
  if (caps == nullptr) return E_INVALIDARG;
  std::copy(descriptor_.formatCaps, descriptor_.formatCaps + kFormatCapsWords, caps);
  return S_OK;
}

HRESULT ExportFilterBase::ShowOptionsPage(IHostUI* host, HWND parent, uint32_t docKinds) {
  site_ = host;
  if (pane_ || host == nullptr) return S_OK;
  DlgColorOptions* pane = nullptr;
  // A pane that cannot be made is no error: pane_ stays null and the filter carries on without it.
  if (FAILED(host->CreateColorReductionPane(parent, 0, host, descriptor_.formatCaps, docKinds, &pane)) || !pane) {
    return S_OK;
  }
  pane_ = pane;
  // The pane starts from the descriptor's defaults, passed in a temporary array, and not from
  // core_'s parameters. If the array cannot be allocated, the pane is still shown.
  ParamValue* defaults = ParamValue::NewArray(IHostUI::kColorReductionParamCount);
  if (defaults) {
    SetReductionDefaults(defaults, descriptor_.reduction);
    host->SetColorReductionParams(pane_, &defaults);
    ParamValue::DestroyArray(defaults);
  }
  HWND window{};
  if (SUCCEEDED(host->GetPaneWindow(pane_, &window)) && window) ShowWindow(window, SW_SHOW);
  return S_OK;
}

HRESULT ExportFilterBase::HideOptionsPage() {
  if (!pane_) return S_OK;
  HWND window{};
  if (SUCCEEDED(site_->GetPaneWindow(pane_, &window)) && window) ShowWindow(window, SW_HIDE);
  site_->DestroyPane(pane_);
  // Cleared so that a second call does nothing and ShowOptionsPage can make a new pane.
  pane_ = nullptr;
  return S_OK;
}

HRESULT ExportFilterBase::MoveOptionsPage(HWND parent) {
  if (!pane_) return S_OK;
  HWND window{};
  if (FAILED(site_->GetPaneWindow(pane_, &window)) || !window) return S_OK;
  RECT client{};
  GetClientRect(parent, &client);
  // Fits the pane to the parent's client area: a 300 by 200 client gives a 300 by 200 window at 0,
  // 0. SWP_NOZORDER makes the null second argument count for nothing.
  SetWindowPos(window, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_SHOWWINDOW | SWP_NOZORDER);
  return S_OK;
}
