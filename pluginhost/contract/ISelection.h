// A document's selection as plug-ins see it.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"

class ISelection {
 public:
  // 1 when there is a selection, else 0.
  virtual HRESULT HasSelection() = 0;
  // 1 when floating pixels are present, else 0.
  virtual HRESULT IsFloating() = 0;
  virtual HRESULT ReadMask(FilterBlock* block) = 0;
  virtual HRESULT WriteMask(FilterBlock* block, uint32_t mergeCode) = 0;
  // Keeps its slot; does nothing.
  virtual HRESULT Reserved(void* unused) = 0;
  virtual HRESULT GetBounds(RECT* bounds) = 0;
  virtual HRESULT Progress(float fraction) = 0;
};
