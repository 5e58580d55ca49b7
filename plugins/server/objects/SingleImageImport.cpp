/*
 * Answers the document, frame and layer queries of formats that hold one still image, ignoring the
 * frame or layer index.
 */
#include "plugins/server/objects/SingleImageImport.h"

#include "plugins/server/objects/ImportHelpers.h"

namespace {

// 100000000 ns is a tenth of a second.
constexpr int64_t kFrameDelayNs = 100000000;

}  // namespace

HRESULT SingleImageImport::GetDocKind(uint32_t* kind) {
  if (kind == nullptr) return E_INVALIDARG;
  *kind = kDocKindBitmap;
  return S_OK;
}

HRESULT SingleImageImport::GetFrameInfo(uint32_t, FrameInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  info->delayNs = kFrameDelayNs;
  return S_OK;
}

HRESULT SingleImageImport::GetLayerInfo(uint32_t, LayerInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  // The defaults are written even though the result is E_NOTIMPL.
  DefaultLayerInfo(*info);
  return E_NOTIMPL;
}
