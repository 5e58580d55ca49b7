/*
 * Puts the brush parameters and the tip code behind the IPixelFilter interface. Settings and page
 * calls go to core_, tip and stroke calls to the inherited BrushTip, and both work on the same
 * values_ array, so a changed parameter shows in the next tip made. PrepareTip readies the buffers
 * and spacing for a drag, StrokePath stamps along a path, and ReleaseTip frees the buffers.
 */
#include "plugins/tools/brushes/BrushPlugin.h"

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/tools/brushes/BrushPage.h"
#include "plugins/tools/brushes/BrushShapes.h"

namespace {

constexpr uint32_t kBrushPageId = 112;
constexpr BrushDescriptor kRound = {17, 141};
constexpr BrushDescriptor kRectangle = {62, 142};

}  // namespace

BrushPlugin::BrushPlugin(IUnknown* outer, const BrushDescriptor& descriptor)
    : PluginObject(outer), descriptor_(descriptor), core_(descriptor.nameId, kBrushPageId, kBrushParamCount, values_) {}

IUnknown* BrushPlugin::FindInterface(REFIID riid) {
  // The three ids share one pointer; the cast selects the IPixelFilter base, whose address can
  // differ from the object's own under multiple inheritance.
  if (riid == IID_IPixelFilter || riid == IID_IPluginSettings || riid == IID_IPlugin) {
    return static_cast<IPixelFilter*>(this);
  }
  return nullptr;
}

HRESULT BrushPlugin::Init(const uint32_t*) { return S_OK; }
HRESULT BrushPlugin::Terminate() { return S_OK; }

HRESULT BrushPlugin::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = kCategoryBrush;
  *docKinds = kDocKindAll;
  return S_OK;
}

HRESULT BrushPlugin::GetNames(PluginNames* names) { return core_.GetNames(names); }
HRESULT BrushPlugin::SetHostInfo(const HostInfo*) { return S_OK; }

HRESULT BrushPlugin::CreatePage(IHostUI* site, HWND parent) {
  // The old page goes before the new one is made. MakeBrushPage may return null, and core_
  // receives that null as it is.
  core_.DestroyPage();
  return core_.CreatePage(MakeBrushPage(site), parent);
}

HRESULT BrushPlugin::DestroyPage() { return core_.DestroyPage(); }
HRESULT BrushPlugin::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT BrushPlugin::GetParams(ParamValue** values, int32_t* count) { return core_.ReportParams(values, count); }

HRESULT BrushPlugin::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  return core_.ApplyParams(values, count, updatePage);
}

HRESULT BrushPlugin::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT BrushPlugin::GetBitmap(uint32_t category, BOOL which, HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  // Another category, or a which other than 0 and 1, still succeeds but leaves the bitmap null.
  if ((which == 0 || which == 1) && (category & kCategoryBrush)) *bitmap = LoadServerBitmap(descriptor_.bitmapId);
  return S_OK;
}

HRESULT BrushPlugin::GetTipSize(SIZE* size) {
  if (size == nullptr) return E_INVALIDARG;
  // This is the buffer size with rotation applied, unlike GetSize: a 40 x 20 rectangle at 90
  // degrees gives 20 x 40 here and 40 x 20 there.
  TipSize(values_, size);
  return S_OK;
}

HRESULT BrushPlugin::RenderTip(int32_t width, int32_t height, uint16_t* pixels) {
  if (pixels == nullptr || width < 1 || height < 1) return E_INVALIDARG;
  Generate(values_, width, height, pixels);
  return S_OK;
}

HRESULT BrushPlugin::PrepareTip(IDrawSurface*) {
  // Without this, the first stamp of a drag could be dropped for lying within Step of the previous
  // drag's last one.
  ResetSpacing();
  return Prepare(values_);
}

HRESULT BrushPlugin::StrokePath(IDrawSurface* surface, PathHandle* path, RECT* dirty) {
  return BrushTip::StrokePath(values_, surface, path, dirty);
}

HRESULT BrushPlugin::ReleaseTip(IDrawSurface*) {
  FreeBuffers();
  return S_OK;
}

HRESULT BrushPlugin::GetSize(SIZE* size) {
  if (size == nullptr) return E_INVALIDARG;
  size->cx = BrushDimension(values_[kBrushWidth]);
  size->cy = BrushDimension(values_[kBrushHeight]);
  return S_OK;
}

HRESULT BrushPlugin::SetSize(const SIZE* size, BOOL updatePage) {
  if (size == nullptr) return E_INVALIDARG;
  StoreSize(values_, size);
  return SetParams(values_, kBrushParamCount, updatePage);
}

BMPRoundPF::BMPRoundPF(IUnknown* outer) : BrushPlugin(outer, kRound) {}

void BMPRoundPF::Generate(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) {
  GenerateRoundTip(params, width, height, pixels);
}

void BMPRoundPF::TipSize(const ParamValue* params, SIZE* size) {
  BrushTip::TipSize(params, size);
  // Turning leaves a circle unchanged, so equal sides keep their size: 20 x 20 at 45 degrees stays
  // 20 x 20, where the rectangle takes 28 x 28.
  if (size->cx != size->cy) RotatedTipSize(size, BrushRotation(params[kBrushRotation]));
}

BMPRectanglePF::BMPRectanglePF(IUnknown* outer) : BrushPlugin(outer, kRectangle) {}

void BMPRectanglePF::Generate(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) {
  GenerateRectangleTip(params, width, height, pixels);
}

void BMPRectanglePF::TipSize(const ParamValue* params, SIZE* size) {
  BrushTip::TipSize(params, size);
  RotatedTipSize(size, BrushRotation(params[kBrushRotation]));
}
