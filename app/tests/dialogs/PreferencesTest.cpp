// The Preferences sheet driven by keys and clicks: which page it opens on,
// the page it remembers, and what its pages write back on OK.
#include "app/dialogs/preferences/PreferencesSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/preferences/GeneralPages.h"
#include "app/dialogs/preferences/MouseActionPages.h"
#include "app/dialogs/preferences/PreferencesCommand.h"
#include "app/dialogs/preferences/ViewPages.h"
#include "app/preferences/MouseActionPresets.h"
#include "app/workspace/WorkspaceWindow.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "app/tests/helpers/SheetInput.h"
#include "platform/commctrl_views.h"
#include "platform/registry.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

namespace {

using namespace sheet_input;

// The CorvTest part is the name SetUp hands to frame_.Load. The sheet keeps its LastPage value
// under this key, and the tests both plant and read it here.
constexpr char kPreferencesKey[] = "Software\\Harrowmere\\CorvTest\\Dialogs\\Preferences";

// Gives nullopt for a missing key, a missing value or one that is not a REG_DWORD, so none of
// these can be mistaken for page 0.
std::optional<DWORD> StoredLastPage() {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0;
  DWORD type = 0;
  // In and out: the query reads it as the buffer's size. A value longer than four bytes fails with
  // ERROR_MORE_DATA and so counts as not found.
  DWORD size = sizeof value;
  const bool found =
      RegQueryValueExA(key, "LastPage", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!found || type != REG_DWORD) return std::nullopt;
  return value;
}

// Creates the key when it is absent, which the page test relies on because it deletes the key
// first. A failed ASSERT leaves only this helper, not the test that called it.
void StoreLastPage(DWORD position) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "LastPage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&position), sizeof position);
  RegCloseKey(key);
}

// The settings objects live in the fixture and the sheet reaches them through the pointers in
// targets_. A test therefore sets fields before Run and reads them afterwards to see what OK
// stored. Members are destroyed in reverse order, so app_ outlives the settings and the targets.
class PreferencesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1024, 768);
    // Zero means success here. The class is registered before a sheet is built and given back in
    // TearDown.
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    frame_.Load("CorvTest");
    // The last entry is null; the workspace links test sets its own workspace before it runs the
    // sheet.
    targets_ = PreferenceTargets{&frame_, &kernel_, &display_, &docking_, nullptr};
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    CtlSwatch::UnregisterClass();
  }

  // Runs the sheet with all pages while a script plays the user. The script has to start first,
  // since the sheet's Run is modal and returns only once a step has led to its closing; a script
  // without such an Enter or Escape would leave the test hanging. The returned value is the
  // sheet's result, IDOK or IDCANCEL.
  INT_PTR Run(uint32_t startBits, std::deque<ModalScript::Step> steps) {
    ModalScript script(std::move(steps));
    script.Start();
    PreferencesSheet sheet(targets_);
    const INT_PTR result = sheet.Run(HWND{}, PreferencesSheet::kAllPages, startBits);
    // A step left over means that the sheet closed earlier than the script expected, so later
    // input never reached it.
    EXPECT_EQ(script.Remaining(), 0u);
    return result;
  }

  TestApplication app_;
  FrameSettings frame_;
  KernelSettings kernel_;
  DisplaySettings display_;
  DockingSettings docking_;
  PreferenceTargets targets_;
};

TEST_F(PreferencesDialog, StartBitsChooseThePageAndTheShownPageIsRememberedAfterCancel) {
  struct Case {
    uint32_t startBits;
    // Start bits win over the stored page: 0x80 opens Swatches at position 8 although 2 was
    // stored. With bits 0 the stored position decides, 3 giving Edit, and with nothing stored the
    // sheet opens General at 0.
    std::optional<DWORD> stored;
    const char* tab;
    DWORD position;
  };
  // Without an import filter the File Associations page is left out.
  for (const Case& c : {Case{0x80, 2, "Swatches", 8}, Case{0x200, 2, "Zoom", 5}, Case{0x400, 0, "Tools", 9},
                        Case{0, 3, "Edit", 3}, Case{0, std::nullopt, "General", 0}}) {
    // Cancel stores a page too, so without this the round that expects no stored value would find
    // the one left by the round before.
    RegDeleteTreeA(HKEY_CURRENT_USER, kPreferencesKey);
    if (c.stored) StoreLastPage(*c.stored);
    std::string tab;
    // The tab is read in a step because the sheet no longer exists once Run has returned.
    EXPECT_EQ(Run(c.startBits, {[&] { tab = CurrentTab(); }, [] { PressKey(VK_ESCAPE); }}), IDCANCEL);
    EXPECT_EQ(tab, c.tab) << c.startBits;
    EXPECT_EQ(StoredLastPage(), std::optional<DWORD>(c.position)) << c.tab;
  }
}

TEST_F(PreferencesDialog, ClickedChoicesAreStoredOnOk) {
  using Q = FrameSettings;
  struct Case {
    const char* name;
    uint32_t startBits;
    // Control ids clicked in this order before Enter. Two ids in one case set two separate choices
    // on the same page.
    std::vector<int> clicks;
    std::function<void(const Q&)> check;
  };
  const Case cases[] = {
      {"right button zooms, middle picks", 0x020, {1373, 1382},
       [](const Q& q) {
         EXPECT_EQ(q.DrBmpWin_MouseAction_RButton, 4u);
         EXPECT_EQ(q.DrBmpWin_MouseAction_MButton, 3u);
       }},
      {"quick eyedropper", 0x400, {PPTools::kEyedropperQuick},
       [](const Q& q) {
         EXPECT_EQ(q.Eyedropper_ContextOnRightClick, 0u);
         EXPECT_EQ(q.Eyedropper_PickColorTable, mouse_presets::kQuickPick);
         // The zoom tool shares the page with the eyedropper and must keep its standard table and
         // right-click menu, which shows that one group's choice does not spill into the other.
         EXPECT_EQ(q.ZoomTool_ContextOnRightClick, 1u);
         EXPECT_EQ(q.ZoomTool_ZoomActionTable, mouse_presets::kZoomStandard);
       }},
      {"quick zoom tool", 0x400, {PPTools::kZoomQuick},
       [](const Q& q) {
         EXPECT_EQ(q.ZoomTool_ContextOnRightClick, 0u);
         EXPECT_EQ(q.ZoomTool_ZoomActionTable, mouse_presets::kZoomQuick);
       }},
      {"quick colour chooser", 0x040, {PPColorChooser::kQuick},
       [](const Q& q) {
         EXPECT_EQ(q.CtlColCl_ContextMenu, 0u);
         EXPECT_EQ(q.CtlColCl_MouseAction, mouse_presets::kQuickPick);
         // The palette's own menu setting stays on; the chooser's quick choice changes only the
         // CtlColCl values.
         EXPECT_EQ(q.CtlPal_ContextMenu, 1u);
       }},
      {"undo switched off", 0x100, {PPUndo::kEnable}, [](const Q& q) { EXPECT_EQ(q.Undo_Enable, 0u); }},
  };
  for (const Case& c : cases) {
    // Loaded anew for each case, so that the choices stored by the previous OK are not the
    // starting point of the next.
    frame_.Load("CorvTest");
    std::deque<ModalScript::Step> steps;
    // The id is captured by value because the step runs later, inside the sheet's modal loop, when
    // this loop variable is gone.
    for (int id : c.clicks) steps.push_back([id] { Click(id); });
    steps.push_back([] { PressKey(VK_RETURN); });
    EXPECT_EQ(Run(c.startBits, std::move(steps)), IDOK) << c.name;
    c.check(frame_);
  }
}

// Items 5, 6 and 7 switch off the three channels. The first Enter brings up the notice instead of
// closing the sheet quietly, and the second Enter dismisses it. The sheet then still ends with
// IDOK, with red put back to 1 while green and blue stay 0.
TEST_F(PreferencesDialog, ClearingEveryChannelShowsTheRuleAndKeepsRed) {
  std::string told;
  EXPECT_EQ(Run(PreferencesSheet::kViewPage, {[] { ToggleItem(PPView::kOptions, 5); },
                                         [] { ToggleItem(PPView::kOptions, 6); },
                                         [] { ToggleItem(PPView::kOptions, 7); },
                                         [] { PressKey(VK_RETURN); },
                                         [&] {
                                           // The notice raised by the Enter before is the active
                                           // window now. Its text has to be taken before the next
                                           // Enter closes it.
                                           told = AllText(GetActiveWindow());
                                           PressKey(VK_RETURN);
                                         }}),
            IDOK);
  EXPECT_NE(told.find("You must show at least one channel"), std::string::npos) << told;
  EXPECT_EQ(frame_.View_ViewChannelRed, 1u);
  EXPECT_EQ(frame_.View_ViewChannelGreen, 0u);
  EXPECT_EQ(frame_.View_ViewChannelBlue, 0u);
}

// The same-size box is clicked twice: once so that a width and height can be typed, and once more
// to leave it off. The percentage is typed last. This order gives a fixed zoom without a fixed
// size, while the typed size is still written back.
TEST_F(PreferencesDialog, AFixedZoomWithoutFixedSizeIsTypeThree) {
  EXPECT_EQ(Run(PreferencesSheet::kZoomPage, {[] { Click(PPZoom::kFixed); },
                                              [] { Click(PPZoom::kSameSize); },
                                              [] { ClickField(PPZoom::kWidth); },
                                              [] { TypeOver(PPZoom::kWidth, "640"); },
                                              [] { ClickField(PPZoom::kHeight); },
                                              [] { TypeOver(PPZoom::kHeight, "480"); },
                                              [] { Click(PPZoom::kSameSize); },
                                              [] { ClickField(PPZoom::kPercent); },
                                              [] { TypeOver(PPZoom::kPercent, "250"); },
                                              [] { SaveSheet("corv-preferences-zoom.png"); },
                                              [] { PressKey(VK_RETURN); }}),
            IDOK);
  // 250 percent is stored as the factor 2.5. The size is kept as a rectangle from the origin, so
  // right and bottom are the typed width and height, 640 and 480.
  EXPECT_EQ(frame_.ImageWin_ZoomType, 3u);
  EXPECT_FLOAT_EQ(frame_.ImageWin_Zoom, 2.5f);
  EXPECT_EQ(frame_.ImageWin_WinSize.left, 0);
  EXPECT_EQ(frame_.ImageWin_WinSize.top, 0);
  EXPECT_EQ(frame_.ImageWin_WinSize.right, 640);
  EXPECT_EQ(frame_.ImageWin_WinSize.bottom, 480);
}

TEST_F(PreferencesDialog, ThumbnailSliderAtZeroAndSevenSeconds) {
  frame_.CtlReel_GenImagesAll = 0;
  frame_.Delay_FreeOldMemory = 1;
  // Keys follow one another, so Home is taken before Enter.
  EXPECT_EQ(Run(PreferencesSheet::kPerformancePage,
                {[] { ClickField(PPPerformance::kFreeSeconds); },
                 [] { TypeOver(PPPerformance::kFreeSeconds, "7"); },
                 [] {
                   // The slider field wraps a trackbar, and it is the trackbar that takes the
                   // keys. Clicking it moves the focus there, and the Home that follows goes to
                   // the lowest position wherever the click landed. The cast is unchecked, so
                   // kOutside must stay a SliderField.
                   auto* slider = static_cast<SliderField*>(Window::FromHandle(Control(PPPerformance::kOutside)));
                   ClickWindow(slider->GetTrackbar());
                 },
                 [] { PressKey(VK_HOME); },
                 [] { SaveSheet("corv-preferences-performance.png"); },
                 [] { PressKey(VK_RETURN); }}),
            IDOK);
  // The one slider feeds both values, so its lowest position has to set the images before and
  // after to 0 alike.
  EXPECT_EQ(frame_.CtlReel_GenImagesBefore, 0.0f);
  EXPECT_EQ(frame_.CtlReel_GenImagesAfter, 0.0f);
  // The field takes seconds and the setting holds milliseconds: 7 becomes 7000.
  EXPECT_EQ(frame_.Delay_FreeOldMemoryDelay, 7000u);
  EXPECT_EQ(frame_.Delay_FreeOldMemory, 1u);
}

// What the sheet's OK leads to: the notice for what waits for the next
// start, the redraw for what the pictures are drawn with.
TEST_F(PreferencesDialog, ChangedValuesAskForARestartOrARedraw) {
  struct Case {
    const char* name;
    // Alters one field of a snapshot copy. Adding 1 or flipping the lowest bit gives a different
    // value whatever the loaded one was, so the cases do not depend on defaults.
    std::function<void(PreferenceSnapshot&)> change;
    bool restart;
    bool redraw;
  };
  const Case cases[] = {
      {"nothing", [](PreferenceSnapshot&) {}, false, false},
      {"block height", [](PreferenceSnapshot& s) { s.blockHeight += 1; }, false, true},
      {"block width", [](PreferenceSnapshot& s) { s.blockWidth += 1; }, false, true},
      {"light colour", [](PreferenceSnapshot& s) { s.checkerLight ^= 1; }, false, true},
      {"dark colour", [](PreferenceSnapshot& s) { s.checkerDark ^= 1; }, false, true},
      {"temporary folder text", [](PreferenceSnapshot& s) { s.temporaryFolder = "/tmp/other/"; }, true, false},
      {"own temporary folder", [](PreferenceSnapshot& s) { s.overrideTemporaryFolder ^= 1; }, true, false},
      {"status bar style", [](PreferenceSnapshot& s) { s.statBarOldStyle ^= 1; }, true, false},
      {"own key file", [](PreferenceSnapshot& s) { s.userKeyFile ^= 1; }, true, false},
      {"own preset file", [](PreferenceSnapshot& s) { s.userPresetFile ^= 1; }, true, false},
  };
  // Set before the snapshot is taken, so that the folder case's "/tmp/other/" is certain to differ
  // from it.
  frame_.TemporaryFolder = "/tmp/own/";
  const PreferenceSnapshot before = TakePreferenceSnapshot(targets_);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes apart; otherwise a restart caused by one case
    // would show up in those after it.
    PreferenceSnapshot after = before;
    c.change(after);
    EXPECT_EQ(NeedsRestart(before, after), c.restart) << c.name;
    EXPECT_EQ(ChangesDisplay(before, after), c.redraw) << c.name;
  }
}

TEST_F(PreferencesDialog, TheGeneralPagesOkBuildsTheWorkspaceLinksAgain) {
  // The targets get only the raw pointer, so this reference has to keep the workspace alive
  // through both runs of the sheet.
  RefPtr<WorkspaceWindow> workspace(new WorkspaceWindow);
  targets_.workspace = workspace.Get();
  workspace->BuildLinks();
  const size_t links = workspace->Links().size();
  ASSERT_EQ(links, 2u);
  for (bool confirm : {false, true}) {
    // Links are dropped before each run, so any found afterwards were built by the sheet. Escape
    // must leave 0, and Enter must bring back the 2 counted at the start.
    workspace->DropLinks();
    Run(PreferencesSheet::kGeneralPage, {[confirm] { PressKey(confirm ? VK_RETURN : VK_ESCAPE); }});
    EXPECT_EQ(workspace->Links().size(), confirm ? links : 0u) << (confirm ? "OK" : "Cancel");
  }
}

// OK writes back more than the page on show. Only General is opened here, so the values of the
// other pages have to survive although nobody looked at those pages; a page that wrote empty or
// default controls would fail one of the checks below.
TEST_F(PreferencesDialog, PagesNeverOpenedWriteBackWhatTheyWereGiven) {
  frame_.ImageWin_ZoomType = 1;
  frame_.ImageWin_Zoom = 1.5f;
  frame_.ImageWin_WinSize = RECT{0, 0, 333, 222};
  // The top byte is part of the test: 0x80 here and 0xFF in the next colour must come back along
  // with the other three bytes.
  frame_.Selection_Color1 = 0x80123456;
  frame_.FloatingSelection_Color2 = 0xFF00FF7F;
  display_.checkerLightBlock = 0x00102030;
  frame_.Transparency_BlockWidth = 7;
  frame_.Transparency_BlockHeight = 9;
  // Both get the same number because a single slider stands for the pair, so two different values
  // could not both come back from it.
  frame_.CtlReel_GenImagesBefore = frame_.CtlReel_GenImagesAfter = 0.5f;
  // A whole number of seconds, 12, since the page's field works in seconds.
  frame_.Delay_FreeOldMemoryDelay = 12000;
  frame_.LayerMan_CachingPercentage = 35;
  frame_.TemporaryFolder = "/tmp/own/";
  frame_.OverrideDefaultTempFolder = 1;
  frame_.Undo_Levels = 77;
  frame_.DrBmpWin_MouseAction_RButton = 5;
  frame_.CtlPal_ContextMenu = 0;
  frame_.CtlPal_MouseAction = mouse_presets::kQuickPick;
  frame_.View_ViewChannelGreen = 0;
  kernel_.maxRecentFiles = 6;
  kernel_.keyFileFolder = "/home/keys";
  frame_.MaxNumLastFilters = 11;
  docking_.statBarOldStyle = 0;
  // Taken after all the assignments above, so the comparison shows only what the sheet itself
  // changed.
  const PreferenceSnapshot before = TakePreferenceSnapshot(targets_);
  EXPECT_EQ(Run(PreferencesSheet::kGeneralPage, {[] { SaveSheet("corv-preferences-general.png"); },
                                            [] { PressKey(VK_RETURN); }}),
            IDOK);
  // Together with the snapshot this covers the values that decide on the notice and the redraw.
  // The checks below go through the settings one by one, since a changed undo depth, for example,
  // might trigger neither.
  EXPECT_FALSE(NeedsRestart(before, TakePreferenceSnapshot(targets_))) << "nothing changed, no notice";
  EXPECT_FALSE(ChangesDisplay(before, TakePreferenceSnapshot(targets_))) << "nothing changed, no redraw";
  EXPECT_EQ(frame_.ImageWin_ZoomType, 1u);
  EXPECT_FLOAT_EQ(frame_.ImageWin_Zoom, 1.5f);
  EXPECT_EQ(frame_.ImageWin_WinSize.right, 333);
  EXPECT_EQ(frame_.ImageWin_WinSize.bottom, 222);
  EXPECT_EQ(frame_.Selection_Color1, 0x80123456u);
  EXPECT_EQ(frame_.FloatingSelection_Color2, 0xFF00FF7Fu);
  EXPECT_EQ(display_.checkerLightBlock, 0x00102030u);
  EXPECT_EQ(frame_.Transparency_BlockWidth, 7u);
  EXPECT_EQ(frame_.Transparency_BlockHeight, 9u);
  EXPECT_FLOAT_EQ(frame_.CtlReel_GenImagesBefore, 0.5f);
  EXPECT_FLOAT_EQ(frame_.CtlReel_GenImagesAfter, 0.5f);
  EXPECT_EQ(frame_.Delay_FreeOldMemoryDelay, 12000u);
  EXPECT_EQ(frame_.LayerMan_CachingPercentage, 35u);
  EXPECT_EQ(std::string(frame_.TemporaryFolder), "/tmp/own/");
  EXPECT_EQ(frame_.Undo_Levels, 77u);
  EXPECT_EQ(frame_.DrBmpWin_MouseAction_RButton, 5u);
  EXPECT_EQ(frame_.CtlPal_ContextMenu, 0u);
  EXPECT_EQ(frame_.CtlPal_MouseAction, mouse_presets::kQuickPick);
  EXPECT_EQ(frame_.View_ViewChannelGreen, 0u);
  EXPECT_EQ(kernel_.maxRecentFiles, 6u);
  EXPECT_EQ(std::string(kernel_.keyFileFolder), "/home/keys");
  EXPECT_EQ(frame_.MaxNumLastFilters, 11u);
  EXPECT_EQ(docking_.statBarOldStyle, 0u);
}

}  // namespace
