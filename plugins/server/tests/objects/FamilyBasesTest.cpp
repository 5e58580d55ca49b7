// The three family bases over the classes built so far.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/app/AppModule.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/filters/FileFilterClasses.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/objects/ColorFilterBase.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

class FamilyBasesTest : public ::testing::Test {
 protected:
};

// The answers expected from one file filter. The import flag also decides which interface the test
// casts to, so it must match the class.
struct FilterCase {
  const CLSID* clsid;
  bool import;
  const char16_t* description;
  const char16_t* extension;
  uint32_t exportFlags;
  const CLSID* companion;
  uint32_t docKinds;
  int32_t params;
  const char16_t* name;
  // Compared for exports only; import rows leave it empty.
  uint32_t formatCaps[12];
};

// Each import has an export row with the same extension, document kinds and parameter count, and
// the two name each other as companion.
const FilterCase kFilters[] = {
    {&CLSID_CRVImport, true, u"Corvane Files", u"crv", 0, &CLSID_CRVExport, 3, 8, u"Corvane Import", {}},
    {&CLSID_BMPImport, true, u"Bitmap Files", u"bmp", 0, &CLSID_BMPExport, 1, 9, u"BMP Import", {}},
    {&CLSID_PNGImport, true, u"PNG Files", u"png", 0, &CLSID_PNGExport, 1, 9, u"PNG Import", {}},
    {&CLSID_CRVExport, false, u"Corvane File", u"crv", 2, &CLSID_CRVImport, 3, 8, u"Corvane Export",
     {0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x14, 0, 0}},
    {&CLSID_BMPExport, false, u"Windows Bitmap File", u"bmp", 2, &CLSID_BMPImport, 1, 9, u"BMP Export",
     {0x11, 0x11, 0x11, 0, 0, 0, 0x13, 0x31, 0x17, 0, 0, 0}},
    {&CLSID_PNGExport, false, u"PNG File", u"png", 2, &CLSID_PNGImport, 1, 9, u"PNG Export",
     {0x17, 0x17, 0x17, 0x03, 0, 0, 0, 0x11, 0x35, 0x15, 0, 0}},
};

TEST_F(FamilyBasesTest, EveryFileFilterDescribesItself) {
  for (const FilterCase& c : kFilters) {
    // Names the filter in every failure message of this round. The names are ASCII, so copying
    // them character by character into a narrow string is enough.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    auto* filter = MakeFilter<IFileFilter>(*c.clsid, IID_IFileFilter);
    ASSERT_NE(filter, nullptr);
    CLSID companion{};
    EXPECT_EQ(filter->GetCompanionClsid(&companion), S_OK);
    EXPECT_EQ(companion, *c.companion);
    uint32_t categories = 0, kinds = 0;
    EXPECT_EQ(filter->GetCaps(&categories, &kinds), S_OK);
    // Exactly one category bit is expected, so a filter that claims both import and export fails.
    EXPECT_EQ(categories, c.import ? kCategoryImport : kCategoryExport);
    EXPECT_EQ(kinds, c.docKinds);
    int32_t count = 0;
    EXPECT_EQ(filter->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, c.params);
    PluginNames names{};
    EXPECT_EQ(filter->GetNames(&names), S_OK);
    EXPECT_EQ(std::u16string(names.names[0]), c.name);
    PluginFileType type{};
    if (c.import) {
      // The cast from the common base is valid only because the row says which family the object
      // belongs to.
      EXPECT_EQ(static_cast<IImportFilter*>(filter)->GetFileType(&type), S_OK);
    } else {
      auto* writer = static_cast<IExportWriter*>(filter);
      EXPECT_EQ(writer->GetFileType(&type), S_OK);
      uint32_t caps[12];
      EXPECT_EQ(writer->GetFormatCaps(caps), S_OK);
      EXPECT_TRUE(std::equal(caps, caps + 12, c.formatCaps));
      // Without the options shown, the stored values come back unchanged.
      ParamValue* values = nullptr;
      EXPECT_EQ(writer->GetParams(&values, &count), S_OK);
      EXPECT_EQ(count, c.params);
      EXPECT_EQ(values[0].type, static_cast<uint32_t>(kParamInt));
    }
    EXPECT_EQ(std::u16string(type.description), c.description);
    EXPECT_EQ(std::u16string(type.extension), c.extension);
    EXPECT_EQ(type.exportFlags, c.exportFlags);
    HBITMAP bitmap{};
    // Having no bitmap is a success with a null handle, even when both categories are asked for.
    EXPECT_EQ(filter->GetBitmap(kCategoryImport | kCategoryExport, 0, &bitmap), S_OK);
    EXPECT_FALSE(bitmap);
    // A page with a template cannot be made without a parent window.
    EXPECT_EQ(filter->CreatePage(nullptr, HWND()), c.import ? S_OK : E_FAIL);
    // Also runs after the exports' failed CreatePage, so destroying a page that was not made must
    // succeed.
    EXPECT_EQ(filter->DestroyPage(), S_OK);
    filter->Release();
  }
}

TEST_F(FamilyBasesTest, TheExportPaneIsMadeOnceAndOnlyMovedWhileShown) {
  auto* writer = MakeFilter<IExportWriter>(CLSID_PNGExport, IID_IExportWriter);
  ASSERT_NE(writer, nullptr);
  FakeHostUI host;
  EXPECT_EQ(writer->ShowOptionsPage(&host, HWND(), 1), S_OK);
  // The second call finds the pane in place: the host sees one creation and one pushed format, 8,
  // which is also the value of the first parameter further down.
  EXPECT_EQ(writer->ShowOptionsPage(&host, HWND(), 1), S_OK);
  EXPECT_EQ(host.panesCreated, 1);
  EXPECT_EQ(host.pushedFormats, std::vector<int32_t>{8});
  EXPECT_EQ(writer->HideOptionsPage(), S_OK);
  EXPECT_EQ(host.panesDestroyed, 1);
  // With the pane gone, moving and hiding still succeed but must not reach the host: the count of
  // destroyed panes stays at 1.
  EXPECT_EQ(writer->MoveOptionsPage(HWND()), S_OK);
  EXPECT_EQ(writer->HideOptionsPage(), S_OK);
  EXPECT_EQ(host.panesDestroyed, 1);

  FakeHostUI refusing;
  // When the host refuses the pane, showing still reports success, and hiding has nothing to
  // destroy.
  refusing.failCreate = true;
  EXPECT_EQ(writer->ShowOptionsPage(&refusing, HWND(), 1), S_OK);
  EXPECT_EQ(writer->HideOptionsPage(), S_OK);
  EXPECT_EQ(refusing.panesDestroyed, 0);

  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer->GetParams(&values, &count), S_OK);
  // One element more than needed, so that the call with count + 1 stays inside the array. For the
  // PNG export that is 9 + 1 = 10.
  ParamValue* changed = ParamValue::NewArray(static_cast<size_t>(count) + 1);
  for (int32_t n = 0; n < count; ++n) changed[n].Assign(values[n]);
  changed[0].i.value = 2;
  // The count must match exactly: 10 and 8 are refused, and the stored 8 in the first value
  // survives both attempts; only 9 is taken.
  EXPECT_EQ(writer->SetExportParams(changed, count + 1, FALSE), E_FAIL);
  EXPECT_EQ(writer->SetParams(changed, count - 1, FALSE), E_FAIL);
  EXPECT_EQ(values[0].i.value, 8);
  EXPECT_EQ(writer->SetExportParams(changed, count, FALSE), S_OK);
  // The pointer from the earlier GetParams shows the new value, so it points at the filter's own
  // array and not at a copy. The test must therefore free only the array it made itself.
  EXPECT_EQ(values[0].i.value, 2);
  ParamValue::DestroyArray(changed);
  writer->Release();
}

constexpr ColorFilterDescriptor kTestColorFilter = {kCategoryOutline | kCategoryFill | kCategoryEffect, 3, 0, 151,
                                                    0, 0, 0, 2};

// The smallest concrete color filter: it draws nothing and has no page, which leaves the behaviour
// of the base class to be tested.
class TestColorFilter final : public ColorFilterBase {
 public:
  // The base receives the address of values_ before that array is constructed, so its constructor
  // may keep the pointer but not touch the values. They are filled in the body.
  TestColorFilter() : ColorFilterBase(nullptr, kTestColorFilter, values_) {
    values_[0].SetType(kParamInt);
    values_[0].i = {5, 0, 10};
  }
  HRESULT Apply(IDrawSurface*, FilterBlock*, uint32_t) override { return S_OK; }

 protected:
  PluginPage* MakePage(IHostUI*) override { return nullptr; }

 private:
  // Two values, the count that GetParamCount reports and SetParams insists on.
  ParamValue values_[2];
};

TEST_F(FamilyBasesTest, HostInfoMakesTheHostsWindowTheModulesMainWindow) {
  // The filters are not handed this object; the test sees their effect on it through GetMainWnd.
  AppModule module;
  HostInfo info;
  // An arbitrary handle that is only compared.
  info.mainWindow = HWND{0x4321u};
  for (const FilterCase& c : kFilters) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // Cleared for each filter, or the handle left by the previous round would let a filter pass
    // that does nothing.
    module.SetFallbackMainWnd(HWND{});
    auto* filter = MakeFilter<IFileFilter>(*c.clsid, IID_IFileFilter);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->SetHostInfo(&info), S_OK);
    EXPECT_EQ(module.GetMainWnd(), info.mainWindow);
    // A null info is accepted and leaves the main window as it was.
    EXPECT_EQ(filter->SetHostInfo(nullptr), S_OK);
    EXPECT_EQ(module.GetMainWnd(), info.mainWindow);
    filter->Release();
  }
}

TEST_F(FamilyBasesTest, AColorFilterHandsOutValuesOnlyWithItsPage) {
  auto* object = new (std::nothrow) TestColorFilter();
  IColorFilter* filter = nullptr;
  ASSERT_EQ(object->Primary()->QueryInterface(IID_IColorFilter, reinterpret_cast<void**>(&filter)), S_OK);
  // Drops the reference from creation, so the one from QueryInterface keeps the object alive. The
  // raw object pointer used below is valid only until filter is released.
  object->Primary()->Release();
  void* other = nullptr;
  EXPECT_EQ(filter->QueryInterface(IID_IFileFilter, &other), E_NOINTERFACE);
  // Start values that are neither null nor 0 show that GetParams writes both results.
  ParamValue* values = reinterpret_cast<ParamValue*>(1);
  int32_t count = -1;
  EXPECT_EQ(filter->GetParams(&values, &count), S_OK);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(count, 0);
  // The count is told even while the values themselves are withheld.
  EXPECT_EQ(filter->GetParamCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  HostInfo info;
  info.category = kCategoryFill;
  EXPECT_EQ(filter->SetHostInfo(&info), S_OK);
  // Looks into the object directly to see that the base kept the category the host passed.
  EXPECT_EQ(object->hostInfo().category, static_cast<uint32_t>(kCategoryFill));
  ParamValue fresh[2];
  fresh[0].SetType(kParamInt);
  fresh[0].i = {7, 0, 10};
  // One value is too few for a filter with two, so the whole call is refused.
  EXPECT_EQ(filter->SetParams(fresh, 1, TRUE), E_FAIL);
  EXPECT_EQ(filter->SetParams(fresh, 2, TRUE), S_OK);
  HBITMAP bitmap{};
  EXPECT_EQ(filter->GetBitmap(kCategoryOutline | kCategoryFill, 0, &bitmap), S_OK);
  EXPECT_FALSE(bitmap);
  PluginNames names{};
  EXPECT_EQ(filter->GetNames(&names), S_OK);
  // Success with an empty first name.
  EXPECT_EQ(names.names[0][0], 0);
  filter->Release();
}

}  // namespace
