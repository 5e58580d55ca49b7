// A document as the read-only source of an export writer. Its first slot is
// the same progress operation as IProgressSink's.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/DocumentInfo.h"
#include "pluginhost/contract/DocumentRequests.h"

class IDocumentSource {
 public:
  virtual HRESULT Progress(float fraction) = 0;
  virtual HRESULT GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) = 0;
  virtual HRESULT GetImageInfo(ImageInfo* info) = 0;
  virtual HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) = 0;
  virtual HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) = 0;
  virtual HRESULT ReadPixels(PixelRequest* request, PaletteBuffer* palette) = 0;
  virtual HRESULT GetPalette(PaletteBuffer* palette, PaletteRequest* request) = 0;
  // Writes 1 and answers E_NOTIMPL; the slot is kept for the writers that call it.
  virtual HRESULT GetOption(uint32_t* option) = 0;
};
