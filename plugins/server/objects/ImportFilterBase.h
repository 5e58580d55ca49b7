// The base of the import filters: the IImportReader chain up to the slots
// that read a file, which each filter supplies.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"

// One class's constants; never written, so objects made at once on several
// threads share nothing but this.
struct ImportDescriptor {
  uint32_t docKinds;
  uint32_t nameId;
  uint32_t descriptionId;
  uint32_t extensionId;
  int32_t paramCount;
  // GUID_NULL when the format has no export filter.
  CLSID companion;
};

class ImportFilterBase : public PluginObject, public IImportReader {
 public:
  ImportFilterBase(IUnknown* outer, const ImportDescriptor& descriptor, ParamValue* params);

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
  HRESULT GetCompanionClsid(CLSID* companion) override;
  HRESULT GetFileType(PluginFileType* type) override;
  HRESULT GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) override;
  HRESULT Reserved(uint32_t* word) override;

 protected:
  IUnknown* FindInterface(REFIID riid) override;
  ParamValue* params() const { return core_.params(); }

 private:
  const ImportDescriptor& descriptor_;
  PluginSettingsCore core_;
};
