// The pixel operations a transition may run on the host's cells. Rectangles
// are passed as four values: left, top, right, bottom.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"

class ITransitionHost {
 public:
  virtual HRESULT ReadBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            uint8_t* pixels) = 0;
  virtual HRESULT ReadBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint16_t* pixels) = 0;
  virtual HRESULT WriteBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             const uint8_t* pixels, uint32_t mergeCode) = 0;
  virtual HRESULT WriteBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const uint16_t* pixels) = 0;
  virtual HRESULT Blend(CellHandle source, CellHandle destination, float t) = 0;
  virtual HRESULT Copy(CellHandle source, CellHandle destination) = 0;
  // Null rectangles mean the destination's bounds and no clip.
  virtual HRESULT StretchCopy(CellHandle source, CellHandle destination, const RECT* destinationArea,
                              const RECT* clip) = 0;
  // Keeps its slot: clips the rectangles and changes nothing.
  virtual HRESULT OffsetCopy(CellHandle cell, int32_t dx, int32_t dy, const RECT* source, const RECT* destination) = 0;
};
