// The server's colour filters driven through the real draw surface as the
// apply-filter loop drives them: every block reads the unfiltered picture,
// and the blocks' merge codes reach the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/surface/DrawSurface.h"
#include "pluginhost/tools/PluginRef.h"

namespace {

constexpr int32_t kWidth = 600;
constexpr int32_t kHeight = 400;
constexpr int32_t kBlock = 256;

// Gradients with a soft alpha and a clear corner, so colour, alpha and
// edges all take part.
uint32_t PicturePixel(int32_t x, int32_t y) {
  if (x < 40 && y < 40) return 0;
  const uint32_t a = 255 - uint32_t((x * 7 + y * 3) % 160);
  const uint32_t r = uint32_t(x * 255 / kWidth), g = uint32_t(y * 255 / kHeight), b = uint32_t((x ^ y) & 0xff);
  return a << 24 | r << 16 | g << 8 | b;
}

class CountingProgress : public DrawProgress {
 public:
  Status Report(float) override { return ++reports > cancelAfter ? kStatusCancelled : kStatusOk; }
  void SetFrozen(bool) override {}
  bool IsEnabled() override { return true; }

  int reports = 0;
  int cancelAfter = 0;
};

// Registering and listing the server is slow; the suite does it once.
class CorvMainColorFiltersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    registry_ = new TemporaryRegistry;
    catalog_ = new PluginCatalog;
    ASSERT_EQ(catalog_->LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  }
  static void TearDownTestSuite() {
    catalog_->Shutdown();
    delete catalog_;
    delete registry_;
    CoUninitialize();
  }

  RefPtr<DocData> Picture() {
    RefPtr<DocData> doc(new DocData(manager_));
    EXPECT_EQ(doc->Create(SmallImage(1, 1, kWidth, kHeight)), kStatusOk);
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(doc->LockCell(cell, 0, 0), kStatusOk);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) SetPixel32(*cell, x, y, PicturePixel(x, y));
    doc->MarkCellModified(0, 0);
    return doc;
  }
  // Stored values, each an integer or (from firstDouble on) a real.
  struct Values {
    std::vector<double> numbers;
    size_t firstDouble = 0;
  };
  // Gradient bands black, white, then red; the trailing values follow.
  static Values Bands(std::vector<double> trailing, size_t firstDouble) {
    Values v{{3, 0}, firstDouble};
    for (int b = 0; b < 16; ++b) {
      const double grey = b == 1 ? 65535 : 0;
      v.numbers.insert(v.numbers.end(), {b >= 2 ? 65535.0 : grey, grey, grey, 65535});
    }
    v.numbers.insert(v.numbers.end(), trailing.begin(), trailing.end());
    return v;
  }
  static HRESULT Push(IColorFilter* filter, const Values& v) {
    std::vector<ParamValue> params(v.numbers.size());
    for (size_t n = 0; n < params.size(); ++n) {
      if (n >= v.firstDouble) {
        params[n].SetType(kParamDouble);
        params[n].d = {v.numbers[n], -1e6, 1e6};
      } else {
        params[n].SetType(kParamInt);
        params[n].i = {int32_t(v.numbers[n]), -65535, 65535};
      }
    }
    return filter->SetParams(params.data(), int32_t(params.size()), FALSE);
  }
  // A fresh instance with the given values, or the user's start values.
  PluginRef<IColorFilter> Filter(const std::string& progId, const Values* stored = nullptr) {
    int32_t index = -1;
    EXPECT_EQ(catalog_->FindByName(&index, progId.c_str(), kCategoryFilterMenus), kStatusOk) << progId;
    IColorFilter* filter = nullptr;
    PluginRef<IColorFilter> holder;
    if (index < 0) return holder;
    EXPECT_EQ(catalog_->CreateInstance(index, IID_IColorFilter, reinterpret_cast<void**>(&filter)), S_OK) << progId;
    holder.Adopt(filter);
    if (stored) {
      EXPECT_EQ(Push(filter, *stored), S_OK) << progId;
      return holder;
    }
    // The values a user starts with; a fresh instance alone may hold none.
    ParameterSet values;
    EXPECT_EQ(catalog_->CurrentParams(index, nullptr, values), kStatusOk) << progId;
    if (filter) {
      EXPECT_EQ(filter->SetParams(values.values(), values.count(), FALSE), S_OK) << progId;
    }
    return holder;
  }
  // One call of Apply over the area, the buffer all 0xff first.
  static HRESULT ApplyBlock(IColorFilter* filter, DrawSurface& surface, const RECT& area, const RECT& bounds) {
    std::vector<uint8_t> pixels(size_t(area.right - area.left) * size_t(area.bottom - area.top) * 8, 0xff);
    FilterBlock block;
    block.area = area;
    block.kind = kBlockPixels64;
    block.pixels = pixels.data();
    block.bounds = bounds;
    return filter->Apply(&surface, &block, 0);
  }
  // The picture filtered in 256-blocks from the extent's corner (one more
  // column and row than it needs), or as one block of the extent.
  std::vector<uint32_t> Filtered(const std::string& progId, const Values* stored, const RECT* selection,
                                 bool inBlocks) {
    RefPtr<DocData> doc = Picture();
    if (selection) {
      EXPECT_EQ(doc->Selection().CreateMask(), kStatusOk);
      std::vector<uint32_t> ink(size_t(selection->right - selection->left) * (selection->bottom - selection->top),
                                0xff000000u);
      FilterBlock mask;
      mask.area = *selection;
      mask.pixels = ink.data();
      EXPECT_EQ(doc->Selection().AddRectToMask(mask), kStatusOk);
    }
    PluginRef<IColorFilter> filter = Filter(progId, stored);
    if (!filter) return {};
    DrawSurface surface;
    surface.Bind(doc.Get());
    surface.SetCell(0, 0);
    EXPECT_EQ(surface.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
    const RECT extent = selection ? *selection : RECT{0, 0, kWidth, kHeight};
    if (inBlocks) {
      for (int32_t x = extent.left; x < extent.right + 1; x += kBlock) {
        for (int32_t y = extent.top; y < extent.bottom + 1; y += kBlock) {
          EXPECT_EQ(ApplyBlock(filter.get(), surface, {x, y, x + kBlock, y + kBlock}, extent), S_OK) << progId;
        }
      }
    } else {
      EXPECT_EQ(ApplyBlock(filter.get(), surface, extent, extent), S_OK) << progId;
    }
    surface.FreeBackup();
    surface.Bind(nullptr);
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(doc->LockCell(cell, 0, 0), kStatusOk);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) pixels.push_back(Pixel32(*cell, x, y));
    return pixels;
  }

  static TemporaryRegistry* registry_;
  static PluginCatalog* catalog_;
  BufferManager manager_;
};

TemporaryRegistry* CorvMainColorFiltersTest::registry_ = nullptr;
PluginCatalog* CorvMainColorFiltersTest::catalog_ = nullptr;

// Margins, offsets and extents of a block show as seams where blocks meet.
TEST_F(CorvMainColorFiltersTest, BlocksGiveThePictureOneBlockGives) {
  const RECT shadowed{100, 80, 420, 300};
  const Values shadow{{12, -9, 6, 0x4000, 0x4000, 0x4000, 0x8000}, 2};
  const Values linear = Bands({30, 0.5}, 66);
  const Values elliptical = Bands({1, 0, 0, 0, 0}, 67);
  const struct {
    const char* progId;
    const Values* values;
    const RECT* selection;
  } cases[] = {
      {"PAVIX.BMPGaussianBlurCF", nullptr, nullptr},  {"PAVIX.BMPSharpenCF", nullptr, nullptr},
      {"PAVIX.BMPEmbossCF", nullptr, nullptr},        {"PAVIX.BMPShadowCF", &shadow, &shadowed},
      {"PAVIX.BMPSwirlCF", nullptr, nullptr},         {"PAVIX.BMPRippleCF", nullptr, nullptr},
      {"PAVIX.BMPSpherizeCF", nullptr, nullptr},      {"PAVIX.BMPLinearGradCF", &linear, nullptr},
      {"PAVIX.BMPEllipticalGradCF", &elliptical, nullptr},
  };
  std::vector<uint32_t> original;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) original.push_back(PicturePixel(x, y));
  for (const auto& c : cases) {
    const std::vector<uint32_t> whole = Filtered(c.progId, c.values, c.selection, false);
    const std::vector<uint32_t> blocks = Filtered(c.progId, c.values, c.selection, true);
    ASSERT_EQ(whole.size(), original.size()) << c.progId;
    ASSERT_EQ(blocks.size(), whole.size()) << c.progId;
    EXPECT_NE(whole, original) << c.progId << " changed nothing";
    size_t differing = 0, first = 0;
    for (size_t n = 0; n < whole.size(); ++n) {
      if (whole[n] != blocks[n] && differing++ == 0) first = n;
    }
    EXPECT_EQ(differing, 0u) << c.progId << " first at " << first % kWidth << "," << first / kWidth;
  }
}

// A cancelled report is a negative answer to the plug-in, which stops and
// commits nothing; the loop's own step reports the cancel as 0x40002.
TEST_F(CorvMainColorFiltersTest, ACancelledBlurCommitsNothing) {
  RefPtr<DocData> doc = Picture();
  PluginRef<IColorFilter> blur = Filter("PAVIX.BMPGaussianBlurCF");
  ASSERT_TRUE(blur);
  CountingProgress progress;
  progress.cancelAfter = 5;
  DrawSurface surface;
  surface.Bind(doc.Get());
  surface.SetCell(0, 0);
  surface.BindProgress(&progress);
  surface.SetProgressTotal(4);
  ASSERT_EQ(surface.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  const HRESULT cancelled = ApplyBlock(blur.get(), surface, {0, 0, kBlock, kBlock}, {0, 0, kWidth, kHeight});
  EXPECT_TRUE(FAILED(cancelled)) << std::hex << cancelled;
  EXPECT_EQ(progress.reports, 6);
  EXPECT_EQ(surface.ProgressStep(1), kStatusFailed);
  surface.FreeBackup();
  surface.Bind(nullptr);
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(doc->LockCell(cell, 0, 0), kStatusOk);
  for (int32_t y = 0; y < kBlock; y += 7)
    for (int32_t x = 0; x < kBlock; x += 5) ASSERT_EQ(Pixel32(*cell, x, y), PicturePixel(x, y)) << x << "," << y;
}

}  // namespace
