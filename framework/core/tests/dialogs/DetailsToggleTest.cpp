/*
 * Checks how one button folds away the lower part of a dialog and brings it back. The fixture
 * builds a popup 300 pixels high with the button at 100 and two edits below it, registers the
 * edits and then sends WM_INITDIALOG, which must come before the rest because it gives the toggle
 * its window and full height. From then on clicks arrive as WM_COMMAND through HandleMessage,
 * while SetExpanded sets the state directly.
 */
#include "framework/core/dialogs/DetailsToggle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

constexpr uint32_t kToggleId = 50;
constexpr uint32_t kDetailId = 60;
constexpr uint32_t kOtherDetailId = 61;

class Details : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr, nullptr, nullptr,
                              nullptr);
    // For a child window the menu argument is its control id, by which the button and the edits
    // are found later.
    CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 10, 100, 80, 24, dialog_, HMENU{kToggleId}, nullptr,
                    nullptr);
    CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 150, 200, 24, dialog_, HMENU{kDetailId}, nullptr,
                    nullptr);
    CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 200, 200, 24, dialog_, HMENU{kOtherDetailId}, nullptr,
                    nullptr);
    const DetailControl details[] = {{kDetailId, SWP_SHOWWINDOW}, {kOtherDetailId, SWP_SHOWWINDOW}};
    toggle_.AddControls(details, 2);
    // A count of zero must leave the two edits registered above as they are.
    toggle_.AddControls(details, 0);
    EXPECT_EQ(toggle_.HandleMessage(dialog_, WM_INITDIALOG, 0, 0), 0);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  int Height() const {
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    EXPECT_EQ(frame.right - frame.left, 300) << "the width never changes";
    return frame.bottom - frame.top;
  }
  std::string ButtonText() const {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(dialog_, kToggleId), text, sizeof text);
    return text;
  }
  bool DetailsShown() const {
    // IsWindowVisible takes the parents into account too, so the answer is useful only because the
    // dialog itself is shown.
    bool first = IsWindowVisible(GetDlgItem(dialog_, kDetailId)) != 0;
    EXPECT_EQ(first, IsWindowVisible(GetDlgItem(dialog_, kOtherDetailId)) != 0);
    return first;
  }

  HWND dialog_{};
  DetailsToggle toggle_{kToggleId};
};

TEST_F(Details, ButtonShrinksAndGrowsTheDialog) {
  EXPECT_EQ(ButtonText(), "Hide &Info");
  EXPECT_EQ(toggle_.HandleMessage(dialog_, WM_COMMAND, MAKEWPARAM(kToggleId, BN_CLICKED), 0), 0);
  EXPECT_FALSE(toggle_.IsExpanded());
  EXPECT_EQ(Height(), 100 + 24 + DetailsToggle::kMargin) << "down to the button's bottom and the margin";
  EXPECT_FALSE(DetailsShown());
  EXPECT_EQ(ButtonText(), "More &Info");

  toggle_.HandleMessage(dialog_, WM_COMMAND, MAKEWPARAM(kDetailId, BN_CLICKED), 0);
  EXPECT_FALSE(toggle_.IsExpanded()) << "other controls do not toggle";
  toggle_.HandleMessage(dialog_, WM_COMMAND, MAKEWPARAM(kToggleId, BN_CLICKED), 0);
  EXPECT_EQ(Height(), 300);
  EXPECT_TRUE(DetailsShown());
  EXPECT_EQ(ButtonText(), "Hide &Info");
}

TEST_F(Details, ForcedStateIsAppliedAgain) {
  // The edits are hidden and the window is shortened without the toggle's knowledge, so its state
  // still says expanded while the screen differs. Only the forced call below puts that right, back
  // to the height of 300 from WM_INITDIALOG.
  ShowWindow(GetDlgItem(dialog_, kDetailId), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kOtherDetailId), SW_HIDE);
  SetWindowPos(dialog_, HWND{}, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  toggle_.SetExpanded(true, false);
  EXPECT_EQ(Height(), 200) << "already expanded: nothing happens";
  EXPECT_FALSE(DetailsShown());
  toggle_.SetExpanded(true, true);
  EXPECT_EQ(Height(), 300);
  EXPECT_TRUE(DetailsShown());
}

}  // namespace
