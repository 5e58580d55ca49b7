// What the catalogue reads as a plug-in's current values through a host
// standing for the main frame's: an export writer shows its options page
// for it, so its colour-reduction pane's values are among them.
#include <gtest/gtest.h>

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDialogPlugins.h"
#include "pluginhost/ui/tests/helpers/FakeHostUI.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

namespace {

TEST(CurrentParamsTest, AnExportWritersDefaultsHoldItsColourReductionPanesValuesAndStoredOnesWin) {
  UiTestApp app;
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const HMODULE server = LoadLibraryA(ServerPath().c_str());
  ASSERT_NE(server, nullptr);
  SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestReductionWriter) + "\\InprocServer32", "", ServerPath());
  ListPlugin("PAVIX.TestReductionWriterCF", GuidText(CLSID_TestReductionWriter));
  {
    PluginCatalog catalog;
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    int32_t index = -1;
    ASSERT_EQ(catalog.FindByClsid(&index, CLSID_TestReductionWriter, kTestLevelWriterCategories), kStatusOk);
    FakeHostUI host;
    ParameterSet values;
    ASSERT_EQ(catalog.CurrentParams(index, &host, values), kStatusOk);
    ASSERT_EQ(values.count(), kTestReductionParamCount);
    // The mode first, the second colour's percentage a fraction.
    EXPECT_EQ(values.values()[0].type, static_cast<uint32_t>(kParamInt));
    EXPECT_EQ(values.values()[4].type, static_cast<uint32_t>(kParamDouble));
    // The pane went with the options page.
    EXPECT_EQ(host.LivePaneCount(), 0u);

    ParameterSet stored;
    ASSERT_EQ(stored.CopyFrom(values), kStatusOk);
    stored.values()[0].i.value = 5;
    ASSERT_EQ(catalog.entry(index)->StartParams.CopyFrom(stored), kStatusOk);
    ASSERT_EQ(catalog.CurrentParams(index, &host, values), kStatusOk);
    EXPECT_EQ(values.values()[0].i.value, 5);
    catalog.Shutdown();
  }
  FreeLibrary(server);
  CoUninitialize();
}

}  // namespace
