/*
 * Drives three frame command dialogs with scripted input and checks the records they return and
 * remember: sliding a layer, selecting frames by a pattern, and inserting frames. A script is
 * started before each dialog, whose Run then blocks while the steps type, click and press Return
 * or Escape. Run gives 1 when confirmed and 0 when cancelled. The helpers look up controls in the
 * active window, so they are meant for use inside script steps.
 */
#include "app/dialogs/commands/FrameCommandDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/common/RememberedRecord.h"
#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/listcontrols.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

NumEdit* Field(int id) { return static_cast<NumEdit*>(Window::FromHandle(Item(id))); }

void TypeInto(int id, const char* text) {
  // The number field wraps an edit window of its own, and that inner window must have the focus
  // for the typed digits to arrive.
  HWND edit = Field(id)->GetEditWindow();
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  InjectText(text);
}

class FrameCommandDialogs : public ::testing::Test {
 protected:
  void SetUp() override { SetDesktopSize(800, 600); }
  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(FrameCommandDialogs, SlideAmountsStopAtTheFrameCount) {
  // A stored amount far past the frames, as an old record may hold.
  LayerSlideRecord stored;
  stored.left = 4000000000u;
  SaveRememberedRecord(LayerSlideRecord::kKey, stored);
  std::string shownLeft;
  bool rightHidden = false;
  // After 99 is typed, the focus moves to the direction box so that the number field is left
  // before Return confirms the dialog.
  ModalScript script({
      [&] {
        char text[32] = {};
        GetWindowTextA(Field(DlgLayerSlide::kLeftAmount)->GetEditWindow(), text, sizeof text);
        shownLeft = text;
        rightHidden = IsWindowVisible(Field(DlgLayerSlide::kRightAmount)->GetHandle()) == FALSE;
        // Slide right instead, by more than there are frames.
        SendMessageA(Item(DlgLayerSlide::kDirection), CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not learn of the new direction.
        SendMessageA(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(DlgLayerSlide::kDirection, CBN_SELCHANGE), 0);
      },
      [] { TypeInto(DlgLayerSlide::kRightAmount, "99"); },
      [] { SetFocus(Item(DlgLayerSlide::kDirection)); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgLayerSlide dialog(12);
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_EQ(shownLeft, "12");
  EXPECT_TRUE(rightHidden);
  // In the record, right is the direction flag and rightAmount its distance, while left is itself
  // a distance. Both distances end at 12, the frame count: the stored 4000000000 and the typed 99
  // alike.
  EXPECT_EQ(dialog.Result().right, 1u);
  EXPECT_EQ(dialog.Result().rightAmount, 12u);
  EXPECT_EQ(dialog.Result().left, 12u);
  EXPECT_EQ(LoadRememberedRecord<LayerSlideRecord>(LayerSlideRecord::kKey), dialog.Result());
}

TEST_F(FrameCommandDialogs, AdvancedSelectionNeverOffersASingleFrame) {
  struct Case {
    uint32_t selected;
    uint32_t frames;
  };
  // Both a single selected frame and several are tried, because the dialog settles on a different
  // default for each, 2 and 1.
  for (Case c : {Case{1, 2}, Case{5, 1}}) {
    bool singleEnabled = true;
    ModalScript script({
        [&] {
          // The frames pane's first button is "Single frame".
          const HWND pane = Item(DlgAdvancedFrameSelection::kFramesPane);
          // The button is a child of the pane, and GetDlgItem searches direct children only, so it
          // has to be asked of the pane and not of the dialog.
          singleEnabled = IsWindowEnabled(GetDlgItem(pane, 1140)) != FALSE;
          TypeInto(DlgAdvancedFrameSelection::kSkip, "3");
        },
        [] { SetFocus(Item(DlgAdvancedFrameSelection::kSelect)); },
        [] { PressKey(VK_RETURN); },
    });
    script.Start();
    DlgAdvancedFrameSelection dialog(c.selected);
    ASSERT_EQ(dialog.Run(HWND{}), 1);
    EXPECT_FALSE(singleEnabled);
    EXPECT_EQ(dialog.Result().frames, c.frames) << c.selected;
    EXPECT_EQ(dialog.Result().skip, 3u);
    EXPECT_EQ(dialog.Result().select, 1u);
  }
}

TEST_F(FrameCommandDialogs, InsertFramesCountsTheLengthInFrames) {
  ModalScript script({
      [] {
        RECT rect{};
        GetWindowRect(Item(DlgInsertFrames::kDuplicates), &rect);
        // The point lies just inside the left edge at half height, in screen coordinates, so it
        // hits the button however wide its label is.
        ClickAt(rect.left + 4, (rect.top + rect.bottom) / 2);
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgInsertFrames dialog;
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_EQ(dialog.Result().duplicates, 1u);
  EXPECT_EQ(dialog.Result().after, 0u);
  EXPECT_EQ(dialog.Result().count, 1u) << "100 ms of 100 ms frames";
  // The delay is in nanoseconds: 100000000 is 100 ms, so a length of 100 ms comes to one frame.
  EXPECT_EQ(dialog.Result().delay, 100000000);

  ModalScript cancel({[] { PressKey(VK_ESCAPE); }});
  cancel.Start();
  DlgInsertFrames again;
  EXPECT_EQ(again.Run(HWND{}), 0);
  // The record of the confirmed run is still in place after the cancelled one.
  EXPECT_EQ(LoadRememberedRecord<InsertFramesRecord>(InsertFramesRecord::kKey).duplicates, 1u);
}

}  // namespace
