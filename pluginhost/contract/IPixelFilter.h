// Brushes: the tip preview for the Brush panel and the stamping of a path.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/IPlugin.h"

class IPixelFilter : public IPluginSettings {
 public:
  virtual HRESULT GetTipSize(SIZE* size) = 0;
  // width x height pixels of four 16-bit channels.
  virtual HRESULT RenderTip(int32_t width, int32_t height, uint16_t* pixels) = 0;
  virtual HRESULT PrepareTip(IDrawSurface* surface) = 0;
  virtual HRESULT StrokePath(IDrawSurface* surface, PathHandle* path, RECT* dirty) = 0;
  virtual HRESULT ReleaseTip(IDrawSurface* surface) = 0;
  virtual HRESULT GetSize(SIZE* size) = 0;
  virtual HRESULT SetSize(const SIZE* size, BOOL updatePage) = 0;
};
