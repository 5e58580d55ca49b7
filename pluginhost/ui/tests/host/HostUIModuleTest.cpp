/*
 * Loads the module with the test pages at run time and has it call the host's slots from its own
 * side. The run export makes the page and its panes and fills a report, which the test compares
 * before it sends edits to the panes and counts the host's OnChange calls. The close export then
 * destroys the panes. The module holds the page's window procedure, so it has to stay loaded until
 * that window is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel.h"
#include "platform/listcontrols.h"
#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "pluginhost/ui/panes/DlgColorOptions.h"
#include "pluginhost/ui/panes/FillModePane.h"
#include "pluginhost/ui/tests/helpers/FakeHostUI.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"
#include "pluginhost/ui/tests/helpers/TestPages.h"

namespace {

// Without the variable the module is looked for in the current directory.
std::string ModulePath() {
  const char* bin = std::getenv("CORV_BIN_DIR");
  return std::string(bin ? bin : ".") + "/" + kTestPagesFileName;
}

class HostUIModuleTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    module = LoadLibraryA(ModulePath().c_str());
    ASSERT_TRUE(module);
    run = reinterpret_cast<TestPagesRunProc>(GetProcAddress(module, kTestPagesRun));
    close = reinterpret_cast<TestPagesCloseProc>(GetProcAddress(module, kTestPagesClose));
    ASSERT_TRUE(run && close);
  }
  void TearDown() override {
    // The host goes first and takes any panes left with it, then the dialog with the page inside
    // it, and the module last. Unloading earlier would leave the page with a window procedure that
    // is no longer in memory.
    host.reset();
    PaneFixture::TearDown();
    if (module) FreeLibrary(module);
  }
  HMODULE module{};
  TestPagesRunProc run = nullptr;
  TestPagesCloseProc close = nullptr;
  std::unique_ptr<FakeHostUI> host = std::make_unique<FakeHostUI>();
};

TEST_F(HostUIModuleTest, APageInAnotherModuleGetsEverySlotAndHearsEdits) {
  TestPageReport report;
  run(host.get(), Holder(), &report);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(report.created[i], S_OK) << i;
    // The parent has to be the page and not the holder, or the panes' notices would miss the
    // page's procedure.
    EXPECT_EQ(GetParent(report.windows[i]), report.page) << i;
  }
  const int32_t rgba[4] = {0x3000, 0x2000, 0x1000, 0x4000};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(report.colorParams[i].i.value, rgba[i]) << i;
    EXPECT_EQ(report.colorParams[i].animatable, 1);
  }
  EXPECT_EQ(report.colorParamsSet, S_OK);
  EXPECT_FALSE(IsWindowEnabled(report.windows[0]));
  EXPECT_EQ(std::vector<uint16_t>(report.colorBack, report.colorBack + 4),
            (std::vector<uint16_t>{0x1000, 0x2000, 0x3000, 0x4000}));
  EXPECT_EQ(report.fillMode, 2u);
  EXPECT_EQ(report.fillParams[0].animatable, 0);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(report.fillParams[i].animatable, 1);
  EXPECT_EQ(report.fillParams[1].i.value, 0xFFFF);
  EXPECT_EQ(report.reductionRead, S_OK);
  EXPECT_EQ(report.reductionParams[0].i.value, 2);
  EXPECT_EQ(report.reductionParams[2].i.value, 256);
  for (int i = 0; i < report.refusedCount; ++i) EXPECT_EQ(report.refused[i], E_INVALIDARG) << i;
  EXPECT_EQ(host->LivePaneCount(), 3u);

  // Edits in each pane reach the host's OnChange through the page.
  EnableWindow(report.windows[0], TRUE);
  SendMessageA(report.windows[0], MsgSliderValue, ColorOpacityPane::kSliderId, 30);
  EXPECT_EQ(host->changes, 1);
  const HWND combo = GetDlgItem(report.windows[1], FillModePane::kComboId);
  // Setting the selection by message sends no CBN_SELCHANGE, so the notice a user's choice would
  // cause is sent by hand next.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(report.windows[1], WM_COMMAND, MAKEWPARAM(FillModePane::kComboId, CBN_SELCHANGE),
               static_cast<LPARAM>(combo.value));
  EXPECT_EQ(host->changes, 2);
  // This one skips the page's procedure, which ignores the reduction pane's id: the pane calls the
  // host it was given at creation.
  SendMessageA(report.windows[2], WM_COMMAND, MAKEWPARAM(DlgColorOptions::kDitherId, BN_CLICKED), 0);
  EXPECT_EQ(host->changes, 3);

  HRESULT closed[3];
  // The returned code belongs to a repeated destroy of the colour pane, hence the refusal beside
  // three successes.
  EXPECT_EQ(close(host.get(), closed), E_INVALIDARG);
  for (HRESULT result : closed) EXPECT_EQ(result, S_OK);
  for (HWND window : report.windows) EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(host->LivePaneCount(), 0u);
  DestroyWindow(report.page);
}

}  // namespace
