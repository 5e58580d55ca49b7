/*
 * Runs one transition plug-in over a range of frames and serves as the host it calls back for
 * pixel access. Begin creates an instance, and BeginWith copies the range's first and last frames
 * of each layer into a two-frame work document. RenderFrame then hands the plug-in that layer's
 * two copies and the document's own cell to write. The callbacks accept just those three cells,
 * and only while a Render is under way. End finishes the plug-in and drops the borrowed source,
 * after which rendering is refused until the next Begin.
 */
#include "pluginhost/transitions/TransitionHost.h"

#include <cmath>

#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/SpanCompositor.h"
#include "platform/errors.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/FilterBlock.h"
#include "pluginhost/contract/MergeCode.h"

namespace {

constexpr uint32_t kBlendNormalId = 11;

// Flattens a failed Status to E_FAIL, which lets a plug-in tell a failed operation from the
// E_INVALIDARG of a bad argument.
HRESULT Result(Status status) { return status == kStatusOk ? S_OK : E_FAIL; }

}  // namespace

TransitionHost::~TransitionHost() {
  // Covers a host destroyed in mid-run, so the plug-in still gets its End and Terminate.
  if (transition_) End();
}

Status TransitionHost::Begin(DocData& source, PluginCatalog& catalog, int32_t index, const ParamValue* values,
                             int32_t count, const FrameLayerSelection& range, float amount) {
  ITransition* fresh = nullptr;
  if (FAILED(catalog.CreateInstance(index, IID_ITransition, reinterpret_cast<void**>(&fresh))) || !fresh) {
    return kStatusFailed;
  }
  return BeginWith(source, fresh, values, count, range, amount);
}

Status TransitionHost::BeginWith(DocData& source, ITransition* fresh, const ParamValue* values, int32_t count,
                                 const FrameLayerSelection& range, float amount) {
  // Closes an earlier run before its members are reused. The new instance is adopted straight
  // after, so the failure paths below also release it.
  End();
  transition_.Adopt(fresh);
  const SortedIndexArray& frames = range.Frames();
  // The indices are sorted, so checking the last one against the frame count covers them all.
  if (frames.Count() == 0 || frames.At(frames.Count() - 1) >= source.FrameCount()) return Abandon();

  source_ = &source;
  ImageInfo info = source.Info();
  // The work document keeps the source's format and layers but has only two frames: 0 holds the
  // start and 1 the end.
  info.frameCount = 2;
  info.layerCount = static_cast<uint32_t>(source.LayerCount());
  work_ = std::make_unique<DocData>(source.Manager());
  if (work_->Create(info) != kStatusOk) return Abandon();
  const uint32_t first = frames.At(0), last = frames.At(frames.Count() - 1);
  BufferManager& manager = source.Manager();
  for (int32_t layer = 0; layer < source.LayerCount(); ++layer) {
    // The plug-in reads these copies, because the first and last frames of the source are
    // themselves overwritten during the run.
    if (manager.CopyPixels(*source.Cell(first, layer), *work_->Cell(0, layer)) != kStatusOk ||
        manager.CopyPixels(*source.Cell(last, layer), *work_->Cell(1, layer)) != kStatusOk) {
      return Abandon();
    }
  }
  range_ = range;
  count_ = frames.Count();
  // Forces the first RenderFrame to lock cells from the new work document, even when it asks for
  // the layer used last.
  cachedLayer_ = -1;
  amount_ = amount;
  // The values go in before the plug-in's Begin, so it starts with the parameters of this run.
  if (FAILED(fresh->SetParams(values, count, FALSE)) || FAILED(fresh->Begin())) return Abandon();
  return kStatusOk;
}

Status TransitionHost::Abandon() {
  transition_.Reset();
  source_ = nullptr;
  work_.reset();
  return kStatusFailed;
}

Status TransitionHost::RenderFrame(int32_t layer, int64_t frame) {
  // The transition is tested first because source_ is null when no run is open.
  if (!transition_ || layer < 0 || layer >= source_->LayerCount()) return kStatusSourceFailed;
  int32_t position = -1;
  // Negative frames are refused before the cast, which would turn -1 into 4294967295.
  if (frame < 0 || range_.IndexOfFrame(static_cast<uint32_t>(frame), &position) != kStatusOk) {
    return kStatusSourceFailed;
  }
  // Start and end stay locked while the layer is unchanged, so rendering layer by layer saves
  // locking. The cached number is set only after both locks succeed, so a failure is tried again
  // on the next call.
  if (layer != cachedLayer_) {
    start_ = nullptr;
    end_ = nullptr;
    if (work_->LockCell(start_, layer, 0) != kStatusOk || work_->LockCell(end_, layer, 1) != kStatusOk) {
      return kStatusSourceFailed;
    }
    cachedLayer_ = layer;
  }
  // The output is written, so it must not share its block with the copies undo holds.
  BufferHandle* cell = source_->Cell(frame, layer);
  // The cell is made private before it is locked; the other way round, the lock could refer to the
  // block still shared with undo.
  if (source_->Manager().MakePrivate(cell) != kStatusOk || source_->LockCell(out_, layer, frame) != kStatusOk) {
    return kStatusSourceFailed;
  }
  source_->MarkCellModified(layer, frame);
  // A range of one frame renders it as the start.
  const float t = count_ > 1 ? static_cast<float>(position) / static_cast<float>(count_ - 1) : 0.0f;
  const HRESULT hr = transition_->Render(this, t, amount_, position, count_, start_->Width(), start_->Height(),
                                         start_.Get(), end_.Get(), out_.Get());
  // Clearing the output closes the window in which IsRenderCell accepts cells, so a plug-in
  // calling back later gets E_INVALIDARG.
  out_ = nullptr;
  return FAILED(hr) ? kStatusSourceFailed : kStatusOk;
}

HRESULT TransitionHost::End() {
  start_ = nullptr;
  end_ = nullptr;
  out_ = nullptr;
  cachedLayer_ = -1;
  source_ = nullptr;
  // Without an open run this is harmless and returns S_OK, which is why BeginWith can call it
  // unconditionally.
  if (!transition_) return S_OK;
  // The plug-in's result is kept before Terminate and the release, so the caller learns how End
  // went.
  const HRESULT hr = transition_->End();
  transition_->Terminate();
  transition_.Reset();
  return hr;
}

bool TransitionHost::IsRenderCell(CellHandle cell) const {
  // Compares pointers only and never dereferences the handle, so a stray pointer from a plug-in is
  // rejected without being read.
  return out_ && cell && (cell == start_.Get() || cell == end_.Get() || cell == out_.Get());
}

HRESULT TransitionHost::ReadBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  uint8_t* pixels) {
  if (!IsRenderCell(cell) || !pixels) return E_INVALIDARG;
  FilterBlock block;
  block.area = {left, top, right, bottom};
  block.kind = kBlockPixels32;
  block.pixels = pixels;
  // The cell does the clipping: a partly outside rectangle succeeds with zeros beyond the edge,
  // and one wholly outside fails.
  return Result(cell->ReadBlock(&block));
}

HRESULT TransitionHost::ReadBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    uint16_t* pixels) {
  if (!IsRenderCell(cell) || !pixels) return E_INVALIDARG;
  FilterBlock block;
  block.area = {left, top, right, bottom};
  block.kind = kBlockPixels64;
  block.pixels = pixels;
  return Result(cell->ReadBlock(&block));
}

HRESULT TransitionHost::Write(CellHandle cell, const RECT& area, int32_t kind, const void* pixels,
                              uint32_t blendOp) {
  if (!IsRenderCell(cell) || !pixels) return E_INVALIDARG;
  FilterBlock block;
  block.area = area;
  block.kind = kind;
  // The block's pixel pointer is not const because the same structure also receives pixels in
  // ReadBlock. Here it is the source of the composite.
  block.pixels = const_cast<void*>(pixels);
  return Result(cell->CompositeBlock(&block, FullOpacityBlend(blendOp), kSpanFlags32));
}

HRESULT TransitionHost::WriteBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   const uint8_t* pixels, uint32_t mergeCode) {
  // The plug-in's merge code is translated to a blend operation here, while the 64-bit variant
  // takes no code and uses one fixed operation.
  return Write(cell, {left, top, right, bottom}, kBlockPixels32, pixels, MergeCodeToBlendOp(mergeCode));
}

HRESULT TransitionHost::WriteBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     const uint16_t* pixels) {
  return Write(cell, {left, top, right, bottom}, kBlockPixels64, pixels, kBlendNormalId);
}

HRESULT TransitionHost::Blend(CellHandle source, CellHandle destination, float t) {
  if (!IsRenderCell(source) || !IsRenderCell(destination)) return E_INVALIDARG;
  const float clamped = std::isnan(t) ? 0.0f : std::fmin(std::fmax(t, 0.0f), 1.0f);
  BlendDesc blend;
  blend.mode = kBlendCrossFade;
  // Both depths are filled from the same clamped value, and the casts truncate: 0.5 gives 32767 of
  // 65535 and 127 of 255, while 1.0 reaches the full 65535 and 255.
  blend.opacity16 = static_cast<uint16_t>(clamped * 65535.0f);
  blend.opacity8 = static_cast<uint8_t>(clamped * 255.0f);
  return Result(source->CompositeOnto(destination, nullptr, blend));
}

HRESULT TransitionHost::Copy(CellHandle source, CellHandle destination) {
  if (!IsRenderCell(source) || !IsRenderCell(destination)) return E_INVALIDARG;
  return Result(source->CopyTo(destination, nullptr));
}

HRESULT TransitionHost::StretchCopy(CellHandle source, CellHandle destination, const RECT* destinationArea,
                                    const RECT* clip) {
  if (!IsRenderCell(source) || !IsRenderCell(destination)) return E_INVALIDARG;
  // The rectangles are passed on as they come, and null is allowed for the clip.
  return Result(source->StretchTo(destination, destinationArea, clip, 0));
}

HRESULT TransitionHost::OffsetCopy(CellHandle cell, int32_t dx, int32_t dy, const RECT* source,
                                   const RECT* destination) {
  // A foreign cell gives E_INVALIDARG, so E_FAIL tells the plug-in that the cell was fine but
  // nothing was copied.
  if (!IsRenderCell(cell)) return E_INVALIDARG;
  return Result(cell->OffsetCopyTo(dx, dy, source, destination));
}
