// The base of the drawing tools: the ITool chain, the copy of the class's
// descriptor, the pointer state of a stroke in pixels and 18.14, the page,
// names, bitmaps, cursors and the idle status text. Each tool adds its
// parameters, its page and what its mouse events and Draw do.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "pluginhost/contract/ITool.h"
#include "plugins/server/objects/PluginObject.h"
#include "plugins/server/objects/PluginSettingsCore.h"
#include "plugins/tools/ToolDescriptor.h"

class ToolPage;

class ToolBase : public PluginObject, public ITool {
 public:
  ToolBase(IUnknown* outer, const ToolDescriptor& descriptor, ParamValue* params);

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

  // The pointer state; each tool calls these first and then does its own part.
  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT GetCursor(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux, uint32_t flags,
                    uint32_t mode, HCURSOR* cursor) override;
  HRESULT BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) override;
  HRESULT GetToolFlags(uint32_t flags[2]) override;

  // The status bar's texts for the pointer; the default clears them.
  virtual HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                               uint32_t flags);

  bool IsDrawMode() const { return hostInfo_.category == 0x100; }
  bool IsSelectionMode() const { return hostInfo_.category == 0x200; }
  bool IsPathMode() const { return hostInfo_.category == 0x400; }
  // The tool's name in its mode; 0x40002 when the names cannot be loaded.
  int GetVariantName(String* name);
  bool buttonDown() const { return buttonDown_ != 0; }
  ParamValue* params() const { return core_.params(); }
  PluginPage* page() const { return core_.page(); }
  // Shows the values on the page, if there is one, without telling the site.
  void RefreshPage();

  // The host services behind a surface (its virtual base), or null.
  static IHostServices* ServicesOf(IDrawSurface* surface) { return surface; }

 protected:
  IUnknown* FindInterface(REFIID riid) override;
  // The class's page, null when it cannot be allocated.
  virtual ToolPage* MakePage(IHostUI* site) = 0;

  const ToolDescriptor& descriptor_;
  POINT startFixed_{}, currentFixed_{}, endFixed_{};
  POINT startPixel_{}, currentPixel_{}, endPixel_{};
  POINT startAux_{}, currentAux_{}, endAux_{};

 private:
  PluginSettingsCore core_;
  HostInfo hostInfo_{};
  uint32_t buttonDown_ = 0;
};

// The flags' key state without the buttons, as the tools compare it with a
// modifier mask from the settings.
inline bool HasKeys(uint32_t flags, uint32_t mask) { return mask != 0 && (flags & mask) == mask; }
