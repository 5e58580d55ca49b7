// The base of the brush plug-ins: the IPixelFilter chain over the brush's
// eight parameters, its page and its tip. Each brush gives its tip's size
// and mask.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IPixelFilter.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"
#include "plugins/tools/brushes/BrushTip.h"

// Resource ids that tell one brush from another: nameId goes to the settings core, bitmapId to
// LoadServerBitmap.
struct BrushDescriptor {
  uint32_t nameId;
  uint32_t bitmapId;
};

// Concrete brushes override Generate and TipSize, and the two must agree: StrokePath allocates
// what TipSize reports and has Generate fill exactly that many pixels.
class BrushPlugin : public PluginObject, public IPixelFilter, public BrushTip {
 public:
  BrushPlugin(IUnknown* outer, const BrushDescriptor& descriptor);

  CORV_FORWARD_UNKNOWN_TO_CONTROLLING

  HRESULT Init(const uint32_t* eraseFlag) override;
  HRESULT Terminate() override;
  HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) override;
  HRESULT GetNames(PluginNames* names) override;
  HRESULT SetHostInfo(const HostInfo* info) override;
  HRESULT CreatePage(IHostUI* site, HWND parent) override;
  HRESULT DestroyPage() override;
  HRESULT MovePage(HWND parent) override;
  HRESULT GetParams(ParamValue** values, int32_t* count) override;
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override;
  HRESULT GetParamCount(int32_t* count) override;
  HRESULT GetBitmap(uint32_t category, BOOL which, HBITMAP* bitmap) override;

  HRESULT GetTipSize(SIZE* size) override;
  // The caller supplies the buffer, which must hold width x height x 4 words; a 20 x 10 tip needs
  // 800.
  HRESULT RenderTip(int32_t width, int32_t height, uint16_t* pixels) override;
  HRESULT PrepareTip(IDrawSurface* surface) override;
  HRESULT StrokePath(IDrawSurface* surface, PathHandle* path, RECT* dirty) override;
  HRESULT ReleaseTip(IDrawSurface* surface) override;
  HRESULT GetSize(SIZE* size) override;
  HRESULT SetSize(const SIZE* size, BOOL updatePage) override;

  ParamValue* params() { return values_; }

 protected:
  IUnknown* FindInterface(REFIID riid) override;

 private:
  // Held by reference, so a descriptor must outlive every plug-in built on it; the two in use have
  // static storage.
  const BrushDescriptor& descriptor_;
  // The single store for the parameters. It is declared before core_ because members are built in
  // declaration order and core_ is constructed over this array.
  ParamValue values_[kBrushParamCount];
  PluginSettingsCore core_;
};

class BMPRoundPF final : public BrushPlugin {
 public:
  explicit BMPRoundPF(IUnknown* outer);
  void Generate(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) override;
  // A circle keeps its own size; an ellipse takes its rotated bounds.
  void TipSize(const ParamValue* params, SIZE* size) override;
};

class BMPRectanglePF final : public BrushPlugin {
 public:
  explicit BMPRectanglePF(IUnknown* outer);
  void Generate(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels) override;
  // Takes the rotated bounds even when the sides are equal, since a turned square's corners reach
  // outside its own size.
  void TipSize(const ParamValue* params, SIZE* size) override;
};
