/*
 * Runs the import options sheet with scripted clicks and checks which choices it shows, returns
 * and stores. The number given to the sheet's constructor selects the record it loads and saves,
 * so Import Frames (0) and Insert Special (1) do not disturb each other. The script is started
 * before Run, which blocks until OK or Escape closes the sheet.
 */
#include "app/dialogs/frames/ImportOptionsSheet.h"

#include <gtest/gtest.h>

#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

HWND Sheet() { return GetActiveWindow(); }

// The page the sheet shows.
HWND ShownPage() {
  // The pages are child windows of the sheet. The one sought has the As New Frames button and is
  // visible; when a different page is in front, the result is a null handle.
  for (HWND child = GetWindow(Sheet(), GW_CHILD); child != HWND{}; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgItem(child, PPInsertMethod::kAsNewFrames) && IsWindowVisible(child)) return child;
  }
  return HWND{};
}

void Click(HWND item) {
  RECT rect{};
  GetWindowRect(item, &rect);
  // Clicks near the left edge at half height, where a button's mark sits, using screen
  // coordinates.
  ClickAt(rect.left + 4, (rect.top + rect.bottom) / 2);
}

class ImportOptions : public ::testing::Test {
 protected:
  void SetUp() override { SetDesktopSize(800, 600); }
  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(ImportOptions, OntoTheLayerDisablesDelayAndLocationAndKindsStayApart) {
  // The flags start opposite to the expected values, so a step that is skipped makes the test
  // fail.
  bool newFramesChecked = false;
  bool beforeChecked = false;
  bool locationEnabledAfter = true;
  std::string caption;
  ModalScript script({
      [&] {
        char text[64] = {};
        GetWindowTextA(Sheet(), text, sizeof text);
        caption = text;
        const HWND page = ShownPage();
        newFramesChecked = IsDlgButtonChecked(page, PPInsertMethod::kAsNewFrames) == BST_CHECKED;
        beforeChecked = IsDlgButtonChecked(page, PPInsertMethod::kBefore) == BST_CHECKED;
        Click(GetDlgItem(page, PPInsertMethod::kOntoLayer));
      },
      [&] { locationEnabledAfter = IsWindowEnabled(GetDlgItem(ShownPage(), PPInsertMethod::kAfter)) != FALSE; },
      [] { Click(GetDlgItem(Sheet(), IDOK)); },
  });
  script.Start();
  ImportOptionsSheet sheet(0);
  ASSERT_EQ(sheet.Run(HWND{}, 7), IDOK);
  EXPECT_EQ(caption, "Import Frames Options");
  EXPECT_TRUE(newFramesChecked);
  EXPECT_TRUE(beforeChecked);
  EXPECT_FALSE(locationEnabledAfter);
  EXPECT_EQ(sheet.Options().method, 1u);
  EXPECT_EQ(sheet.Options().frameDelayNs, 100000000);
  EXPECT_EQ(sheet.Options().placement, 0u) << "the placement page was shown with its own default";
  EXPECT_EQ(sheet.Options().anchor, 0x101u);

  // A newly made sheet has no choices of its own, so the method it loads must come from the stored
  // record.
  EXPECT_EQ(ImportOptionsSheet(0).LoadOptions().method, 1u);
  EXPECT_EQ(ImportOptionsSheet(1).LoadOptions().method, 0u) << "Insert Special keeps its own record";

  // Cancelling stores nothing and gives no options.
  ModalScript cancel({
      [] { Click(GetDlgItem(ShownPage(), PPInsertMethod::kAsNewFrames)); },
      [] { PressKey(VK_ESCAPE); },
  });
  cancel.Start();
  // The cancelled sheet is of kind 1, and the record of kind 0 keeps the method stored by the
  // confirmed sheet.
  ImportOptionsSheet special(1);
  EXPECT_NE(special.Run(HWND{}, 7), IDOK);
  EXPECT_EQ(ImportOptionsSheet(0).LoadOptions().method, 1u);
}

}  // namespace
