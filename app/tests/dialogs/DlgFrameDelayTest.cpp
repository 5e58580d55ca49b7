/*
 * Opens the frame delay dialog on made-up frames, plays user input into it and checks the record
 * and the new delay it ends with. Run() blocks until the dialog closes, so each script is started
 * beforehand and its steps work on whichever window is active then. Results are read from the
 * dialog object after Run() has returned 1.
 */
#include "app/dialogs/commands/DlgFrameDelay.h"

#include <gtest/gtest.h>

#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

NumEdit* PaneField(int paneId) {
  // Takes two lookups, because the number field is a child of its pane and not of the dialog. The
  // cast is unchecked and relies on kFieldId belonging to a NumEdit.
  return static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(Item(paneId), FrameDelayPane::kFieldId)));
}

std::string PaneText(int paneId) {
  char text[64] = {};
  // The text lives in the inner edit window, not in the NumEdit's own window. A missing field
  // gives an empty string.
  if (NumEdit* field = PaneField(paneId)) GetWindowTextA(field->GetEditWindow(), text, sizeof text);
  return text;
}

void ClickOk() {
  RECT ok{};
  GetWindowRect(Item(IDOK), &ok);
  // GetWindowRect gives screen coordinates, and the click goes to the middle of the button.
  ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
}

class FrameDelayDialog : public ::testing::Test {
 protected:
  void SetUp() override { SetDesktopSize(800, 600); }
  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(FrameDelayDialog, OneSelectedFrameOpensOnItsDelayAndDecreasingStopsAt1Ms) {
  FrameDelaySource source;
  source.delays = {5000000, 5000000, 100000000};
  // Frame 0 lasts 5 ms and frame 2 lasts 100 ms, so the 5 shown later can't come from the last
  // frame.
  source.selected = {0};
  source.current = 0;
  std::string shownDelay;
  uint32_t framesChoice = 9;
  ModalScript script({
      [&] { shownDelay = PaneText(DlgFrameDelay::kToDelay); },
      // "Decrease by" is the mode list's third entry.
      [] {
        const HWND list = GetDlgItem(Item(DlgFrameDelay::kModePane), ChangeModePane::kListId);
        SetFocus(list);
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
      },
      [] {
        HWND edit = PaneField(DlgFrameDelay::kDecrease)->GetEditWindow();
        SetFocus(edit);
        // With everything selected, the typed 10 replaces the old number instead of being inserted
        // into it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        InjectText("10");
      },
      [] { SetFocus(Item(IDCANCEL)); },
      [] { ClickOk(); },
  });
  script.Start();
  DlgFrameDelay dialog(source);
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  framesChoice = dialog.Result().frames;
  EXPECT_EQ(shownDelay, "5");
  EXPECT_EQ(framesChoice, 0u) << "a single frame";
  EXPECT_EQ(dialog.Result().mode, 2u);
  EXPECT_EQ(dialog.Result().decrease, 10000000);
  EXPECT_EQ(dialog.NewDelay(), 1000000) << "5 ms less 10 ms";
}

TEST_F(FrameDelayDialog, NinetyPercentOfAHundredMilliseconds) {
  FrameDelaySource source;
  source.delays = {100000000, 100000000};
  source.selected = {0, 1};
  ModalScript script({
      [] {
        const HWND list = GetDlgItem(Item(DlgFrameDelay::kModePane), ChangeModePane::kListId);
        SetFocus(list);
        // End jumps to the last mode, number 3. The factor is left at its default of 0.9, which
        // makes 90000000 ns out of 100000000.
        PressKey(VK_END);
      },
      [] { ClickOk(); },
  });
  script.Start();
  DlgFrameDelay dialog(source);
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_EQ(dialog.Result().frames, 1u) << "the selected frames";
  EXPECT_EQ(dialog.Result().mode, 3u);
  EXPECT_EQ(dialog.NewDelay(), 90000000);
}

}  // namespace
