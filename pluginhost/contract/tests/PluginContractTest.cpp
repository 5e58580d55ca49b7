/*
 * Checks the constants, defaults and small helpers of the contract headers: merge codes, filter
 * blocks, names, categories, host information and identifiers. Each test builds its own data, so
 * the tests share no state and need no order. Most expected values are plain literals, so a
 * changed constant fails here instead of changing both sides of the comparison.
 */
#include "pluginhost/contract/PluginContract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

TEST(MergeCodeTest, MapsEveryCodeToItsBlendOperation) {
  struct Case {
    uint32_t code;
    uint32_t blendOp;
  };
  // The run 27, 26, 11, 29, 28, 30 starts at 1000, 1007 and 1013. Code 1006 lies between the first
  // two runs and gives 0, as do the codes tried outside 1000 to 1018.
  const Case cases[] = {
      {1000, 27}, {1001, 26}, {1002, 11}, {1003, 29}, {1004, 28}, {1005, 30},
      {1006, 0},  {1007, 27}, {1008, 26}, {1009, 11}, {1010, 29}, {1011, 28},
      {1012, 30}, {1013, 27}, {1014, 26}, {1015, 11}, {1016, 29}, {1017, 28},
      {1018, 30}, {999, 0},   {1019, 0},  {0, 0},     {0xFFFFFFFF, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeCodeToBlendOp(c.code), c.blendOp) << c.code;
}

// Tests both sides of each border: the first form ends at 1005, the second runs from 1006 to 1012,
// and 1013 belongs to neither. 999 counts as first form although its blend operation is 0.
TEST(MergeCodeTest, GroupsDecideHowTheSelectionApplies) {
  EXPECT_TRUE(IsMergeThroughMaskFirstForm(999));
  EXPECT_TRUE(IsMergeThroughMaskFirstForm(1005));
  EXPECT_FALSE(IsMergeThroughMaskFirstForm(1006));
  EXPECT_TRUE(IsMergeThroughMaskSecondForm(1006));
  EXPECT_TRUE(IsMergeThroughMaskSecondForm(1012));
  EXPECT_FALSE(IsMergeThroughMaskSecondForm(1005));
  EXPECT_FALSE(IsMergeThroughMaskSecondForm(1013));
  EXPECT_FALSE(IsMergeThroughMaskFirstForm(1013));
}

TEST(FilterBlockTest, NewBlockHasTheDefaults) {
  FilterBlock block;
  EXPECT_EQ(block.area.right - block.area.left, 0);
  EXPECT_EQ(block.kind, kBlockPixels32);
  EXPECT_EQ(block.pixels, nullptr);
  EXPECT_EQ(block.bounds.bottom, 0);
  EXPECT_EQ(block.scale, 1.0);
  EXPECT_EQ(block.mergeCode, 1002u);
}

TEST(PluginNamesTest, ClearEmptiesNamesAndSetsTheWords) {
  PluginNames names;
  // The non-zero pattern makes sure that the zeros found later were written by Clear.
  std::memset(&names, 0x5A, sizeof names);
  names.Clear();
  for (const auto& name : names.names) EXPECT_EQ(name[0], 0);
  EXPECT_EQ(names.names[3][99], 0);
  EXPECT_EQ(names.words[0], 1u);
  EXPECT_EQ(names.words[1], 0u);
  EXPECT_EQ(names.words[2], 0u);
}

// A missing role name does not fall back to the display name.
TEST(PluginNamesTest, ToolRolesShowTheirOwnNamesEvenWhenEmpty) {
  PluginNames names;
  names.Clear();
  names.names[0][0] = u'P';
  EXPECT_EQ(names.NameFor(kCategoryEffect)[0], u'P');
  EXPECT_EQ(names.NameFor(kCategoryTool)[0], 0);
  EXPECT_EQ(names.NameFor(kCategorySelection)[0], 0);
  EXPECT_EQ(names.NameFor(kCategoryPath)[0], 0);
}

TEST(PluginCategoryTest, PresetKeysAreTheCategoryNamesWithParams) {
  EXPECT_EQ(std::string_view(PresetCategoryKey(kCategoryColorAdjustment)), "ColorAdjustmentParams");
  EXPECT_EQ(std::string_view(PresetCategoryKey(kCategorySelectionFilter)), "SelectionFilterParams");
  EXPECT_EQ(std::string_view(PresetCategoryKey(kCategoryImport)), "ImportParams");
  EXPECT_EQ(PresetCategoryKey(kCategoryTool | kCategoryPath), nullptr);
  EXPECT_EQ(kCategoryFilterMenus,
            uint32_t{kCategoryRender | kCategoryEffect | kCategoryDeformation | kCategoryColorAdjustment});
}

TEST(HostInfoTest, NewRecordCarriesTheVersionAndNoEraseFlag) {
  HostInfo info;
  EXPECT_EQ(info.majorVersion, 1u);
  EXPECT_EQ(info.minorVersion, 5u);
  EXPECT_EQ(info.build, 536u);
  EXPECT_EQ(info.eraseFlag, 0u);
  EXPECT_EQ(info.reserved[0] | info.reserved[1], 0u);
}

}  // namespace

namespace {

// The checks take different fields from different identifiers, so the shared part is covered
// across several of them.
TEST(ContractIdsTest, IdentifiersDifferOnlyInTheirLastFirstGroupByte) {
  EXPECT_EQ(IID_IPlugin.Data1, 0x70A38601u);
  EXPECT_EQ(IID_ISelectionFilter.Data1, 0x70A38633u);
  EXPECT_EQ(CLSID_BMPMoveCF.Data1, 0x70A3861Du);
  EXPECT_EQ(CLSID_BMPMirrorCF.Data2, 0xEAC8);
  EXPECT_EQ(IID_IColorFilter.Data3, 0x11D3);
  const BYTE tail[8] = {0xA5, 0x70, 0x00, 0x80, 0x29, 0x67, 0x27, 0xA1};
  EXPECT_EQ(std::memcmp(IID_ITransition.Data4, tail, 8), 0);
  EXPECT_FALSE(IsEqualGUID(IID_IPlugin, IID_IFileFilter));
  EXPECT_TRUE(IsEqualGUID(CLSID_BMPDrawCF, ContractGuid(0x06)));
}

}  // namespace
