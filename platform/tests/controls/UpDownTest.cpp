/*
 * Checks an up-down control alone and paired with a buddy edit field: clamping, stepping,
 * repeating and letting go of the buddy. Each click first reaches the parent as UDN_DELTAPOS, and
 * the position moves only after the parent has answered. Tests read those notifications from
 * `notices` and play the parent's part through `noticeAnswers` and `onNotice`. Loops build a new
 * control for each case, so no position or buddy carries over.
 */
#include "platform/tests/helpers/NotifyTestParent.h"
#include "platform/kernel.h"

namespace {

class UpDown : public NotifyTest {
 protected:
  // A 16 x 30 control at (200, 10): the up arrow at its top half.
  HWND MakeUpDown(DWORD style = 0, int width = 16) {
    // The rectangle is left, top, right, bottom, and 9 is the control id that notices are expected
    // to carry. A width of 0 gives an empty rectangle, which the alignment test uses on purpose.
    return Make(UPDOWN_CLASSA, "", style, 9, {200, 10, 200 + width, 40});
  }
  // The control spans 10 to 40 vertically, so its halves meet at 25; 15 falls on the up arrow and
  // 35 on the down arrow.
  void ClickArrow(bool up) { ClickAt(205, up ? 15 : 35); }
  // UDM_GETPOS keeps the position in the low word as 16 bits. The cast to SHORT restores the sign,
  // so 0xFFFB reads as -5.
  int Position(HWND upDown) { return static_cast<SHORT>(LOWORD(SendMessageA(upDown, UDM_GETPOS, 0, 0))); }
};

TEST_F(UpDown, RangeAndPositionStayInside) {
  struct Case {
    int minimum;
    int maximum;
    int set;
    int got;
  };
  // A minimum above the maximum is a valid, reversed range. With 100 and 0, setting 101 is still
  // held to 100.
  const Case cases[] = {
      {0, 10, 5, 5}, {0, 10, 11, 10}, {0, 10, -3, 0}, {100, 0, 50, 50}, {100, 0, 101, 100}, {-5, 5, -9, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    HWND upDown = MakeUpDown();
    // UDM_SETRANGE wants the maximum in the low word and the minimum in the high word, the reverse
    // of TBM_SETRANGE.
    SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(c.maximum), static_cast<WORD>(c.minimum)));
    SendMessageA(upDown, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(c.set), 0));
    EXPECT_EQ(Position(upDown), c.got);
    DestroyWindow(upDown);
  }
}

TEST_F(UpDown, NarrowingTheRangeMovesThePosition) {
  HWND upDown = MakeUpDown();
  SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
  // The return value is the previous position, 0 on a new control.
  EXPECT_EQ(SendMessageA(upDown, UDM_SETPOS, 0, 8), 0);
  // The new range is 2 to 4, so 8 is pulled down to 4 without telling the parent.
  SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(4, 2));
  EXPECT_EQ(Position(upDown), 4);
  EXPECT_TRUE(notices.empty());
}

TEST_F(UpDown, ArrowClicksAskTheParentFirst) {
  struct Case {
    const char* name;
    int minimum;
    int maximum;
    int start;
    bool up;
    LRESULT answer;
    int delta;
    int after;
  };
  // The delta is the step asked for, before clamping: at 2 of 0 to 2 the parent still hears +1 and
  // the position stays 2. Up means towards the maximum, so with 10 to 0 it is -1, from 5 to 4. A
  // non-zero answer blocks the step.
  const Case cases[] = {
      {"up", 0, 2, 1, true, 0, 1, 2},
      {"down", 0, 2, 1, false, 0, -1, 0},
      {"up at the top is still told", 0, 2, 2, true, 0, 1, 2},
      {"down at the bottom is still told", 0, 2, 0, false, 0, -1, 0},
      {"a backwards range steps down for up", 10, 0, 5, true, 0, -1, 4},
      {"the parent refuses", 0, 2, 1, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND upDown = MakeUpDown();
    SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(c.maximum), static_cast<WORD>(c.minimum)));
    SendMessageA(upDown, UDM_SETPOS, 0, c.start);
    notices.clear();
    noticeAnswers[UDN_DELTAPOS] = c.answer;
    ClickArrow(c.up);
    Notice expected{UDN_DELTAPOS, 9};
    // The notice carries the position before the step.
    expected.pos = c.start;
    expected.delta = c.delta;
    EXPECT_EQ(notices, std::vector<Notice>{expected});
    EXPECT_EQ(Position(upDown), c.after);
    DestroyWindow(upDown);
  }
}

TEST_F(UpDown, ParentMayDestroyItWhileTold) {
  HWND upDown = MakeUpDown();
  // The window is gone when the notification returns, so the control must not use its own state
  // after sending it.
  onNotice = [](const NMHDR& header) { DestroyWindow(header.hwndFrom); };
  ClickArrow(true);
  EXPECT_FALSE(IsWindow(upDown));
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(UpDown, HeldArrowRepeatsUntilReleased) {
  HWND upDown = MakeUpDown();
  // The position starts at the minimum, so each repeat of the down arrow is reported but changes
  // nothing; the notices count the steps.
  SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(50, 0));
  InjectMouseMove(kOrigin + 205, kOrigin + 35);
  InjectMouseButton(MouseButton::Left, true);
  DWORD start = GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps, and the limit ends the loop if
  // the repeat never comes.
  while (notices.size() < 3 && GetTickCount() - start < 3000) {
    Pump();
    Sleep(5);
  }
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  size_t steps = notices.size();
  ASSERT_GE(steps, 3u);
  for (const Notice& notice : notices) EXPECT_EQ(notice.delta, -1);
  EXPECT_EQ(Position(upDown), 0) << "the down arrow held at the bottom";
  // Waits so that a repeat timer left running would have time to fire and be counted.
  Sleep(150);
  Pump();
  EXPECT_EQ(notices.size(), steps) << "no step after the release";
}

TEST_F(UpDown, AlignsInsideTheBuddysRightEdge) {
  struct Case {
    int width;
    int expectedWidth;
  };
  const Case cases[] = {{16, 16}, {0, GetSystemMetrics(SM_CXVSCROLL)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HWND edit = Make("Edit", "1", 0, 3, {10, 10, 110, 34});
    HWND upDown = MakeUpDown(UDS_ALIGNRIGHT, c.width);
    EXPECT_EQ(SendMessageA(upDown, UDM_SETBUDDY, edit.value, 0), 0);
    // The control takes its room out of the buddy: with width 16 the edit shrinks to 10..94 and
    // the control covers 94..110 at the edit's height. A control made with no width uses the
    // system's scroll bar width.
    EXPECT_EQ(WindowRectInParent(edit), (RECT{10, 10, 110 - c.expectedWidth, 34}));
    EXPECT_EQ(WindowRectInParent(upDown), (RECT{110 - c.expectedWidth, 10, 110, 34}));
    // UDM_SETBUDDY returns the buddy it replaces, so clearing it hands back the edit.
    EXPECT_EQ(SendMessageA(upDown, UDM_SETBUDDY, 0, 0), static_cast<LRESULT>(edit.value));
    DestroyWindow(upDown);
    DestroyWindow(edit);
  }
}

TEST_F(UpDown, BuddyArrowKeysStepOnlyWithTheStyle) {
  struct Case {
    DWORD style;
    size_t notices;
  };
  // With UDS_ARROWKEYS, Up and Down typed in the edit give one notice each; without it they stay
  // with the edit.
  for (const Case& c : {Case{UDS_ARROWKEYS, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.style);
    HWND edit = Make("Edit", "", 0, 3, {10, 10, 110, 34});
    HWND upDown = MakeUpDown(c.style);
    SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(5, 0));
    SendMessageA(upDown, UDM_SETBUDDY, edit.value, 0);
    SetFocus(edit);
    notices.clear();
    for (UINT key : {VK_UP, VK_DOWN}) {
      InjectKey(key, true);
      InjectKey(key, false);
    }
    Pump();
    EXPECT_EQ(notices.size(), c.notices);
    DestroyWindow(upDown);
    DestroyWindow(edit);
  }
}

TEST_F(UpDown, BuddyTypesAsBeforeOnceLetGo) {
  HWND edit = Make("Edit", "", 0, 3, {10, 10, 110, 34});
  HWND upDown = MakeUpDown(UDS_ARROWKEYS);
  SendMessageA(upDown, UDM_SETBUDDY, edit.value, 0);
  // Destroying the control first must undo its hold on the edit's keys, or the typing below would
  // go through a window that no longer exists.
  DestroyWindow(upDown);
  SetFocus(edit);
  InjectText("ab");
  InjectKey(VK_UP, true);
  Pump();
  char text[8] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "ab");
  EXPECT_TRUE(notices.empty());
}

TEST_F(UpDown, BuddyGoingFirstLeavesNothingBehind) {
  HWND edit = Make("Edit", "", 0, 3, {10, 10, 110, 34});
  HWND upDown = MakeUpDown(UDS_ARROWKEYS);
  SendMessageA(upDown, UDM_SETBUDDY, edit.value, 0);
  DestroyWindow(edit);
  // A previous buddy of 0 shows that the control dropped the handle when the edit was destroyed.
  EXPECT_EQ(SendMessageA(upDown, UDM_SETBUDDY, 0, 0), 0);
  ClickArrow(true);
  EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
