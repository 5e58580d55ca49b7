/*
 * Plays input into the goto dialog and checks the limit on the frame number, which of the two
 * fields is enabled, and what is remembered from one visit to the next. One test opens the dialog
 * three times: confirmed by frame, confirmed by time, and cancelled. Each script is started before
 * ChooseGotoTarget(), which returns only once the dialog is closed.
 */
#include "app/dialogs/commands/DlgGoto.h"

#include <gtest/gtest.h>

#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

// The unchecked cast relies on kFrameField being the id of a NumEdit.
NumEdit* FrameField() { return static_cast<NumEdit*>(Window::FromHandle(Item(DlgGoto::kFrameField))); }

class GotoDialog : public ::testing::Test {
 protected:
  void SetUp() override { SetDesktopSize(800, 600); }
  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(GotoDialog, FramesStopAtTheLastAndTheModeEnablesItsField) {
  // Each flag starts as the opposite of what is expected, so a step that never ran makes the test
  // fail.
  bool frameEnabled = false;
  bool timeEnabled = true;
  bool timeEnabledAfter = false;
  ModalScript script({
      [&] {
        frameEnabled = IsWindowEnabled(FrameField()->GetHandle()) != FALSE;
        timeEnabled = IsWindowEnabled(Item(DlgGoto::kTimePane)) != FALSE;
        HWND edit = FrameField()->GetEditWindow();
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        InjectText("25");
      },
      [] { SetFocus(Item(DlgGoto::kByFrame)); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  GotoRecord result;
  ASSERT_EQ(ChooseGotoTarget(HWND{}, 10, result), 0u);
  EXPECT_TRUE(frameEnabled);
  EXPECT_FALSE(timeEnabled);
  EXPECT_EQ(result.frame, 10u) << "a 10-frame animation ends at frame 10";
  EXPECT_EQ(result.byTime, 0u);
  EXPECT_EQ(result.timeUnit, 0x30008u);

  // By time: the button switches the fields, and the choice is remembered.
  ModalScript byTime({
      [] {
        RECT rect{};
        GetWindowRect(Item(DlgGoto::kByTime), &rect);
        // Clicks just inside the left edge, so the click hits the button however wide it is.
        ClickAt(rect.left + 4, (rect.top + rect.bottom) / 2);
      },
      [&] { timeEnabledAfter = IsWindowEnabled(Item(DlgGoto::kTimePane)) != FALSE; },
      [] { PressKey(VK_RETURN); },
  });
  byTime.Start();
  ASSERT_EQ(ChooseGotoTarget(HWND{}, 10, result), 0u);
  EXPECT_TRUE(timeEnabledAfter);
  EXPECT_EQ(result.byTime, 1u);
  EXPECT_EQ(result.frame, 10u);

  ModalScript cancel({[] { PressKey(VK_ESCAPE); }});
  cancel.Start();
  // Cancelling is told apart from confirming by the status alone, which is 0 after a confirmed
  // visit.
  EXPECT_EQ(ChooseGotoTarget(HWND{}, 10, result), kStatusFailed);
}

}  // namespace
