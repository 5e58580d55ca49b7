// The server's five selection modifiers on a document's real selection,
// reached through the real draw surface.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/surface/DrawSurface.h"

namespace {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;

// Each test loads the server afresh and works on one 40 by 30 document bound to the surface:
// Select writes a mask, Apply runs one modifier over it, and Mask reads the outcome back.
class CorvMainSelectionModifiersTest : public ::testing::Test {
 protected:
  // COM must be running on this thread before plug-ins are created, and the document must exist
  // before the surface is bound to it.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
    ASSERT_EQ(doc_.Create(SmallImage(1, 1, kWidth, kHeight)), kStatusOk);
    surface_.Bind(&doc_);
  }
  // Takes SetUp down in reverse, so the catalogue shuts down while COM is still initialised.
  void TearDown() override {
    surface_.Bind(nullptr);
    catalog_.Shutdown();
    CoUninitialize();
  }
  // The coverage travels in the top byte of each 32-bit pixel, its alpha; the colour bytes stay
  // zero.
  void Select(const RECT& area, uint32_t alpha = 255) {
    std::vector<uint32_t> ink(static_cast<size_t>((area.right - area.left) * (area.bottom - area.top)), alpha << 24);
    FilterBlock block;
    block.area = area;
    block.pixels = ink.data();
    ASSERT_EQ(doc_.Selection().AddRectToMask(block), kStatusOk);
  }
  // Runs a fresh instance with one integer setting, which must lie within 0 to 1000, and releases
  // it before handing back the modifier's own result.
  HRESULT Apply(const char* progId, int32_t value) {
    int32_t index = -1;
    EXPECT_EQ(catalog_.FindByName(&index, progId, kCategorySelectionFilter), kStatusOk);
    ISelectionFilter* filter = nullptr;
    if (catalog_.CreateInstance(index, IID_ISelectionFilter, reinterpret_cast<void**>(&filter)) != S_OK) return E_FAIL;
    ParamValue param;
    param.SetType(kParamInt);
    param.i = {value, 0, 1000};
    EXPECT_EQ(filter->SetParams(&param, 1, FALSE), S_OK);
    const HRESULT result = filter->Apply(&surface_);
    filter->Release();
    return result;
  }
  // The mask over the whole image, row by row.
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    FilterBlock block;
    block.area = {0, 0, kWidth, kHeight};
    block.pixels = pixels.data();
    EXPECT_EQ(doc_.Selection().ReadMask(&block), S_OK);
    std::vector<uint8_t> mask;
    // Byte 3 of each four-byte pixel is the alpha, where the mask's coverage sits.
    for (size_t n = 3; n < pixels.size(); n += 4) mask.push_back(pixels[n]);
    return mask;
  }
  uint8_t At(const std::vector<uint8_t>& mask, int32_t x, int32_t y) { return mask[size_t(y * kWidth + x)]; }

  // Members are destroyed from the bottom up: the surface goes before the document, and the
  // document before the buffer manager it was built on.
  TemporaryRegistry registry_;
  PluginCatalog catalog_;
  BufferManager manager_;
  DocData doc_{manager_};
  DrawSurface surface_;
};

TEST_F(CorvMainSelectionModifiersTest, ContractAndExpandErodeAndDilateTheMask) {
  Select({5, 5, 15, 15});
  ASSERT_EQ(Apply("PAVIX.SELContract", 3), S_OK);
  std::vector<uint8_t> mask = Mask();
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // The square covers 5 to 14 on both axes; losing 3 on each side leaves 5 + 3 = 8 up to, but
      // not including, 15 - 3 = 12.
      EXPECT_EQ(At(mask, x, y), x >= 8 && x < 12 && y >= 8 && y < 12 ? 255 : 0) << x << "," << y;
    }
  }
  ASSERT_EQ(Apply("PAVIX.SELExpand", 2), S_OK);
  mask = Mask();
  // Growth is round: (6, 9) lies exactly 2 left of the 8 to 11 square and joins, while (6, 7) is 2
  // left and 1 up, about 2.24 away, and does not.
  EXPECT_EQ(At(mask, 6, 9), 255);
  EXPECT_EQ(At(mask, 6, 7), 0);
  EXPECT_EQ(At(mask, 13, 10), 255);
  EXPECT_EQ(At(mask, 13, 13), 0);
}

TEST_F(CorvMainSelectionModifiersTest, FeatherSoftensAHardEdge) {
  Select({10, 5, 20, 25});
  ASSERT_EQ(Apply("PAVIX.SELFeather", 1), S_OK);
  const std::vector<uint8_t> mask = Mask();
  // Row 15 is ten rows from either end of the selection, so only the left edge at x = 10 shapes
  // these values.
  EXPECT_EQ(At(mask, 8, 15), 0);
  EXPECT_EQ(At(mask, 9, 15), 114);
  EXPECT_EQ(At(mask, 10, 15), 229);
  EXPECT_EQ(At(mask, 11, 15), 255);
}

TEST_F(CorvMainSelectionModifiersTest, MapAndOpacityScaleTheCoverage) {
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(doc_.LockCell(cell, 0, 0), kStatusOk);
  for (int32_t y = 0; y < kHeight; ++y) {
    // The left half is opaque and nearly white, the right half is black at half alpha. The
    // selection straddles x = 20, and the right side maps to 0, so the colour decides and not the
    // alpha of 0x80.
    for (int32_t x = 0; x < kWidth; ++x) SetPixel32(*cell, x, y, x < 20 ? 0xFFFFFFFEu : 0x80000000u);
  }
  doc_.MarkCellModified(0, 0);
  Select({15, 0, 25, 4});
  ASSERT_EQ(Apply("PAVIX.SELMap", 1), S_OK);
  std::vector<uint8_t> mask = Mask();
  EXPECT_EQ(At(mask, 16, 2), 254);
  EXPECT_EQ(At(mask, 22, 2), 0);
  ASSERT_EQ(Apply("PAVIX.SELOpacity", 50), S_OK);
  mask = Mask();
  // 50 percent of the 254 left by the map is 127.
  EXPECT_EQ(At(mask, 16, 2), 127);
}

TEST_F(CorvMainSelectionModifiersTest, ASurfaceWithoutADocumentFailsEveryModifier) {
  surface_.Bind(nullptr);
  for (const char* progId :
       {"PAVIX.SELContract", "PAVIX.SELExpand", "PAVIX.SELFeather", "PAVIX.SELMap", "PAVIX.SELOpacity"}) {
    EXPECT_EQ(Apply(progId, 3), E_FAIL) << progId;
  }
}

}  // namespace
