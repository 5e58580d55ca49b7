// The surface tools, brushes and filters draw on. The host services are a
// virtual base, so every host object holds exactly one IHostServices part.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"
#include "pluginhost/contract/HostHandles.h"
#include "pluginhost/contract/IHostServices.h"
#include "pluginhost/contract/ISelection.h"

// Gives a plug-in the pixels, selection and current colours of what it draws on. Pixels are read
// through GetPixel and ReadBlock and go back through the blend and commit calls, where a merge
// code picks the blend and how the selection limits it. IHostServices being a virtual base, a
// pointer to it cannot be static_cast back to IDrawSurface.
class IDrawSurface : public virtual IHostServices {
 public:
  virtual HRESULT GetSelection(ISelection** selection) = 0;
  // Code 1009 is position 2 of the group starting at 1007, so it selects blend operation 11 just
  // as 1002 does, but writes only where the selection is set.
  virtual HRESULT BlendPixel(const POINT* point, const uint8_t* color, uint32_t mergeCode) = 0;
  virtual HRESULT BlendPixel64(const POINT* point, const uint16_t* color, uint32_t mergeCode) = 0;
  virtual HRESULT CommitBlock(FilterBlock* block, uint32_t mergeCode) = 0;
  virtual HRESULT StrokePath(PathHandle* path, uint32_t flags, RECT* dirty) = 0;
  virtual HRESULT CommitToolDrawing(const RECT* area) = 0;
  virtual HRESULT GetPixel(const POINT* point, uint16_t color[4]) = 0;
  // With unpadded rows, a 10 x 4 area takes 160 bytes as kBlockPixels32 and 320 as kBlockPixels64.
  virtual HRESULT ReadBlock(FilterBlock* block) = 0;
  virtual HRESULT OutlineArea(FilterBlock* coverage) = 0;
  virtual HRESULT FillArea(FilterBlock* coverage) = 0;
  virtual HRESULT GetOutlineColor(uint32_t* color) = 0;
  // The compiler does not check the [4], so the buffer must really hold four 16-bit channels.
  virtual HRESULT GetOutlineColor64(uint16_t color[4]) = 0;
  virtual HRESULT GetFillColor(uint32_t* color) = 0;
  virtual HRESULT GetFillColor64(uint16_t color[4]) = 0;
  virtual HRESULT GetBackgroundColor(uint32_t* color) = 0;
  virtual HRESULT GetBackgroundColor64(uint16_t color[4]) = 0;
  virtual HRESULT SetOutlineColor(const uint32_t* color) = 0;
  virtual HRESULT SetOutlineColor64(const uint16_t color[4]) = 0;
  virtual HRESULT SetFillColor(const uint32_t* color) = 0;
  virtual HRESULT SetFillColor64(const uint16_t color[4]) = 0;
  virtual HRESULT SetBackgroundColor(const uint32_t* color) = 0;
  virtual HRESULT SetBackgroundColor64(const uint16_t color[4]) = 0;
  virtual HRESULT GetCanvasInfo(uint32_t info[3]) = 0;
  virtual HRESULT EyedropperAction(const uint16_t color[4], uint32_t button, uint32_t keys) = 0;
  virtual HRESULT ZoomAction(const POINT* point, uint32_t button, uint32_t keys) = 0;
  virtual HRESULT Progress(float fraction) = 0;
  virtual HRESULT EnableProgress(BOOL on) = 0;
  virtual HRESULT IsProgressEnabled(BOOL* on) = 0;
};
