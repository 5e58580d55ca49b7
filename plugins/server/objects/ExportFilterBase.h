// The base of the export filters: the IExportWriter chain up to the slots
// that write a file, and the host's colour-reduction pane, whose eight
// values are every export filter's first eight parameters.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"

// The colour-reduction values in parameter order.
struct ReductionDefaults {
  int32_t pixelFormat;
  int32_t alphaHandling;
  int32_t paletteColors;
  int32_t palettePerFrame;
  double quality;
  int32_t paletteMethod;
  int32_t ditherMode;
  double ditherAmount;
};

// One class's constants; never written.
struct ExportDescriptor {
  uint32_t docKinds;
  uint32_t nameId;
  uint32_t descriptionId;
  uint32_t extensionId;
  uint32_t dialogId;
  uint32_t fileTypeFlags;
  int32_t paramCount;
  uint32_t formatCaps[IExportWriter::kFormatCapsWords];
  ReductionDefaults reduction;
  CLSID companion;
};

// Parameter indices every export filter shares.
enum ExportParam : int32_t {
  kParamPixelFormat = 0,
  kParamAlphaHandling = 1,
  kParamPaletteColors = 2,
  kParamPalettePerFrame = 3,
  kParamQuality = 4,
  kParamPaletteMethod = 5,
  kParamDitherMode = 6,
  kParamDitherAmount = 7,
  kFirstOwnParam = 8,
};

class ExportFilterBase : public PluginObject, public IExportWriter {
 public:
  ExportFilterBase(IUnknown* outer, const ExportDescriptor& descriptor, ParamValue* params);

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
  HRESULT SetExportParams(const ParamValue* values, int32_t count, BOOL updatePage) override;
  HRESULT SetPageDocKind(uint32_t docKind) override;
  HRESULT Reserved(void* argument) override;
  HRESULT GetFormatCaps(uint32_t caps[kFormatCapsWords]) override;
  HRESULT ShowOptionsPage(IHostUI* host, HWND parent, uint32_t docKinds) override;
  HRESULT HideOptionsPage() override;
  HRESULT MoveOptionsPage(HWND parent) override;

 protected:
  IUnknown* FindInterface(REFIID riid) override;
  // The filter's own page, or null for none.
  virtual PluginPage* MakePage(IHostUI* site) = 0;
  ParamValue* params() const { return core_.params(); }
  int32_t IntParam(int32_t index) const;
  double DoubleParam(int32_t index) const;

 private:
  const ExportDescriptor& descriptor_;
  PluginSettingsCore core_;
  DlgColorOptions* pane_ = nullptr;
  IHostUI* site_ = nullptr;
};

// Sets the eight colour-reduction values to the class's defaults.
void SetReductionDefaults(ParamValue* values, const ReductionDefaults& defaults);
