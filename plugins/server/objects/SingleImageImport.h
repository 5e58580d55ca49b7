// The import base of formats that hold one bitmap image: one frame of the
// default delay and one layer of the default attributes.
#pragma once

#include "plugins/server/objects/ImportFilterBase.h"

class SingleImageImport : public ImportFilterBase {
 public:
  using ImportFilterBase::ImportFilterBase;

  HRESULT GetDocKind(uint32_t* kind) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  // The default layer, answered with E_NOTIMPL: the file has no layers.
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
};
