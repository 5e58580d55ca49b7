// The frame's factory for its plug-in bars, in a docking frame with the
// test server's filters: the bar docks where its description asks and
// lists the plug-ins' buttons.
#include <gtest/gtest.h>

#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDialogPlugins.h"
#include "pluginhost/ui/toolbars/PluginToolbar.h"

namespace {

class PluginToolbarFactoryTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    server_ = LoadLibraryA(ServerPath().c_str());
    ASSERT_NE(server_, nullptr);
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestLevelFilter) + "\\InprocServer32", "", ServerPath());
    ListPlugin("PAVIX.TestLevelCF", GuidText(CLSID_TestLevelFilter));
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }
  void TearDown() override {
    bar_.reset();
    catalog_.Shutdown();
    if (server_) FreeLibrary(server_);
    CoUninitialize();
    DockingFrameTest::TearDown();
  }

  HMODULE server_ = nullptr;
  PluginCatalog catalog_;
  std::unique_ptr<IDockWin> bar_;
};

TEST_F(PluginToolbarFactoryTest, TheFiltersBarDocksAtItsSiteWithTheFilterInBothGroups) {
  CommandBarDescription description;
  description.site = kSiteTop;
  description.shown = true;
  bar_ = CreatePluginToolbar(catalog_, CommandBarKind::Filters, description, String("Filters"));
  ASSERT_NE(bar_, nullptr);
  PumpMessages();
  auto* toolbar = dynamic_cast<PluginToolbar*>(bar_.get());
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(IsWindowVisible(toolbar->GetHandle()));
  // Effect and Render: two buttons and four separators.
  EXPECT_EQ(SendMessageA(toolbar->GetToolbarControl(), TB_BUTTONCOUNT, 0, 0), 6);

  // A selection bar without selection tools still holds its fixed buttons.
  CommandBarDescription selection = description;
  selection.pluginCategory = PluginToolbar::kSelectionCategory;
  selection.firstCommand = 10000;
  std::unique_ptr<IDockWin> tools = CreatePluginToolbar(catalog_, CommandBarKind::SelectionTools, selection,
                                                        String("Selection"));
  ASSERT_NE(tools, nullptr);
  auto* selectionBar = dynamic_cast<PluginToolbar*>(tools.get());
  ASSERT_NE(selectionBar, nullptr);
  EXPECT_EQ(SendMessageA(selectionBar->GetToolbarControl(), TB_BUTTONCOUNT, 0, 0), 4);
}

}  // namespace
