// What the selection modifiers and the transitions share of their family
// interface: IPlugin and IPluginSettings over the server's settings core,
// answering the family's own IID, IPluginSettings and IPlugin with the
// family interface. No class of either family has a bitmap or keeps the host
// record.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ContractIds.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"

// Implements the settings side of a plugin once for a whole family, leaving the page to MakePage
// and the family's real work to the derived class. The host's calls mostly pass to core_, which
// gives access to the parameter array and the current page. SetParams copies values into the array
// and can push them on to the page; GetParams goes the other way, saving the page's controls into
// the array before handing it out.
struct FamilyDescriptor {
  uint32_t category;
  uint32_t nameId;
  uint32_t dialogId;
  int32_t paramCount;
};

template <typename Interface>
class SettingsFamilyBase : public PluginObject, public Interface {
 public:
  static constexpr uint32_t kDocKinds = 3;

  // The derived class supplies the array behind params, with room for descriptor.paramCount
  // values, and must keep it alive as long as this object.
  SettingsFamilyBase(IUnknown* outer, const IID& familyIid, const FamilyDescriptor& descriptor, ParamValue* params)
      : PluginObject(outer),
        familyIid_(familyIid),
        category_(descriptor.category),
        core_(descriptor.nameId, descriptor.dialogId, descriptor.paramCount, params) {}

  CORV_FORWARD_UNKNOWN_TO_CONTROLLING

  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) override {
    if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
    *categories = category_;
    *docKinds = kDocKinds;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override { return core_.GetNames(names); }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  // A new page replaces the one held; without one the old page stays.
  HRESULT CreatePage(IHostUI* host, HWND parent) override {
    // Made before the old page is destroyed, so a failed allocation does not cost the host its
    // present page.
    PluginPage* made = MakePage(host);
    if (made != nullptr) core_.DestroyPage();
    return core_.CreatePage(made, parent);
  }
  HRESULT DestroyPage() override { return core_.DestroyPage(); }
  HRESULT MovePage(HWND parent) override { return core_.MovePage(parent); }
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    if (values == nullptr || count == nullptr) return E_INVALIDARG;
    *values = nullptr;
    *count = 0;
    // Without a page this succeeds with null and 0, so the caller must check the pointer as well
    // as the result.
    if (!core_.page()) return S_OK;
    const HRESULT saved = core_.page()->SaveToParams(core_.params());
    if (FAILED(saved)) return saved;
    *values = core_.params();
    *count = core_.paramCount();
    return S_OK;
  }
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override {
    const HRESULT copied = core_.CopyParams(values, count);
    // A count of 0 succeeds without refreshing the page.
    if (FAILED(copied) || count == 0) return copied;
    if (updatePage && core_.page()) core_.page()->LoadFromParams(core_.params());
    return S_OK;
  }
  HRESULT GetParamCount(int32_t* count) override { return core_.GetParamCount(count); }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP* bitmap) override {
    if (bitmap == nullptr) return E_INVALIDARG;
    *bitmap = nullptr;
    return S_OK;
  }

 protected:
  IUnknown* FindInterface(REFIID riid) override {
    // All three identifiers get the same Interface pointer; the cast matters because the object
    // also has PluginObject as a base.
    if (riid == familyIid_ || riid == IID_IPluginSettings || riid == IID_IPlugin) return static_cast<Interface*>(this);
    return nullptr;
  }
  virtual PluginPage* MakePage(IHostUI* site) = 0;
  const ParamValue* params() const { return core_.params(); }

 private:
  // Held by reference, so the IID passed to the constructor must outlive the object.
  const IID& familyIid_;
  uint32_t category_;
  PluginSettingsCore core_;
};
