/*
 * Checks the push button, check box, radio, group box and owner-drawn kinds of the button class
 * through real input, button messages and screen pixels. The fixture's parent window collects the
 * notifications in commands and the owner-draw requests in drawn, and tests compare those lists
 * with what they did to the button. ClickAt takes parent coordinates here, while injected input
 * and pixel reads are in screen coordinates and add kOrigin. Injected input takes effect only when
 * Pump serves the queue, so state is read after it.
 */
#include <atomic>
#include <thread>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/resources.h"

namespace {

class Button : public ControlTest {
 protected:
  // Hides the fixture's general Make and turns a place and size into edges: the defaults give a
  // button from (10, 10) to (110, 34), which the fixed click and pixel positions below rely on.
  HWND Make(DWORD style, int id, int x = 10, int y = 10, int width = 100, int height = 24) {
    return ControlTest::Make("Button", "Go", style, id, {x, y, x + width, y + height});
  }
};

TEST_F(Button, ClassIsThereForEveryModule) {
  WNDCLASSA info{};
  EXPECT_TRUE(GetClassInfoA(nullptr, "button", &info));
  // A made-up module handle finds the class too, and the case of the name does not matter.
  EXPECT_TRUE(GetClassInfoA(HINSTANCE{0x1234u}, "BUTTON", &info));
}

TEST_F(Button, ClickChangesCheckByKind) {
  struct Case {
    DWORD style;
    std::vector<WPARAM> checksAfterClicks;
  };
  // The automatic kinds step their own check: a check box goes 1, 0, 1, the three-state one goes
  // 1, 2, 0, and a radio button stays at 1. The others only report the click and leave any change
  // to the parent.
  const Case cases[] = {
      {BS_PUSHBUTTON, {0, 0}},         {BS_DEFPUSHBUTTON, {0, 0}},     {BS_CHECKBOX, {0, 0}},
      {BS_AUTOCHECKBOX, {1, 0, 1}},    {BS_3STATE, {0, 0}},            {BS_AUTO3STATE, {1, 2, 0, 1}},
      {BS_RADIOBUTTON, {0, 0}},        {BS_AUTORADIOBUTTON, {1, 1}},   {BS_OWNERDRAW, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND button = Make(c.style, 7);
    commands.clear();
    for (WPARAM expected : c.checksAfterClicks) {
      ClickAt(20, 20);
      EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected));
    }
    // One BN_CLICKED is due per click, even where the check did not change.
    std::vector<Command> expected(c.checksAfterClicks.size(), Command{7, BN_CLICKED, button});
    EXPECT_EQ(commands, expected);
    // The next button takes the same place, so this one must not stay there to catch its clicks.
    DestroyWindow(button);
  }
}

TEST_F(Button, GroupBoxTakesNoClicksAndLetsThemThroughToTheControlsInside) {
  // The group box lies above the radio button, as a dialog template's order puts it.
  HWND group = Make(BS_GROUPBOX, 3, 10, 10, 200, 100);
  HWND radio = Make(BS_AUTORADIOBUTTON, 4, 30, 40, 100, 20);
  // Raised to the top so that it really covers the radio button; otherwise the hits below would
  // prove nothing.
  SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{kOrigin + 50, kOrigin + 50}), radio);
  // The point lies in the group box but outside the radio button, and the box lets it fall through
  // to the parent.
  EXPECT_EQ(WindowFromPoint(POINT{kOrigin + 150, kOrigin + 90}), parent);
  ClickAt(150, 90);
  EXPECT_TRUE(commands.empty());
  ClickAt(50, 50);
  EXPECT_EQ(commands, (std::vector<Command>{{4, BN_CLICKED, radio}}));
  EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Input from another thread (a test driver) is hit-tested as the windows' own thread would.
  SendMessageA(radio, BM_SETCHECK, BST_UNCHECKED, 0);
  commands.clear();
  // Atomic because the driver thread sets it while this thread reads it in the pumping loop.
  std::atomic<bool> injected = false;
  std::thread driver([&] {
    InjectMouseMove(kOrigin + 50, kOrigin + 50);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    injected = true;
  });
  while (!injected) Pump();
  // The flag is set after the last injection, so the join has next to nothing to wait for. The
  // Pump after it handles input that arrived after the loop's last round.
  driver.join();
  Pump();
  EXPECT_EQ(commands, (std::vector<Command>{{4, BN_CLICKED, radio}}));
}

// Leaving the button with the mouse held takes away the pushed look but not the focus. The release
// then counts for nothing: no notification is sent and the check stays clear.
TEST_F(Button, ReleaseOutsideIsNoClick) {
  HWND button = Make(BS_AUTOCHECKBOX, 4);
  InjectMouseMove(kOrigin + 20, kOrigin + 20);
  InjectMouseButton(MouseButton::Left, true);
  Pump();
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  InjectMouseMove(kOrigin + 300, kOrigin + 200);
  Pump();
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_FOCUS);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The key going down only pushes the button in; the click and the change of check come when it is
// let go.
TEST_F(Button, SpaceClicksTheFocusedButton) {
  HWND button = Make(BS_AUTOCHECKBOX, 5);
  SetFocus(button);
  InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
  EXPECT_EQ(commands, (std::vector<Command>{{5, BN_CLICKED, button}}));
}

TEST_F(Button, SetCheckByKind) {
  struct Case {
    DWORD style;
    WPARAM set;
    LRESULT got;
  };
  // A two-state box takes the indeterminate value as checked, and kinds without a check ignore the
  // message and stay at 0.
  const Case cases[] = {
      {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},          {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
      {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE}, {BS_AUTO3STATE, BST_UNCHECKED, BST_UNCHECKED},
      {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},       {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
      {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND button = Make(c.style, 1);
    SendMessageA(button, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.got);
    // Setting the check from code sends no notification; only clicks do.
    EXPECT_TRUE(commands.empty());
    DestroyWindow(button);
  }
}

// A group runs from one WS_GROUP control up to the next, so the first three buttons belong
// together and the fourth starts its own.
TEST_F(Button, AutoRadioClearsOnlyItsGroup) {
  HWND a = Make(BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
  HWND b = Make(BS_AUTORADIOBUTTON, 2, 10, 40);
  HWND plain = Make(BS_RADIOBUTTON, 3, 10, 70);
  HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
  // All three can be checked at once because BM_SETCHECK does not clear the neighbours; only a
  // click on an automatic radio button does.
  for (HWND radio : {a, plain, other}) SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  ClickAt(20, 50);
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  // It is in the same group but not automatic, so it keeps its check.
  EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Button, ClickMessageAndStates) {
  HWND button = Make(BS_AUTOCHECKBOX, 9);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(commands, (std::vector<Command>{{9, BN_CLICKED, button}}));
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  // There is no BST_FOCUS here: BM_CLICK clicked the button without giving it the focus.
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED);
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_CHECKED);
  EnableWindow(button, FALSE);
  SendMessageA(button, BM_CLICK, 0, 0);
  // The count is still the one from the first click, so a disabled button ignores BM_CLICK.
  EXPECT_EQ(commands.size(), 1u);
}

TEST_F(Button, SetStyleSwapsTheDefault) {
  HWND button = Make(BS_PUSHBUTTON | WS_TABSTOP, 1);
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // The mask leaves the kind and the tab stop, so this shows that the kind was swapped and the tab
  // stop survived.
  EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP), BS_DEFPUSHBUTTON | WS_TABSTOP);
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  Pump();
  // The default button wears a black frame round its raised edge.
  EXPECT_EQ(ScreenPixel(kOrigin + 10, kOrigin + 10), RGB(0, 0, 0));
  // The frame is one pixel wide, and the raised edge starts right inside it.
  EXPECT_EQ(ScreenPixel(kOrigin + 11, kOrigin + 11), GetSysColor(COLOR_3DLIGHT));
}

TEST_F(Button, SetStyleChangesOnlyTheKind) {
  struct Case {
    DWORD style;
    WPARAM newStyle;
    DWORD expected;
  };
  // Only the kind is taken from the new style. In the last row the icon bit sent along is dropped,
  // and the left-text bit already there is kept.
  const Case cases[] = {
      {BS_PUSHBUTTON | BS_ICON, BS_DEFPUSHBUTTON, BS_DEFPUSHBUTTON | BS_ICON},
      {BS_DEFPUSHBUTTON | BS_BITMAP, BS_PUSHBUTTON, BS_PUSHBUTTON | BS_BITMAP},
      {BS_PUSHBUTTON | BS_LEFTTEXT, BS_DEFPUSHBUTTON | BS_ICON, BS_DEFPUSHBUTTON | BS_LEFTTEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND button = Make(c.style | WS_TABSTOP, 1);
    SendMessageA(button, BM_SETSTYLE, c.newStyle, TRUE);
    // The low 16 bits hold the button's own styles; the general window styles lie above them.
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & 0xFFFF, static_cast<LONG_PTR>(c.expected));
    EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP);
    DestroyWindow(button);
  }
}

TEST_F(Button, PushedLookIsSunken) {
  HWND button = Make(BS_PUSHBUTTON, 1);
  EXPECT_EQ(ScreenPixel(kOrigin + 10, kOrigin + 10), GetSysColor(COLOR_3DLIGHT));
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  Pump();
  // The same corner pixel goes from light to shadow, which turns the raised edge into a sunken
  // one.
  EXPECT_EQ(ScreenPixel(kOrigin + 10, kOrigin + 10), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(Button, CheckBoxShowsItsMark) {
  HWND button = Make(BS_CHECKBOX, 1);
  // The box is 13 pixels square, white inside, at the left, centred.
  int boxTop = 10 + (24 - 13) / 2;
  // The box starts at 10 + 11 / 2 = 15 in whole numbers, and 6 is the middle of its 13 pixels.
  EXPECT_EQ(ScreenPixel(kOrigin + 10 + 6, kOrigin + boxTop + 6), GetSysColor(COLOR_WINDOW));
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
  Pump();
  int dark = 0;
  // Scans only the inner 9 by 9 pixels, so the box's own border is not counted as part of the
  // mark.
  for (int y = 2; y < 11; ++y) {
    for (int x = 2; x < 11; ++x) dark += ScreenPixel(kOrigin + 10 + x, kOrigin + boxTop + y) == GetSysColor(COLOR_WINDOWTEXT);
  }
  EXPECT_GT(dark, 5);
}

TEST_F(Button, RadioIsRoundWithADot) {
  HWND button = Make(BS_RADIOBUTTON, 1);
  int boxTop = 10 + (24 - 13) / 2;
  // The corner of the box lies outside the ring; the centre is white.
  EXPECT_EQ(ScreenPixel(kOrigin + 10, kOrigin + boxTop), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ScreenPixel(kOrigin + 10 + 6, kOrigin + boxTop + 6), GetSysColor(COLOR_WINDOW));
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
  Pump();
  EXPECT_EQ(ScreenPixel(kOrigin + 10 + 6, kOrigin + boxTop + 6), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(Button, ImageButtonsShowTheirImageCentred) {
  HWND button = Make(BS_PUSHBUTTON | BS_BITMAP, 1);
  // A bitmap made without bits has no defined content, so it is filled with red through a memory
  // context.
  HBITMAP red = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, red);
  RECT all{0, 0, 4, 4};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The bitmap is taken out of the context before that is deleted, so it is free for the button to
  // draw.
  SelectObject(dc, old);
  DeleteDC(dc);

  // BM_SETIMAGE answers the image that was there before, and a new button has none.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(red.raw())), 0);
  Pump();
  // 100 x 24 at (10, 10): the image's top left at (48, 10) inside.
  EXPECT_EQ(ScreenPixel(kOrigin + 10 + 49, kOrigin + 10 + 11), RGB(255, 0, 0));
  // Two pixels left of the image, where the button's face must still show.
  EXPECT_EQ(ScreenPixel(kOrigin + 10 + 46, kOrigin + 10 + 11), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(red.raw()));
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);

  // The icon slot is separate, and another type of image is refused.
  const HICON hand = LoadIconA(nullptr, IDI_HAND);
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(hand.raw())), 0);
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(hand.raw()));
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_CURSOR, 1), 0);
  // Getting the red bitmap back shows that the icon and the refused cursor did not disturb it. It
  // also takes the bitmap off the button before it is deleted.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(red.raw()));
  Pump();
  EXPECT_NE(ScreenPixel(kOrigin + 10 + 49, kOrigin + 10 + 11), RGB(255, 0, 0));
  DeleteObject(red);
}

// The button draws nothing of its own choosing but sends the parent a request with its state,
// which the fixture records.
TEST_F(Button, OwnerDrawAsksTheParent) {
  HWND button = Make(BS_OWNERDRAW, 12);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(drawn.back().CtlID, 12u);
  EXPECT_EQ(drawn.back().hwndItem, button);
  EXPECT_EQ(drawn.back().itemState, 0u);
  // The rectangle is in the button's own coordinates, so its right edge is 100 and not 110 as in
  // the parent.
  EXPECT_EQ(drawn.back().rcItem.right, 100);
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  SetFocus(button);
  Pump();
  // Only the newest request counts, because the two changes may have caused more than one.
  EXPECT_EQ(drawn.back().itemState, ODS_SELECTED | ODS_FOCUS);
}

}  // namespace
