// A selection: an 8-bit coverage mask over the document, optional floating
// pixels that move with it, their position offset, a pending transform's
// rendered mask and pixels, and the blend that puts floating pixels back.
// Copies share their blocks; every write first makes the written block
// private, so a copy held by an undo step never changes.
#pragma once

#include <cstdint>

#include "framework/core/base/Matrix2D.h"
#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/buffers/BufferDescriptor.h"
#include "imaging/buffers/BufferHandle.h"
#include "imaging/pixels/ColorValue.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"
#include "platform/errors.h"
#include "pluginhost/contract/ISelection.h"

class BufferManager;
class DocData;

struct SelectionGeometry {
  uint32_t sourceLayer = 0;
  uint32_t reserved = 0;
  BufferDescriptor descriptor;
  RECT dirty = {0, 0, 0, 0};
  Matrix2D transform;
  POINT offset = {0, 0};
  POINT transformOffset = {0, 0};
  BlendDesc blend;

  void Reset();
};

class BitmapSurface : public ISelection, public RefObject {
 public:
  static constexpr uint32_t kMaskFormat = 4;
  static constexpr size_t kNameSize = 64;

  explicit BitmapSurface(BufferManager& manager);
  ~BitmapSurface() override;

  virtual void Clear();
  void SetBufferDescriptor(const BufferDescriptor& descriptor) { m_geometry.descriptor = descriptor; }
  // This surface becomes a copy of src sharing its blocks.
  Status Assign(const BitmapSurface& src);
  void Exchange(BitmapSurface& other);

  void FreeAll();
  void FreeFloat();
  void FreeTransformed();
  Status CreateMask();
  Status CreateFloat();
  Status SelectAll();
  Status Invert();
  Status ClearIfEmpty();
  Status PaintMaskRect(const FilterBlock& block, const BlendDesc& blend);
  Status AddRectToMask(const FilterBlock& block);
  Status SubtractRectFromMask(const FilterBlock& block);
  // With a transformed mask, an offset or force, the mask is rebuilt
  // document-sized with the offset applied and floating pixels dropped.
  Status FlattenTransform(bool force);
  // The pixels of a layer cell under the mask become floating pixels; with
  // cut the cell moves towards the colour by the coverage. The caller has
  // made the cell private.
  Status CapturePixels(TiledBitmap& cell, bool cut, const ColorValue& color);
  // Floating pixels through the mask into the destination at the offset.
  Status CommitFloat(TiledBitmap& destination);
  // The floating pixels go into the cell and are released, and the pending
  // transform is made permanent; a failed copy changes nothing.
  Status CommitImage(TiledBitmap& cell);
  // The matrix acts about the centre of the untransformed selection.
  void Transform(const Matrix2D& matrix);
  // Renders the pending transform into new transformed buffers.
  Status TransformPixels(bool withPixels);

  // dst's selection becomes this one scaled to dst's descriptor size.
  Status ResampleTo(BitmapSurface& dst);

  // The bounds of the non-zero coverage of the current (or untransformed)
  // mask in document coordinates; empty without a selection.
  Status ReadBounds(RECT* out, bool current);
  // 1 when the coverage at the document point is not 0.
  int32_t IsPointSelected(int32_t x, int32_t y);

  // The selection as plug-ins see it.
  HRESULT HasSelection() override { return m_mask.IsEmpty() ? 0 : 1; }
  HRESULT IsFloating() override { return m_pixels.IsEmpty() ? 0 : 1; }
  // A transform rendered and not yet made permanent.
  bool HasPendingTransform() const { return !m_transformedMask.IsEmpty(); }
  HRESULT ReadMask(FilterBlock* block) override;
  HRESULT WriteMask(FilterBlock* block, uint32_t mergeCode) override;
  HRESULT Reserved(void*) override { return S_OK; }
  HRESULT GetBounds(RECT* bounds) override;
  // While bound: the fraction of the current part, as a share of all parts,
  // reported to the owning content's progress owner; E_FAIL once the user
  // cancelled.
  HRESULT Progress(float fraction) override;

  // While a selection filter runs on this surface its progress reports go to
  // the owner, counted in parts. The binding holds the owner (often the
  // content this surface belongs to), so it must be unbound afterwards.
  void BindProgress(DocData* owner, uint32_t parts);
  void UnbindProgress();
  // Reports the start of part i; 0x40002 when that report is cancelled.
  Status SetProgressPart(uint32_t i);

  Status LockCurrentMask(RefPtr<TiledBitmap>& holder);
  Status LockCurrentFloat(RefPtr<TiledBitmap>& holder);
  Status LockMask(RefPtr<TiledBitmap>& holder);
  Status LockFloat(RefPtr<TiledBitmap>& holder);

  const SelectionGeometry& Geometry() const { return m_geometry; }
  SelectionGeometry& Geometry() { return m_geometry; }
  const BufferHandle& Mask() const { return m_mask; }
  const BufferHandle& Pixels() const { return m_pixels; }
  const char* Name() const { return m_name; }
  void SetName(const char* name);

 private:
  BufferHandle& CurrentMask() { return m_transformedMask.IsEmpty() ? m_mask : m_transformedMask; }
  BufferHandle& CurrentPixels() { return m_transformedPixels.IsEmpty() ? m_pixels : m_transformedPixels; }
  POINT TotalOffset() const;
  void ReleaseHandle(BufferHandle& handle);
  Status AllocateBuffer(BufferHandle& handle, uint32_t format, int32_t width, int32_t height);
  // Locks the current mask for writing, made private first.
  Status LockMaskForWrite(RefPtr<TiledBitmap>& holder);
  // The locked source scaled by (sx, sy) into the target block at the point.
  Status ScaleInto(const TiledBitmap& source, double sx, double sy, const BufferHandle& target, POINT at);

  BufferManager& m_manager;
  SelectionGeometry m_geometry;
  BufferHandle m_transformedMask;
  BufferHandle m_transformedPixels;
  BufferHandle m_mask;
  BufferHandle m_pixels;
  char m_name[kNameSize] = {};
  uint32_t m_progressPart = 0;
  uint32_t m_progressParts = 1;
  RefPtr<DocData> m_progressOwner;
};
