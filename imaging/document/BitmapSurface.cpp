/*
 * Keeps a selection in up to four buffer blocks and edits it through the buffer manager. An edit
 * of the mask locks its block, changes the pixels and then marks the block modified. While a
 * rendered transform exists, its blocks stand in for the plain ones as the current mask and
 * pixels, placed by the sum of both offsets. Transform just extends the matrix, TransformPixels
 * renders it from the plain blocks, and FlattenTransform turns the result into a plain
 * document-sized mask again. Painting and capturing flatten first, so that mask and document
 * coordinates agree.
 */
#include "imaging/document/BitmapSurface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "imaging/buffers/BufferBlock.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/tiles/TransformRecord.h"

namespace {

// The layer blend family over all four channels.
constexpr uint32_t kMaskCompositeFlags = 0xf0010;

}  // namespace

// The source layer, the reserved word and the descriptor keep their values.
void SelectionGeometry::Reset() {
  dirty = {0, 0, 0, 0};
  transform.SetIdentity();
  offset = {0, 0};
  transformOffset = {0, 0};
  blend = FullOpacityBlend(kBlendNormal);
}

BitmapSurface::BitmapSurface(BufferManager& manager) : m_manager(manager) {
  m_geometry.Reset();
}

// Clear is virtual, yet here it runs this class's version, because a derived part is already
// destroyed.
BitmapSurface::~BitmapSurface() {
  Clear();
}

void BitmapSurface::Clear() {
  FreeAll();
}

// A name of 63 or more characters fills the copied range without a terminator, so the last byte is
// set by hand.
void BitmapSurface::SetName(const char* name) {
  std::strncpy(m_name, name, kNameSize - 1);
  m_name[kNameSize - 1] = '\0';
}

void BitmapSurface::ReleaseHandle(BufferHandle& handle) {
  if (!handle.IsEmpty()) {
    m_manager.Release(handle);
    // An emptied handle makes a second release harmless: the next call finds nothing to give back.
    handle = BufferHandle();
  }
}

// src must be another surface, since Clear runs before its handles are read.
Status BitmapSurface::Assign(const BitmapSurface& src) {
  Clear();
  for (auto [from, to] : {std::pair{&src.m_mask, &m_mask}, std::pair{&src.m_pixels, &m_pixels},
                          std::pair{&src.m_transformedMask, &m_transformedMask},
                          std::pair{&src.m_transformedPixels, &m_transformedPixels}}) {
    if (from->IsEmpty()) {
      continue;
    }
    // The reference is counted before the handle is copied, so after a failure this surface holds
    // just the blocks it has to release.
    const Status status = m_manager.AddRef(*from);
    if (status != kStatusOk) {
      return status;
    }
    *to = *from;
  }
  m_geometry = src.m_geometry;
  std::memcpy(m_name, src.m_name, kNameSize);
  return kStatusOk;
}

// Ownership moves with the handles, so no reference counts change. Both surfaces need the same
// manager, as each later releases through its own what it received here; names and progress
// bindings stay put.
void BitmapSurface::Exchange(BitmapSurface& other) {
  std::swap(m_geometry, other.m_geometry);
  std::swap(m_mask, other.m_mask);
  std::swap(m_pixels, other.m_pixels);
  std::swap(m_transformedMask, other.m_transformedMask);
  std::swap(m_transformedPixels, other.m_transformedPixels);
}

// The descriptor and the blend survive, which lets CreateMask size the next mask. The pixels go
// before the mask because HasSelection looks at the mask handle.
void BitmapSurface::FreeAll() {
  if (HasSelection()) {
    ReleaseHandle(m_pixels);
  }
  ReleaseHandle(m_mask);
  ReleaseHandle(m_transformedMask);
  ReleaseHandle(m_transformedPixels);
  m_geometry.dirty = {0, 0, 0, 0};
  m_geometry.transform.SetIdentity();
  m_geometry.offset = {0, 0};
  m_geometry.transformOffset = {0, 0};
}

void BitmapSurface::FreeFloat() {
  ReleaseHandle(m_pixels);
  ReleaseHandle(m_transformedPixels);
}

// The matrix stays, so the transform can be extended or rendered again from the plain blocks.
void BitmapSurface::FreeTransformed() {
  ReleaseHandle(m_transformedMask);
  ReleaseHandle(m_transformedPixels);
  m_geometry.transformOffset = {0, 0};
}

// Document position of the current mask's top left pixel: an offset of (10, 5) and a transform
// offset of (-3, 2) give (7, 7).
POINT BitmapSurface::TotalOffset() const {
  return {m_geometry.offset.x + m_geometry.transformOffset.x, m_geometry.offset.y + m_geometry.transformOffset.y};
}

Status BitmapSurface::AllocateBuffer(BufferHandle& handle, uint32_t format, int32_t width, int32_t height) {
  // Format and size are overridden on a copy, so the stored descriptor keeps the document's
  // values.
  BufferDescriptor descriptor = m_geometry.descriptor;
  descriptor.format = format;
  descriptor.width = static_cast<uint32_t>(width);
  descriptor.height = static_cast<uint32_t>(height);
  descriptor.ClearColor();
  return m_manager.Allocate(&handle, descriptor, kBufferLoadNow);
}

// Drops the whole old selection first, floating pixels, offsets and matrix included; a caller that
// still needs the old mask locks it beforehand, as FlattenTransform does.
Status BitmapSurface::CreateMask() {
  FreeAll();
  return AllocateBuffer(m_mask, kMaskFormat, static_cast<int32_t>(m_geometry.descriptor.width),
                        static_cast<int32_t>(m_geometry.descriptor.height));
}

// Needs a mask first: without one it succeeds and allocates nothing.
Status BitmapSurface::CreateFloat() {
  if (!HasSelection()) {
    return kStatusOk;
  }
  FreeFloat();
  return AllocateBuffer(m_pixels, m_geometry.descriptor.format, static_cast<int32_t>(m_geometry.descriptor.width),
                        static_cast<int32_t>(m_geometry.descriptor.height));
}

Status BitmapSurface::LockMaskForWrite(RefPtr<TiledBitmap>& holder) {
  // A reference to the member, so that a handle changed by MakePrivate is the one locked here and
  // later passed to MarkModified.
  BufferHandle& mask = CurrentMask();
  Status status = m_manager.MakePrivate(&mask);
  if (status == kStatusOk) {
    status = m_manager.Lock(holder, mask);
  }
  return status;
}

Status BitmapSurface::SelectAll() {
  Status status = CreateMask();
  RefPtr<TiledBitmap> mask;
  if (status == kStatusOk) {
    status = LockMaskForWrite(mask);
  }
  if (status != kStatusOk) {
    return status;
  }
  const uint32_t full[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  mask->Fill(full, 0);
  // CreateMask released any transformed mask, so the current mask is the plain one here.
  return m_manager.MarkModified(m_mask);
}

Status BitmapSurface::Invert() {
  Status status = HasSelection() ? kStatusOk : CreateMask();
  if (status != kStatusOk) {
    return status;
  }
  FreeFloat();
  // Forced, so that the mask covers the whole document at offset 0 before it is inverted;
  // inverting a moved or smaller mask would miss the area outside it.
  status = FlattenTransform(true);
  RefPtr<TiledBitmap> mask;
  if (status == kStatusOk) {
    status = LockMaskForWrite(mask);
  }
  if (status == kStatusOk) {
    status = mask->InvertAlpha(nullptr);
  }
  return status == kStatusOk ? m_manager.MarkModified(CurrentMask()) : status;
}

// The result is zeroed before anything can fail, so a missing selection or a failed lock leaves an
// empty rectangle.
Status BitmapSurface::ReadBounds(RECT* out, bool current) {
  *out = {0, 0, 0, 0};
  if (!HasSelection()) {
    return kStatusOk;
  }
  RefPtr<TiledBitmap> mask;
  Status status = current ? LockCurrentMask(mask) : LockMask(mask);
  if (status != kStatusOk) {
    return status;
  }
  RECT bounds;
  status = mask->GetOpaqueBounds(&bounds);
  if (status != kStatusOk) {
    return status;
  }
  // -1 on both sides is a marker, not a position, and is passed on without the offset. Its zero
  // width makes ClearIfEmpty drop the selection.
  if (bounds.left == -1 && bounds.right == -1) {
    *out = bounds;
    return kStatusOk;
  }
  // From mask to document coordinates: a left edge of 5 with a total offset of 10 becomes 15.
  const POINT offset = TotalOffset();
  *out = {bounds.left + offset.x, bounds.top + offset.y, bounds.right + offset.x, bounds.bottom + offset.y};
  return kStatusOk;
}

Status BitmapSurface::ClearIfEmpty() {
  if (!HasSelection()) {
    return kStatusOk;
  }
  RECT bounds;
  // A mask that cannot be read is kept; it is not taken for an empty one.
  if (ReadBounds(&bounds, true) != kStatusOk) {
    return kStatusFailed;
  }
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
    FreeAll();
  }
  return kStatusOk;
}

Status BitmapSurface::PaintMaskRect(const FilterBlock& block, const BlendDesc& blend) {
  Status status = kStatusOk;
  if (!HasSelection()) {
    status = CreateMask();
  } else {
    FreeFloat();
  }
  const POINT offset = TotalOffset();
  // The block's area is used as mask coordinates, which match the document just when nothing is
  // shifted or transformed.
  if (status == kStatusOk && (!m_transformedMask.IsEmpty() || offset.x || offset.y)) {
    status = FlattenTransform(false);
  }
  RefPtr<TiledBitmap> mask;
  if (status == kStatusOk) {
    status = LockMaskForWrite(mask);
  }
  if (status != kStatusOk) {
    return status;
  }
  // Extended after the flattening, which resets it through FreeAll. An empty rectangle is replaced
  // rather than united, or its zeros would pull in the document's origin: a block from 50 to 60
  // would give 0 to 60.
  RECT& dirty = m_geometry.dirty;
  if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) {
    dirty = block.area;
  } else {
    dirty = {std::min(dirty.left, block.area.left), std::min(dirty.top, block.area.top),
             std::max(dirty.right, block.area.right), std::max(dirty.bottom, block.area.bottom)};
  }
  status = mask->CompositeBlock(&block, blend, kMaskCompositeFlags);
  return status == kStatusOk ? m_manager.MarkModified(CurrentMask()) : status;
}

Status BitmapSurface::AddRectToMask(const FilterBlock& block) {
  PaintMaskRect(block, FullOpacityBlend(kBlendNormal));
  return kStatusOk;
}

Status BitmapSurface::SubtractRectFromMask(const FilterBlock& block) {
  PaintMaskRect(block, FullOpacityBlend(kBlendColorByAlpha));
  return kStatusOk;
}

Status BitmapSurface::FlattenTransform(bool force) {
  // Read before CreateMask, which sets both offsets to 0.
  const POINT offset = TotalOffset();
  if (CurrentMask().IsEmpty()) {
    return kStatusOk;
  }
  // This reference keeps the old bitmap alive while CreateMask releases its block.
  RefPtr<TiledBitmap> old;
  Status status = LockCurrentMask(old);
  if (status != kStatusOk) {
    return status;
  }
  // A mask whose size differs from the descriptor is rebuilt too, even with no offset or
  // transform.
  if (m_transformedMask.IsEmpty() && offset.x == 0 && offset.y == 0 && !force &&
      old->Width() == static_cast<int32_t>(m_geometry.descriptor.width) &&
      old->Height() == static_cast<int32_t>(m_geometry.descriptor.height)) {
    return kStatusOk;
  }
  status = CreateMask();
  RefPtr<TiledBitmap> mask;
  if (status == kStatusOk) {
    // The block was just allocated and is shared with no copy, so it needs no MakePrivate.
    status = m_manager.Lock(mask, m_mask);
  }
  if (status == kStatusOk) {
    // With a total offset of (10, 20), mask pixel (3, 4) lands on (13, 24). The stored offsets and
    // matrix are already reset, so they are not applied a second time.
    status = mask->CopyFromAt(old.Get(), nullptr, offset.x, offset.y);
  }
  return status == kStatusOk ? m_manager.MarkModified(m_mask) : status;
}

Status BitmapSurface::LockCurrentMask(RefPtr<TiledBitmap>& holder) {
  return m_manager.Lock(holder, CurrentMask());
}

Status BitmapSurface::LockCurrentFloat(RefPtr<TiledBitmap>& holder) {
  return m_manager.Lock(holder, CurrentPixels());
}

Status BitmapSurface::LockMask(RefPtr<TiledBitmap>& holder) {
  return m_manager.Lock(holder, m_mask);
}

Status BitmapSurface::LockFloat(RefPtr<TiledBitmap>& holder) {
  return m_manager.Lock(holder, m_pixels);
}

HRESULT BitmapSurface::GetBounds(RECT* bounds) {
  ReadBounds(bounds, true);
  return S_OK;
}

// The area counts in the current mask's own pixels; a caller with document coordinates subtracts
// the total offset first, as IsPointSelected does.
HRESULT BitmapSurface::ReadMask(FilterBlock* block) {
  if (!block || !block->pixels || !HasSelection()) {
    return E_FAIL;
  }
  RefPtr<TiledBitmap> mask;
  if (LockCurrentMask(mask) != kStatusOk || mask->ReadBlock(block) != kStatusOk) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT BitmapSurface::WriteMask(FilterBlock* block, uint32_t mergeCode) {
  if (!block || !block->pixels || !HasSelection()) {
    return E_FAIL;
  }
  // Floating pixels were taken through the old coverage, so they go before it changes. The chain
  // below stops at the first failure, and the block is marked modified after a successful write.
  FreeFloat();
  RefPtr<TiledBitmap> mask;
  if (FlattenTransform(false) != kStatusOk || LockMaskForWrite(mask) != kStatusOk ||
      mask->CompositeBlock(block, FullOpacityBlend(MergeCodeToBlendOp(mergeCode)), kMaskCompositeFlags) != kStatusOk ||
      m_manager.MarkModified(CurrentMask()) != kStatusOk) {
    return E_FAIL;
  }
  return S_OK;
}

// With a total offset of (10, 5), document point (12, 9) reads the one-pixel area (2, 4, 3, 5). A
// failed read, also for want of a selection, counts as not selected.
int32_t BitmapSurface::IsPointSelected(int32_t x, int32_t y) {
  const POINT offset = TotalOffset();
  uint8_t coverage[8] = {};
  FilterBlock block;
  block.area = {x - offset.x, y - offset.y, x - offset.x + 1, y - offset.y + 1};
  block.pixels = coverage;
  return ReadMask(&block) == S_OK && coverage[3] != 0 ? 1 : 0;
}

Status BitmapSurface::CapturePixels(TiledBitmap& cell, bool cut, const ColorValue& color) {
  if (!HasSelection()) {
    return kStatusOk;
  }
  FreeFloat();
  // The cell is copied without an offset, so the mask has to lie on it pixel for pixel first.
  Status status = FlattenTransform(false);
  if (status == kStatusOk && !IsFloating()) {
    status = CreateFloat();
  }
  RefPtr<TiledBitmap> mask;
  RefPtr<TiledBitmap> pixels;
  if (status == kStatusOk) {
    status = LockCurrentMask(mask);
  }
  if (status == kStatusOk) {
    status = LockCurrentFloat(pixels);
  }
  RECT rect;
  if (status == kStatusOk) {
    status = mask->GetOpaqueBounds(&rect);
  }
  if (status != kStatusOk) {
    return status;
  }
  constexpr int32_t kMargin = 4;
  // Left and top stop at 0: bounds from 2 to 30 become 0 to 34, not -2 to 34.
  rect = {std::max(0, rect.left - kMargin), std::max(0, rect.top - kMargin), rect.right + kMargin,
          rect.bottom + kMargin};
  status = cell.CopyTo(pixels.Get(), &rect);
  if (status == kStatusOk) {
    status = m_manager.MarkModified(CurrentPixels());
  }
  if (status != kStatusOk || !cut) {
    return status;
  }
  // The colour is stored at both 16 and 8 bits per channel. The cell arrives as a bare bitmap
  // without its handle, so marking its block modified is left to the caller.
  BlendDesc paint = FullOpacityBlend(kBlendColorByCoverage);
  ColorValue wide;
  ColorValue narrow;
  color.To64(wide, ColorType::Rgba16);
  color.To32(narrow, ColorType::Rgba8);
  wide.Channels64(paint.color16);
  const uint32_t bgra = narrow.Channels32();
  std::memcpy(paint.color8, &bgra, sizeof(bgra));
  // The flattened mask lies on the cell, its coverage driving the blend.
  return mask->CompositeOnto(&cell, &rect, paint);
}

// Leaves this surface as it is; CommitImage is the one that releases the pixels afterwards.
Status BitmapSurface::CommitFloat(TiledBitmap& destination) {
  if (!IsFloating()) {
    return kStatusOk;
  }
  RefPtr<TiledBitmap> mask;
  RefPtr<TiledBitmap> pixels;
  Status status = LockCurrentMask(mask);
  if (status == kStatusOk) {
    status = LockCurrentFloat(pixels);
  }
  if (status != kStatusOk) {
    return status;
  }
  const POINT offset = TotalOffset();
  return destination.CompositeMaskedFrom(pixels.Get(), mask.Get(), &m_geometry.blend, nullptr, offset.x, offset.y);
}

Status BitmapSurface::CommitImage(TiledBitmap& cell) {
  const Status status = CommitFloat(cell);
  if (status != kStatusOk) {
    return status;
  }
  // Must follow the copy, which still reads these pixels through the current mask and offset.
  FreeFloat();
  return FlattenTransform(false);
}

void BitmapSurface::Transform(const Matrix2D& matrix) {
  // Comes first, so that the bounds below are those of the plain mask and the transform offset is
  // 0.
  FreeTransformed();
  RECT r;
  ReadBounds(&r, true);
  const POINT offset = TotalOffset();
  // The matrix works in mask coordinates, so the offset comes off again: document edges 110 and
  // 150 with an offset of 100 give 10 and 50, centre 30.
  const double cx = ((r.left - offset.x) + (r.right - offset.x)) / 2.0;
  const double cy = ((r.top - offset.y) + (r.bottom - offset.y)) / 2.0;
  Matrix2D toOrigin;
  toOrigin.SetTranslation(-cx, -cy);
  Matrix2D back;
  back.SetTranslation(cx, cy);
  // Read from left to right: the earlier transforms, the centre moved to the origin, the new
  // matrix, the centre moved back. The order matters, as these products do not commute.
  m_geometry.transform = m_geometry.transform * toOrigin * matrix * back;
}

Status BitmapSurface::TransformPixels(bool withPixels) {
  if (!HasSelection()) {
    return kStatusOk;
  }
  withPixels = withPixels && IsFloating();
  // Each render starts from the plain blocks, so repeated transforms do not add up resampling
  // losses.
  FreeTransformed();
  RECT r;
  Status status = ReadBounds(&r, true);
  if (status != kStatusOk) {
    return status;
  }
  const POINT offset = TotalOffset();
  r = {r.left - offset.x, r.top - offset.y, r.right - offset.x, r.bottom - offset.y};
  RECT big = m_geometry.transform.TransformRect(r);
  // At least 1, because both sizes are divisors below and the bounds may be empty.
  const int32_t width = std::max(1, static_cast<int32_t>(r.right - r.left));
  const int32_t height = std::max(1, static_cast<int32_t>(r.bottom - r.top));
  // The margin grows with the magnification: a selection 100 wide that becomes 300 gets 302 / 100
  // + 10 = 13 pixels on each side, 326 in all.
  const int32_t growX = (big.right - big.left + 2) / width + 10;
  const int32_t growY = (big.bottom - big.top + 2) / height + 10;
  big = {big.left - growX, big.top - growY, big.right + growX, big.bottom + growY};
  // Relative to the selection's own offset and possibly negative; TotalOffset adds the two to
  // place the rendered buffers.
  m_geometry.transformOffset = {big.left, big.top};
  const int32_t bigWidth = big.right - big.left;
  const int32_t bigHeight = big.bottom - big.top;
  if (withPixels) {
    status = AllocateBuffer(m_transformedPixels, m_geometry.descriptor.format, bigWidth, bigHeight);
  }
  if (status == kStatusOk) {
    status = AllocateBuffer(m_transformedMask, kMaskFormat, bigWidth, bigHeight);
  }
  TransformRecord record;
  record.m = m_geometry.transform;
  const POINT origin = m_geometry.transformOffset;
  // The mask stands first, so a render without pixels simply stops after one pass.
  const std::pair<BufferHandle*, BufferHandle*> renders[] = {{&m_mask, &m_transformedMask},
                                                             {&m_pixels, &m_transformedPixels}};
  for (size_t i = 0; status == kStatusOk && i < (withPixels ? 2u : 1u); ++i) {
    RefPtr<TiledBitmap> from;
    RefPtr<TiledBitmap> to;
    status = m_manager.Lock(from, *renders[i].first);
    if (status == kStatusOk) {
      status = m_manager.Lock(to, *renders[i].second);
    }
    if (status == kStatusOk) {
      status = from->TransformTo(to.Get(), &origin, record);
    }
    if (status == kStatusOk) {
      status = m_manager.MarkModified(*renders[i].second);
    }
  }
  return status;
}

// The target is written without MakePrivate, so it must not be shared; ResampleTo passes blocks it
// has just created.
Status BitmapSurface::ScaleInto(const TiledBitmap& source, double sx, double sy, const BufferHandle& target,
                                POINT at) {
  RefPtr<TiledBitmap> scaled(new (std::nothrow) TiledBitmap());
  if (!scaled) {
    return kStatusOutOfMemory;
  }
  // Fractions are cut off: a width of 101 at a scale of 0.5 becomes 50.
  Status status = scaled->Create(source.Format(), static_cast<int32_t>(source.Width() * sx),
                                 static_cast<int32_t>(source.Height() * sy), source.TileSize(), 1, source.XDpi(),
                                 source.YDpi());
  if (status == kStatusOk) {
    status = source.StretchTo(scaled.Get(), nullptr, nullptr, 1);
  }
  RefPtr<TiledBitmap> destination;
  if (status == kStatusOk) {
    status = m_manager.Lock(destination, target);
  }
  if (status == kStatusOk) {
    status = destination->CopyFromAt(scaled.Get(), nullptr, at.x, at.y);
  }
  return status == kStatusOk ? m_manager.MarkModified(target) : status;
}

Status BitmapSurface::ResampleTo(BitmapSurface& dst) {
  const BufferDescriptor& from = m_geometry.descriptor;
  const BufferDescriptor& to = dst.m_geometry.descriptor;
  // Both are divisors for the scale.
  if (from.width == 0 || from.height == 0) {
    return kStatusInvalidArgument;
  }
  const double sx = static_cast<double>(to.width) / from.width;
  const double sy = static_cast<double>(to.height) / from.height;
  // Before the test, so that resampling an empty selection also empties dst. Its descriptor
  // survives, which the reference above relies on.
  dst.Clear();
  if (!HasSelection()) {
    return kStatusOk;
  }
  dst.m_geometry.sourceLayer = m_geometry.sourceLayer;
  dst.m_geometry.reserved = m_geometry.reserved;
  dst.m_geometry.blend = m_geometry.blend;
  const POINT offset = TotalOffset();
  // The scaled offset is worked into dst's pixels while its stored offset stays 0. An offset of 30
  // going from width 200 to 100 becomes 15; the cast rounds towards 0, so -3 becomes -1.
  const POINT at = {static_cast<int32_t>(offset.x * sx), static_cast<int32_t>(offset.y * sy)};
  RefPtr<TiledBitmap> mask;
  Status status = LockCurrentMask(mask);
  if (status == kStatusOk) {
    status = dst.CreateMask();
  }
  if (status == kStatusOk) {
    status = dst.ScaleInto(*mask, sx, sy, dst.m_mask, at);
  }
  if (status != kStatusOk || !IsFloating()) {
    return status;
  }
  RefPtr<TiledBitmap> pixels;
  status = LockCurrentFloat(pixels);
  if (status == kStatusOk) {
    // Possible just now that dst has its mask, since CreateFloat allocates nothing without one.
    status = dst.CreateFloat();
  }
  return status == kStatusOk ? dst.ScaleInto(*pixels, sx, sy, dst.m_pixels, at) : status;
}
