// Renders a transition over a range of frames, layer by layer: the range's
// first and last frames are copied aside, then the plug-in computes every
// frame of the range from them into the document's own cells. It drives a
// fresh instance of the transition, given the values to use, so the kept
// instance's page on the user-interface thread is never touched. Belongs to
// the one worker thread that runs the operation or the preview.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/base/RefPtr.h"
#include "imaging/base/Status.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/tiles/TiledBitmap.h"
#include "pluginhost/contract/ITransition.h"
#include "pluginhost/contract/ITransitionHost.h"
#include "pluginhost/tools/PluginRef.h"

class PluginCatalog;

class TransitionHost : public ITransitionHost {
 public:
  TransitionHost() = default;
  virtual ~TransitionHost();
  TransitionHost(const TransitionHost&) = delete;
  TransitionHost& operator=(const TransitionHost&) = delete;

  // 0, or 0x40002 when the instance cannot be made, refuses the values or
  // fails to begin, or the range names no frame of the source.
  Status Begin(DocData& source, PluginCatalog& catalog, int32_t index, const ParamValue* values, int32_t count,
               const FrameLayerSelection& range, float amount);
  // The same with a fresh instance the caller made; the host takes its reference.
  Status BeginWith(DocData& source, ITransition* fresh, const ParamValue* values, int32_t count,
                   const FrameLayerSelection& range, float amount);
  // 0, or 0x3e80002 when a cell cannot be had or the plug-in fails.
  Status RenderFrame(int32_t layer, int64_t frame);
  // The transition's End; the source and cells are let go.
  HRESULT End();

  HRESULT ReadBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    uint8_t* pixels) override;
  HRESULT ReadBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint16_t* pixels) override;
  HRESULT WriteBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const uint8_t* pixels, uint32_t mergeCode) override;
  HRESULT WriteBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const uint16_t* pixels) override;
  // t is clamped to 0..1, NaN taken as 0.
  HRESULT Blend(CellHandle source, CellHandle destination, float t) override;
  HRESULT Copy(CellHandle source, CellHandle destination) override;
  HRESULT StretchCopy(CellHandle source, CellHandle destination, const RECT* destinationArea,
                      const RECT* clip) override;
  // The offset copy is not made, and says so.
  HRESULT OffsetCopy(CellHandle cell, int32_t dx, int32_t dy, const RECT* source, const RECT* destination) override;

 private:
  // Lets go of everything a Begin that failed had taken.
  Status Abandon();
  // One of the three cells handed to the Render under way.
  bool IsRenderCell(CellHandle cell) const;
  HRESULT Write(CellHandle cell, const RECT& area, int32_t kind, const void* pixels, uint32_t blendOp);

  // The caller's content, which outlives the rendering.
  DocData* source_ = nullptr;
  std::unique_ptr<DocData> work_;
  PluginRef<ITransition> transition_;
  FrameLayerSelection range_;
  int32_t count_ = 0;
  int32_t cachedLayer_ = -1;
  RefPtr<TiledBitmap> start_;
  RefPtr<TiledBitmap> end_;
  RefPtr<TiledBitmap> out_;
  float amount_ = 0;
};
