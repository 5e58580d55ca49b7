/*
 * Turns a filter's stored values into one affine matrix, then resamples and commits the block
 * through a routine shared by the three filters. Each Apply builds its matrix from the first two
 * values and hands the address of its fill values to ApplyGeometric, which picks the fill pixel,
 * runs the resampler and commits only on success. The page tables name the same value slots by
 * index, so a slot moved in a table must move in the matching Apply too.
 */
#include "plugins/colorfilters/GeometricFilters.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/AffineResample.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/SourceRead.h"

// The last number is the value count and equals the ColorFilter template argument of the class: 7
// is two fields plus five fill values, and kSizeDescriptor has 8 because its check takes one more
// slot.
const ColorFilterDescriptor kMoveDescriptor = ColorFilterRow(kCategoryDeformation, 59, 113, 139, 7);
const ColorFilterDescriptor kRotateDescriptor = ColorFilterRow(kCategoryDeformation, 88, 124, 158, 7);
const ColorFilterDescriptor kSizeDescriptor = ColorFilterRow(kCategoryDeformation, 90, 123, 159, 8);

namespace {

// Degrees to radians with pi taken as 3.141593, as stored angles were made.
constexpr double kRadiansPerDegree = 0.017453294444444444;

Matrix2D Translation(double x, double y) {
  Matrix2D m;
  m.SetTranslation(x, y);
  return m;
}

Matrix2D Scale(double x, double y) {
  Matrix2D m;
  m.SetScale(x, y);
  return m;
}

// 0 % acts as 0.1 %, so the transform keeps an inverse.
double SizeFactor(int32_t percent) {
  // 1 already gives 0.01 and passes unchanged. Negative percents keep their sign, so -100 gives
  // -1, a mirror image.
  const double s = percent * 0.01;
  if (s >= 0.0 && s < 0.01) return 0.001;
  if (s < 0.0 && s > -0.01) return -0.001;
  return s;
}

struct Centre {
  double x, y;
};

// Halving as a double keeps the half of an odd sum: edges 0 and 5 give 2.5.
Centre BoundsCentre(const FilterBlock* block) {
  return {(block->bounds.left + block->bounds.right) * 0.5, (block->bounds.top + block->bounds.bottom) * 0.5};
}

}  // namespace

// The values are distances, so they follow the view scale: dx 10 and dy 20 at scale 0.5 give (5,
// -10).
Matrix2D MoveTransform(double dx, double dy, double scale) { return Translation(dx * scale, -(dy * scale)); }

Matrix2D RotateTransform(double degrees, double zoomPercent, double cx, double cy) {
  Matrix2D rotation;
  rotation.SetRotation(degrees * kRadiansPerDegree);
  const double z = zoomPercent * 0.01;
  // The leftmost factor acts first: the centre goes to the origin, the turn and zoom happen there,
  // and the last factor brings it back. Both axes share z, so turn and zoom could swap places.
  return Translation(-cx, -cy) * rotation * Scale(z, z) * Translation(cx, cy);
}

Matrix2D SizeTransform(int32_t horizontalPercent, int32_t verticalPercent, double cx, double cy) {
  // At 200 percent with cx 10, x = 14 becomes (14 - 10) * 2 + 10 = 18, while the centre stays put.
  return Translation(-cx, -cy) * Scale(SizeFactor(horizontalPercent), SizeFactor(verticalPercent)) *
         Translation(cx, cy);
}

HRESULT ApplyGeometric(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward,
                       const ParamValue* fillValues) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const int32_t mode = ParamInt(fillValues[0]);
  uint16_t fill[4] = {0, 0, 0, 0};
  if (mode == kFillCustomColor) {
    // The values run red, green, blue, alpha but the pixel runs blue, green, red, alpha, hence the
    // crossed indices.
    fill[0] = ParamChannel(fillValues[3]);
    fill[1] = ParamChannel(fillValues[2]);
    fill[2] = ParamChannel(fillValues[1]);
    fill[3] = ParamChannel(fillValues[4]);
  } else if (mode == kFillBackground) {
    surface->GetBackgroundColor64(fill);
  }
  const HRESULT resampled = AffineResample(surface, block, forward, mode, fill);
  // The test is against S_OK, so a success code such as S_FALSE also ends here without a commit.
  if (resampled != S_OK) return ResultWithoutCommit(resampled);
  block->mergeCode = kMergeReplace;
  return surface->CommitBlock(block, kMergeReplace);
}

namespace {

// The Replace Options modes each page offers.
constexpr uint32_t kMoveModes = 0x1F;
constexpr uint32_t kTurnModes = 0x2F;

const FieldSpec kMoveFields[] = {
    {1155, -4000, 4000, 0, 0x1000000, 0, 1, 10, 0, false, -4000, 4000},
    {1154, -4000, 4000, 0, 0x1000000, 0, 1, 10, 1, false, -4000, 4000},
};
const SliderPageSpec kMovePage = {nullptr, 0, nullptr, 0, true, {}, kMoveFields, 2,
                                  {PaneKind::kFillMode, 1207, kMoveModes, 2, {}, 1206}};

const FieldSpec kRotateFields[] = {
    {1078, -7200, 7200, 0, 0x20001, 1, 1, 10, 0, true, -7200, 7200},
    {1190, 5, 10000, 100, 0x1000000, 0, 1, 100, 1, true, 5, 10000},
};
const SliderPageSpec kRotatePage = {nullptr, 0, nullptr, 0, true, {}, kRotateFields, 2,
                                    {PaneKind::kFillMode, 1175, kTurnModes, 2, {}, 1174}};

const FieldSpec kSizeFields[] = {
    {1076, -6400, 6400, 200, 0x1000000, 0, 1, 100, 0, false, -6400, 6400},
    {1077, -6400, 6400, 200, 0x1000000, 0, 1, 100, 1, false, -6400, 6400},
};
// The check is slot 2, which Apply does not read: the lock acts through the page, and the fill
// values start at slot 3.
const CheckSpec kSizeChecks[] = {{1176, 2, false}};
// While the aspect ratio is locked the vertical scale is the horizontal one.
const SliderPageSpec kSizePage = {nullptr, 0, kSizeChecks, 1, true, {1176, LockRule::kFieldFollows, 1076, 1077},
                                  kSizeFields, 2, {PaneKind::kFillMode, 1171, kTurnModes, 3, {}, 1170}};

}  // namespace

BMPMoveCF::BMPMoveCF(IUnknown* outer) : ColorFilter(outer, kMoveDescriptor) {}
PluginPage* BMPMoveCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kMovePage); }
HRESULT BMPMoveCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  // The scale is read from the block before ApplyGeometric can check it, so null is turned away
  // here.
  if (block == nullptr) return E_INVALIDARG;
  return ApplyGeometric(surface, block,
                        MoveTransform(ParamDouble(values_[0]), ParamDouble(values_[1]), block->scale), &values_[2]);
}

BMPRotateCF::BMPRotateCF(IUnknown* outer) : ColorFilter(outer, kRotateDescriptor) {}
PluginPage* BMPRotateCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kRotatePage); }
HRESULT BMPRotateCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (block == nullptr) return E_INVALIDARG;
  // An angle and a zoom percentage are the same at every view scale, so only the centre is taken
  // from the block.
  const Centre c = BoundsCentre(block);
  return ApplyGeometric(surface, block,
                        RotateTransform(ParamDouble(values_[0]), ParamDouble(values_[1]), c.x, c.y), &values_[2]);
}

BMPSizeCF::BMPSizeCF(IUnknown* outer) : ColorFilter(outer, kSizeDescriptor) {}
PluginPage* BMPSizeCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kSizePage); }
HRESULT BMPSizeCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (block == nullptr) return E_INVALIDARG;
  const Centre c = BoundsCentre(block);
  return ApplyGeometric(surface, block, SizeTransform(ParamInt(values_[0]), ParamInt(values_[1]), c.x, c.y),
                        &values_[3]);
}
