// The colour filters as CorvMain serves them through COM: identifiers,
// categories, names, value counts and bitmaps, one row a class.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"
#include "plugins/server/module/ClassTable.h"

namespace {

// What a class is expected to report about itself. The tests below walk the same rows, so a new
// filter is covered by adding one.
struct CatalogueRow {
  const CLSID* clsid;
  const char* progId;
  // A set of bits. Solid Color's 0x3000 is outline plus fill and Ripple's 0x12000 is fill plus
  // deformation, so the shared bit 0x2000 is fill.
  uint32_t categories;
  const char16_t* name;
  bool hasBitmap;
  // The number of values the filter reports through GetParamCount, not the number of controls on
  // its page.
  int32_t values;
};

// The order is part of the expectation: the class table must list these classes in one unbroken
// run in the same sequence, starting with the first row.
const CatalogueRow kRows[] = {
    {&CLSID_BMPDrawCF, "PAVIX.BMPDrawCF", 0x3000, u"Solid Color", false, 0},
    {&CLSID_BMPSharpenCF, "PAVIX.BMPSharpenCF", 0xB000, u"Sharpen", true, 1},
    {&CLSID_BMPSmudgeCF, "PAVIX.BMPSmudgeCF", 0xA000, u"Blur", true, 1},
    {&CLSID_BMPGaussianBlurCF, "PAVIX.BMPGaussianBlurCF", 0xA000, u"Gaussian Blur", true, 1},
    {&CLSID_BMPEmbossCF, "PAVIX.BMPEmbossCF", 0xB000, u"Emboss", true, 3},
    {&CLSID_BMPColorizeCF, "PAVIX.BMPColorizeCF", 0x23000, u"Colorize", true, 4},
    {&CLSID_BMPBrConCF, "PAVIX.BMPBrConCF", 0x23000, u"Brightness/Contrast", true, 2},
    {&CLSID_BMPGrayScaleCF, "PAVIX.BMPGrayScaleCF", 0x23000, u"Grayscale", true, 1},
    {&CLSID_BMPGammaCF, "PAVIX.BMPGammaCF", 0x23000, u"Gamma Correction", true, 4},
    {&CLSID_BMPDilateCF, "PAVIX.BMPDilateCF", 0xB000, u"Dilate", true, 0},
    {&CLSID_BMPErodeCF, "PAVIX.BMPErodeCF", 0xB000, u"Erode", true, 0},
    {&CLSID_BMPFadeCF, "PAVIX.BMPFadeCF", 0x22000, u"Fade", true, 6},
    {&CLSID_BMPInvertCF, "PAVIX.BMPInvertCF", 0x22000, u"Invert Colors", true, 1},
    {&CLSID_BMPFlipCF, "PAVIX.BMPFlipCF", 0x10000, u"Flip", true, 0},
    {&CLSID_BMPMirrorCF, "PAVIX.BMPMirrorCF", 0x10000, u"Mirror", true, 0},
    {&CLSID_BMPShadowCF, "PAVIX.BMPShadowCF", 0x4000, u"Drop Shadow", true, 7},
    {&CLSID_BMPMoveCF, "PAVIX.BMPMoveCF", 0x10000, u"Move", true, 7},
    {&CLSID_BMPSizeCF, "PAVIX.BMPSizeCF", 0x10000, u"Stretch/Shrink", true, 8},
    {&CLSID_BMPRotateCF, "PAVIX.BMPRotateCF", 0x10000, u"Rotate", true, 7},
    {&CLSID_BMPRippleCF, "PAVIX.BMPRippleCF", 0x12000, u"Ripple", true, 4},
    {&CLSID_BMPGlassBlockCF, "PAVIX.BMPGlassBlockCF", 0x12000, u"Glass Block", true, 4},
    {&CLSID_BMPPinchCF, "PAVIX.BMPPinchCF", 0x12000, u"Punch/Pinch", true, 6},
    {&CLSID_BMPCylinderCF, "PAVIX.BMPCylinderCF", 0x12000, u"Cylinderize", true, 4},
    {&CLSID_BMPSpherizeCF, "PAVIX.BMPSpherizeCF", 0x12000, u"Spherize", true, 6},
    {&CLSID_BMPCircularWavesCF, "PAVIX.BMPCircularWavesCF", 0x12000, u"Circular Waves", true, 7},
    {&CLSID_BMPSwirlCF, "PAVIX.BMPSwirlCF", 0x12000, u"Swirl", true, 6},
    {&CLSID_BMPNoiseCF, "PAVIX.BMPNoiseCF", 0x7000, u"Random Noise", true, 2},
    {&CLSID_BMPLinearGradCF, "PAVIX.BMPLinearGradCF", 0x6000, u"Linear Gradient", true, 68},
    {&CLSID_BMPEllipticalGradCF, "PAVIX.BMPEllipticalGradCF", 0x6000, u"Elliptical Gradient", true, 71},
};

bool IsSixteenSquare(HBITMAP bitmap) {
  BITMAP info{};
  // GetObjectA returns the number of bytes it stored, so a handle that is no bitmap fails the size
  // comparison before the dimensions are looked at.
  return bitmap && GetObjectA(bitmap, sizeof info, &info) == sizeof info && info.bmWidth == 16 && info.bmHeight == 16;
}

class CatalogueTest : public ServedFilterTest {};

// Creates each class both by its program identifier and by its class identifier, then compares
// what the first object reports with the row. The second object only has to exist.
TEST_F(CatalogueTest, EveryRowAnswersWithItsIdentifiersCategoriesNameAndValueCount) {
  for (const CatalogueRow& row : kRows) {
    SCOPED_TRACE(row.progId);
    IColorFilter* filter = MakeByProgId(row.progId);
    ASSERT_NE(filter, nullptr);
    IColorFilter* byClsid = Make(*row.clsid);
    ASSERT_NE(byClsid, nullptr);
    uint32_t categories = 0;
    uint32_t docKinds = 0;
    EXPECT_EQ(filter->GetCaps(&categories, &docKinds), S_OK);
    EXPECT_EQ(categories, row.categories);
    // The document kinds are the same for the whole family, so they are no column of the table.
    EXPECT_EQ(docKinds, 3u);
    PluginNames names{};
    EXPECT_EQ(filter->GetNames(&names), S_OK);
    EXPECT_EQ(std::u16string(names.names[0]), row.name);
    // Starts at -1 so that a call that leaves count alone can't pass for the rows that expect 0.
    int32_t count = -1;
    EXPECT_EQ(filter->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, row.values);
    for (REFIID iid : {IID_IPlugin, IID_IPluginSettings, IID_IColorFilter}) {
      void* answer = nullptr;
      EXPECT_EQ(filter->QueryInterface(iid, &answer), S_OK);
      // The three interfaces must come back as the same address as the filter itself, which a
      // class that kept separate interface pointers would break.
      EXPECT_EQ(answer, filter);
      // Balances the reference that the successful QueryInterface added.
      filter->Release();
    }
  }
}

// Finds the first row's class in the table and expects the others right behind it. Classes before
// and after the run don't matter.
TEST_F(CatalogueTest, TheClassTableListsTheFamilyInTheCatalogueOrder) {
  size_t first = 0;
  while (first < ClassTable::Count() && *ClassTable::Row(first).clsid != *kRows[0].clsid) ++first;
  // Stops the test before the loop could index past the table. If the first class isn't found,
  // first equals Count and this fails as well.
  ASSERT_LE(first + std::size(kRows), ClassTable::Count());
  for (size_t n = 0; n < std::size(kRows); ++n) EXPECT_STREQ(ClassTable::Row(first + n).progId, kRows[n].progId);
}

// Asks every filter the same questions, whatever its own categories are: Flip, listed under
// 0x10000, must still answer for 0x8000. Category 0, category 0x100 and size 2 get no bitmap, yet
// the call succeeds.
TEST_F(CatalogueTest, BitmapsFollowTheCategoryAskedForAndOnlyTheTwoSizes) {
  struct Ask {
    uint32_t category;
    BOOL size;
    bool answers;
  };
  const Ask asks[] = {{0x3000, 0, true}, {0x1000, 1, true}, {0x2000, 0, true}, {0x8000, 0, true},
                      {0x20000, 1, true}, {0, 0, false},    {0x8000, 2, false}, {0x100, 0, false}};
  for (const CatalogueRow& row : kRows) {
    SCOPED_TRACE(row.progId);
    IColorFilter* filter = Make(*row.clsid);
    ASSERT_NE(filter, nullptr);
    for (const Ask& ask : asks) {
      // A made-up handle that is not null, so the test can tell a cleared result from one that was
      // never written.
      HBITMAP bitmap = HBITMAP{0x1234u};
      EXPECT_EQ(filter->GetBitmap(ask.category, ask.size, &bitmap), S_OK);
      // Both sizes, 0 and 1, are expected to yield 16 by 16 pixels.
      EXPECT_EQ(IsSixteenSquare(bitmap), ask.answers && row.hasBitmap) << ask.category << " " << ask.size;
      if (!ask.answers || !row.hasBitmap) {
        EXPECT_EQ(bitmap, HBITMAP());
      }
      // The bitmap belongs to the caller, so it is deleted once for each question.
      if (bitmap) DeleteObject(bitmap);
    }
  }
}

// Brightness/Contrast takes two values. One value and three values must both be refused, without
// storing a part of them; applying the filter afterwards shows which values are in force.
TEST_F(CatalogueTest, AWrongValueCountFailsAndChangesNothing) {
  IColorFilter* filter = Make(CLSID_BMPBrConCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {100, 50}), S_OK);
  EXPECT_EQ(PushInts(filter, {0}), E_FAIL);
  EXPECT_EQ(PushInts(filter, {0, 0, 0}), E_FAIL);
  // Brightness 100 still stands: every covered pixel turns white.
  RecordingSurface surface(2, 1);
  // Fully covered, so the filter's result isn't mixed with the old picture.
  TestBlock block({0, 0, 2, 1}, 0xFFFF);
  ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
  ASSERT_EQ(surface.commits.size(), 1u);
  EXPECT_EQ(surface.commits[0].pixels[0], 65535);
  IColorFilter* dilate = Make(CLSID_BMPDilateCF);
  ASSERT_NE(dilate, nullptr);
  // A filter without values accepts an empty list, even with a null pointer.
  EXPECT_EQ(dilate->SetParams(nullptr, 0, FALSE), S_OK);
}

}  // namespace
