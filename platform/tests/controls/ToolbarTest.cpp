/*
 * Checks a toolbar made by CreateToolbarEx: its layout and wrapping, button states, commands, hit
 * testing, painting and tips. Most tests let Make build a toolbar from a bitmap strip that the
 * fixture draws, then drive it with messages or injected mouse input. Results are read back
 * through toolbar messages, screen pixels and the commands and notices recorded by the parent.
 * Mouse positions are in the parent's client coordinates, while pixels and window rectangles are
 * on the screen and need kOrigin added. Buttons are addressed either by index, which counts the
 * separator, or by command id.
 */
#include "platform/tests/helpers/BarTestParent.h"

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 10;
// 16 x 16 images in buttons grown to 23 x 22.
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kSeparatorWidth = 8;
// The CCS styles keep the toolbar from placing or sizing itself, so the rectangle given in Make
// holds, and leave out the divider line above the buttons. TBSTYLE_WRAPABLE is what lets a narrow
// toolbar break into rows.
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                            CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;
// The order matches the image numbers of the strip, so a button's iBitmap also selects its
// expected colour.
constexpr COLORREF kImageColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Fields not named here stay zero, so the buttons carry no extra data. A separator passed with
// image 0 comes out kSeparatorWidth wide.
TBBUTTON Row(int image, int command, BYTE style, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON row{};
  row.iBitmap = image;
  row.idCommand = command;
  row.fsState = state;
  row.fsStyle = style;
  return row;
}

// A push button, a separator and two check buttons.
const TBBUTTON kRows[] = {Row(0, 101, TBSTYLE_BUTTON), Row(0, 0, TBSTYLE_SEP), Row(1, 102, TBSTYLE_CHECK),
                          Row(2, 103, TBSTYLE_CHECK)};

class Toolbar : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    // Three images, each a colour with a corner of the transparent grey.
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's device context because a new memory context holds a
    // monochrome bitmap, and a bitmap compatible with that would lose the colours. 48 x 16 is room
    // for three images of 16.
    strip = CreateCompatibleBitmap(screen, 48, 16);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    for (int i = 0; i < 3; ++i) {
      HBRUSH brush = CreateSolidBrush(kImageColors[i]);
      RECT image{i * 16, 0, i * 16 + 16, 16};
      FillRect(dc, &image, brush);
      DeleteObject(brush);
      HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
      // A 4 x 4 square in the top left of each image, big enough to probe one pixel inside it. The
      // painting test expects the button face there instead of this grey.
      RECT corner{i * 16, 0, i * 16 + 4, 4};
      FillRect(dc, &corner, grey);
      DeleteObject(grey);
    }
    // The strip must be out of the context before others use it, as a bitmap can be selected into
    // one context at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // The strip is deleted after the base has finished, so its handle stays valid during that
  // teardown.
  void TearDown() override {
    BarTest::TearDown();
    DeleteObject(strip);
  }
  // With a null module the next argument is a bitmap handle instead of a resource id. The result
  // may be null, which is passed on for the test to check. Pump and Forget leave a painted toolbar
  // and empty records.
  HWND Make(DWORD style = kBarStyle, int width = 200, const TBBUTTON* rows = kRows, int count = 4) {
    HWND toolbar = CreateToolbarEx(parent, style, 1000, 3, nullptr, strip.raw(), rows, count, 16, 16, 16, 16,
                                   sizeof(TBBUTTON));
    if (toolbar != nullptr) MoveWindow(toolbar, kLeft, kTop, width, 50, TRUE);
    Pump();
    Forget();
    return toolbar;
  }
  // The rectangle is relative to the toolbar, so callers add kLeft and kTop to aim the mouse. It
  // stays all zero if nothing is written to it.
  static RECT ItemRect(HWND toolbar, int index) {
    RECT rect{};
    SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Moves onto the middle of a button and presses and releases there.
  static void ClickButton(HWND toolbar, int index) {
    RECT rect = ItemRect(toolbar, index);
    // For index 2 the rectangle runs from 31 to 54, so x = 10 + 85 / 2 = 52, and y = 10 + 22 / 2 =
    // 21.
    MoveTo(kLeft + (rect.left + rect.right) / 2, kTop + (rect.top + rect.bottom) / 2);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    Pump();
  }
  // The cast to a byte turns the answer -1 for an unknown command into 255, so the test of unknown
  // commands sends TB_GETSTATE itself.
  static BYTE StateOf(HWND toolbar, int command) {
    return static_cast<BYTE>(SendMessageA(toolbar, TB_GETSTATE, static_cast<WPARAM>(command), 0));
  }
  // Owned by the fixture: drawn in SetUp and deleted in TearDown.
  HBITMAP strip;
};

TEST_F(Toolbar, RefusesOtherButtonRecordSizes) {
  // The record size must match exactly; smaller and larger ones alike give no window.
  for (UINT size : {0u, 20u, static_cast<UINT>(sizeof(TBBUTTON)) + 4}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(CreateToolbarEx(parent, kBarStyle, 1, 3, nullptr, strip.raw(), kRows, 4, 16, 16, 16, 16, size), nullptr);
  }
  // Here the size is right, but four buttons are announced without an array to read them from.
  EXPECT_EQ(CreateToolbarEx(parent, kBarStyle, 1, 3, nullptr, strip.raw(), nullptr, 4, 16, 16, 16, 16,
                            sizeof(TBBUTTON)),
            nullptr);
}

TEST_F(Toolbar, LaysButtonsOutInARow) {
  HWND toolbar = Make();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(toolbar, GWLP_ID), 1000);
  EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
  // The edges fall at 0, 23, 31, 54 and 77, each button starting where the one before it ends.
  const RECT expected[] = {{0, 0, kButtonWidth, kButtonHeight},
                           {kButtonWidth, 0, kButtonWidth + kSeparatorWidth, kButtonHeight},
                           {kButtonWidth + kSeparatorWidth, 0, 2 * kButtonWidth + kSeparatorWidth, kButtonHeight},
                           {2 * kButtonWidth + kSeparatorWidth, 0, 3 * kButtonWidth + kSeparatorWidth, kButtonHeight}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    RECT rect = ItemRect(toolbar, i);
    EXPECT_TRUE(EqualRect(&rect, &expected[i]));
  }
  SIZE max{};
  EXPECT_TRUE(SendMessageA(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max)));
  // 3 * 23 + 8 = 77, though the toolbar itself is 200 wide.
  EXPECT_EQ(max.cx, 3 * kButtonWidth + kSeparatorWidth);
  EXPECT_EQ(max.cy, kButtonHeight);
  EXPECT_FALSE(SendMessageA(toolbar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&max)));
  // The size comes packed in one value, width in the low word and height in the high word.
  EXPECT_EQ(SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0), MAKELONG(kButtonWidth, kButtonHeight));
}

TEST_F(Toolbar, WrapsAtItsWidthButKeepsOneButtonToARow) {
  // The origins skip the separator, while wraps has an entry for each of the four rows, as a
  // separator can carry the wrap mark too.
  struct Case {
    int width;
    POINT origins[3];  // of the three buttons
    BYTE wraps[4];
  };
  // At width 60 the first three items end at 23 + 8 + 23 = 54 and fit, but the last would end at
  // 77, so it starts a row at y = 22. The mark sits on the item that ends a row, here index 2.
  // Width 10 is less than one button, yet each row still gets one.
  const Case cases[] = {
      {200, {{0, 0}, {31, 0}, {54, 0}}, {0, 0, 0, 0}},
      {60, {{0, 0}, {31, 0}, {0, 22}}, {0, 0, TBSTATE_WRAP, 0}},
      // The separator at the break ends the first row.
      {10, {{0, 0}, {0, 22}, {0, 44}}, {0, TBSTATE_WRAP, TBSTATE_WRAP, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HWND toolbar = Make(kBarStyle, c.width);
    int button = 0;
    // These are the indexes of the real buttons; button counts along separately because origins
    // has no entry for the separator.
    for (int index : {0, 2, 3}) {
      RECT rect = ItemRect(toolbar, index);
      EXPECT_EQ(rect.left, c.origins[button].x);
      EXPECT_EQ(rect.top, c.origins[button].y);
      ++button;
    }
    for (int index = 0; index < 4; ++index) {
      TBBUTTON row{};
      SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
      EXPECT_EQ(row.fsState & TBSTATE_WRAP, c.wraps[index]);
    }
    // The natural size stays one row whatever the width.
    SIZE max{};
    SendMessageA(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(max.cx, 3 * kButtonWidth + kSeparatorWidth);
    // The next case puts its toolbar at the same place.
    DestroyWindow(toolbar);
  }
}

TEST_F(Toolbar, CheckButtonsToggleAndEveryClickIsACommand) {
  HWND toolbar = Make();
  // Index 2 is the check button with command 102.
  ClickButton(toolbar, 2);
  EXPECT_EQ(StateOf(toolbar, 102), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, 102, 0));
  ClickButton(toolbar, 2);
  EXPECT_EQ(StateOf(toolbar, 102), TBSTATE_ENABLED);
  ClickButton(toolbar, 0);
  EXPECT_EQ(StateOf(toolbar, 101), TBSTATE_ENABLED);
  // The click that unchecks 102 sends the same command as the one that checked it, so the parent
  // must ask for the state if it matters.
  EXPECT_EQ(commands, (std::vector<Command>{{102, BN_CLICKED, toolbar}, {102, BN_CLICKED, toolbar},
                                            {101, BN_CLICKED, toolbar}}));
}

TEST_F(Toolbar, NoCommandFromSeparatorsDisabledButtonsOrAReleaseElsewhere) {
  HWND toolbar = Make();
  // Index 1 is the separator.
  ClickButton(toolbar, 1);
  SendMessageA(toolbar, TB_ENABLEBUTTON, 103, FALSE);
  ClickButton(toolbar, 3);
  // Without the enabled bit the state is 0, which also shows that the click neither pressed nor
  // checked the button.
  EXPECT_EQ(StateOf(toolbar, 103), 0);
  RECT rect = ItemRect(toolbar, 2);
  MoveTo(kLeft + rect.left + 5, kTop + 5);
  InjectMouseButton(MouseButton::Left, true);
  Pump();
  // A press only marks the button as pressed; the check waits for the release.
  EXPECT_EQ(StateOf(toolbar, 102), TBSTATE_ENABLED | TBSTATE_PRESSED);
  // The buttons end at x = 77, so 150 is on the toolbar but off them all. Leaving with the mouse
  // held down lifts the button again.
  MoveTo(kLeft + 150, kTop + 5);
  EXPECT_EQ(StateOf(toolbar, 102), TBSTATE_ENABLED);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(commands.empty());
  // The release came outside the button, so it was not checked either.
  EXPECT_EQ(StateOf(toolbar, 102), TBSTATE_ENABLED);
}

TEST_F(Toolbar, ACheckGroupKeepsOneChecked) {
  const TBBUTTON rows[] = {Row(0, 201, TBSTYLE_CHECKGROUP), Row(1, 202, TBSTYLE_CHECKGROUP),
                           Row(2, 203, TBSTYLE_CHECK)};
  HWND toolbar = Make(kBarStyle, 200, rows, 3);
  // 203 is a plain check button beside the group, so the clicks on the group must not change it.
  SendMessageA(toolbar, TB_CHECKBUTTON, 203, TRUE);
  ClickButton(toolbar, 0);
  ClickButton(toolbar, 1);
  // A second click on the checked member leaves it checked, unlike a plain check button, which
  // would toggle off.
  ClickButton(toolbar, 1);
  EXPECT_EQ(StateOf(toolbar, 201), TBSTATE_ENABLED);
  EXPECT_EQ(StateOf(toolbar, 202), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(StateOf(toolbar, 203), TBSTATE_ENABLED | TBSTATE_CHECKED);
  // The group rule also holds for a check made by message: checking 201 unchecks 202.
  SendMessageA(toolbar, TB_CHECKBUTTON, 201, TRUE);
  EXPECT_EQ(StateOf(toolbar, 202), TBSTATE_ENABLED);
}

TEST_F(Toolbar, StateMessages) {
  HWND toolbar = Make();
  // The cases run in order on one toolbar, so each expected state builds on the one before it.
  struct Case {
    UINT message;
    WPARAM command;
    LPARAM on;
    LRESULT answer;
    BYTE state;  // of button 102 afterwards
  };
  // The check, press and enable messages change one bit and keep the others, so disabling leaves a
  // checked button checked. TB_SETSTATE replaces the whole state, which is why the check is gone
  // after it. Command 999 belongs to no button: the answer is FALSE and 102 keeps its state.
  const Case cases[] = {
      {TB_CHECKBUTTON, 102, TRUE, TRUE, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {TB_PRESSBUTTON, 102, TRUE, TRUE, TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_PRESSED},
      {TB_PRESSBUTTON, 102, FALSE, TRUE, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {TB_ENABLEBUTTON, 102, FALSE, TRUE, TBSTATE_CHECKED},
      {TB_SETSTATE, 102, TBSTATE_ENABLED | TBSTATE_WRAP, TRUE, TBSTATE_ENABLED | TBSTATE_WRAP},
      {TB_CHECKBUTTON, 999, TRUE, FALSE, TBSTATE_ENABLED | TBSTATE_WRAP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(SendMessageA(toolbar, c.message, c.command, c.on), c.answer);
    EXPECT_EQ(StateOf(toolbar, 102), c.state);
  }
  // -1 cannot be mistaken for a state, as 0 is a valid one for a disabled button.
  EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, 999, 0), -1);
  // Changing states by message sends the parent no command; the commands in these tests come from
  // clicks.
  EXPECT_TRUE(commands.empty());
}

TEST_F(Toolbar, ButtonInfoByCommandOrIndex) {
  HWND toolbar = Make();
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  // The state is replaced as a whole, so leaving out the enabled bit also disables the button.
  info.fsState = TBSTATE_CHECKED;
  EXPECT_TRUE(SendMessageA(toolbar, TB_SETBUTTONINFOA, 103, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(StateOf(toolbar, 103), TBSTATE_CHECKED);

  // The message answers with the button's index, or with -1 when it finds no button or refuses the
  // record's size.
  struct Case {
    WPARAM target;
    DWORD mask;
    UINT size;
    LRESULT index;
  };
  // TBIF_BYINDEX makes the target an index instead of a command, so 103 and 3 reach the same
  // button. Index 4 is one past the last. A record 8 bytes short is refused even for a command
  // that exists.
  const Case cases[] = {
      {103, TBIF_STATE | TBIF_COMMAND | TBIF_IMAGE, sizeof(TBBUTTONINFOA), 3},
      {3, TBIF_STATE | TBIF_COMMAND | TBIF_IMAGE | TBIF_BYINDEX, sizeof(TBBUTTONINFOA), 3},
      {999, TBIF_STATE, sizeof(TBBUTTONINFOA), -1},
      {4, TBIF_STATE | TBIF_BYINDEX, sizeof(TBBUTTONINFOA), -1},
      {103, TBIF_STATE, sizeof(TBBUTTONINFOA) - 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TBBUTTONINFOA read{};
    read.cbSize = c.size;
    read.dwMask = c.mask;
    EXPECT_EQ(SendMessageA(toolbar, TB_GETBUTTONINFOA, c.target, reinterpret_cast<LPARAM>(&read)), c.index);
    // A refused request has filled in nothing worth comparing.
    if (c.index < 0) continue;
    EXPECT_EQ(read.fsState, TBSTATE_CHECKED);
    EXPECT_EQ(read.idCommand, 103);
    EXPECT_EQ(read.iImage, 2);
  }
  info.cbSize = 0;
  EXPECT_FALSE(SendMessageA(toolbar, TB_SETBUTTONINFOA, 103, reinterpret_cast<LPARAM>(&info)));
}

// Only a change repaints: setting the state a button has already leaves
// the toolbar valid, while a new state invalidates that button.
TEST_F(Toolbar, ButtonInfoRepaintsOnlyWhatItChanges) {
  HWND toolbar = Make();
  // Painting now empties the update region, so whatever is found later comes from the messages
  // below. Nothing may be pumped after this, since a paint would empty it again.
  UpdateWindow(toolbar);
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  info.fsState = TBSTATE_ENABLED;
  ASSERT_TRUE(SendMessageA(toolbar, TB_SETBUTTONINFOA, 102, reinterpret_cast<LPARAM>(&info)));
  RECT dirty{};
  EXPECT_FALSE(GetUpdateRect(toolbar, &dirty, FALSE)) << "an unchanged button was repainted";
  info.fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
  ASSERT_TRUE(SendMessageA(toolbar, TB_SETBUTTONINFOA, 102, reinterpret_cast<LPARAM>(&info)));
  ASSERT_TRUE(GetUpdateRect(toolbar, &dirty, FALSE));
  RECT button{};
  SendMessageA(toolbar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&button));
  // The region covers just the one button, {31, 0, 54, 22}, and not the whole toolbar.
  EXPECT_TRUE(EqualRect(&dirty, &button));
}

TEST_F(Toolbar, ANewCommandIdIsTheNewIdOfTheButtonsTip) {
  HWND toolbar = Make();
  HWND tooltip{static_cast<uint32_t>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0))};
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_COMMAND;
  info.idCommand = 110;
  ASSERT_TRUE(SendMessageA(toolbar, TB_SETBUTTONINFOA, 101, reinterpret_cast<LPARAM>(&info)));
  // Still three, one for each button: the tool was renamed and no second one was added for the new
  // id.
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
  tipText = "Renamed";
  MoveTo(kLeft + 5, kTop + 5);
  PumpFor(kHoverDelay * 3);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  // Both the tip and the click below must report 110, so the tool's id and the button's command
  // have to change together.
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 110, TTN_GETDISPINFOA}, {tooltip, 110, TTN_SHOW}}));
  ClickButton(toolbar, 0);
  EXPECT_EQ(commands, (std::vector<Command>{{110, BN_CLICKED, toolbar}}));
}

// A hit on a button answers its index. Anywhere else the answer is -(index + 1) of the nearest
// item: the separator at index 1 gives -2, far right of index 3 gives -4 and below index 0 gives
// -1. The offset of one keeps a miss near index 0 apart from a hit on it.
TEST_F(Toolbar, HitTestNamesButtonsAndOtherwiseTheNearest) {
  HWND toolbar = Make();
  struct Case {
    POINT at;
    LRESULT hit;
  };
  const Case cases[] = {
      {{5, 5}, 0}, {{40, 5}, 2}, {{kButtonWidth + 3, 5}, -2}, {{150, 5}, -4}, {{5, 40}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    // The cases are const and the message takes a writable point, so it gets a copy.
    POINT at = c.at;
    EXPECT_EQ(SendMessageA(toolbar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)), c.hit);
  }
}

TEST_F(Toolbar, ImagesShowThroughTheirGreyAndCheckedButtonsAreSunken) {
  HWND toolbar = Make();
  Pump();
  int centreY = kOrigin + kTop + kButtonHeight / 2;
  for (int index : {0, 2, 3}) {
    SCOPED_TRACE(index);
    RECT rect = ItemRect(toolbar, index);
    // The image is centred in its button: (23 - 16) / 2 = 3 pixels in from the left and (22 - 16)
    // / 2 = 3 from the top.
    int imageLeft = kOrigin + kLeft + rect.left + (kButtonWidth - 16) / 2;
    int imageTop = kOrigin + kTop + (kButtonHeight - 16) / 2;
    TBBUTTON row{};
    SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    // 8 pixels into the image is its plain colour, while 1 pixel in from both edges lies in the
    // grey 4 x 4 corner.
    EXPECT_EQ(ScreenPixel(imageLeft + 8, centreY), kImageColors[row.iBitmap]);
    EXPECT_EQ(ScreenPixel(imageLeft + 1, imageTop + 1), GetSysColor(COLOR_3DFACE));
  }
  // A flat button has no edge until it is checked.
  RECT rect = ItemRect(toolbar, 2);
  EXPECT_EQ(ScreenPixel(kOrigin + kLeft + rect.left, kOrigin + kTop), GetSysColor(COLOR_3DFACE));
  SendMessageA(toolbar, TB_CHECKBUTTON, 102, TRUE);
  // The pump lets the toolbar paint the new state before the pixel is read.
  Pump();
  EXPECT_EQ(ScreenPixel(kOrigin + kLeft + rect.left, kOrigin + kTop), GetSysColor(COLOR_3DSHADOW));
  // A disabled button's image is drawn in grey relief, not in its colour.
  SendMessageA(toolbar, TB_ENABLEBUTTON, 101, FALSE);
  Pump();
  int imageLeft = kOrigin + kLeft + (kButtonWidth - 16) / 2;
  EXPECT_EQ(ScreenPixel(imageLeft + 8, centreY), GetSysColor(COLOR_3DSHADOW));
}

// The top left pixel of the button tells its edge: highlight when raised, plain face when flat.
TEST_F(Toolbar, FlatButtonsRaiseUnderTheMouse) {
  HWND toolbar = Make();
  RECT rect = ItemRect(toolbar, 3);
  int cornerX = kOrigin + kLeft + rect.left;
  int cornerY = kOrigin + kTop;
  MoveTo(kLeft + rect.left + 5, kTop + 5);
  EXPECT_EQ(ScreenPixel(cornerX, cornerY), GetSysColor(COLOR_3DHILIGHT));
  // This point is still on the toolbar, which is 200 x 50, but off its buttons. The edge must
  // therefore go when the mouse leaves the button, not just when it leaves the window.
  MoveTo(kLeft + 150, kTop + 40);
  Pump();
  EXPECT_EQ(ScreenPixel(cornerX, cornerY), GetSysColor(COLOR_3DFACE));
}

TEST_F(Toolbar, TooltipAppearsAfterHoverWithTheParentsText) {
  HWND toolbar = Make();
  HWND tooltip{static_cast<uint32_t>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0))};
  ASSERT_NE(tooltip, nullptr);
  // Four rows make three tools, as the separator gets none.
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
  tipText = "Check me";
  RECT rect = ItemRect(toolbar, 2);
  // The hover delay follows the double-click time. A slow one makes sure the check right after the
  // move runs before the tip is due; the usual delay is put back once the tip has had time to
  // show.
  SetDoubleClickTime(kSlowHoverDelay);
  MoveTo(kLeft + rect.left + 5, kTop + 5);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  PumpFor(kSlowHoverDelay * 2);
  SetDoubleClickTime(kHoverDelay);
  ASSERT_TRUE(IsWindowVisible(tooltip));
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 102, TTN_GETDISPINFOA}, {tooltip, 102, TTN_SHOW}}));
  // Below the mouse, sized to its text.
  RECT tip;
  GetWindowRect(tooltip, &tip);
  EXPECT_EQ(tip.left, kOrigin + kLeft + rect.left + 5);
  EXPECT_GT(tip.top, kOrigin + kTop + 5);
  EXPECT_GT(tip.right - tip.left, 20);

  // The next button's tip follows at once; leaving the toolbar pops it.
  Forget();
  tipText = "Other";
  rect = ItemRect(toolbar, 3);
  MoveTo(kLeft + rect.left + 5, kTop + 5);
  // One delay is enough here, where a first tip is given several.
  PumpFor(kHoverDelay);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 102, TTN_POP}, {tooltip, 103, TTN_GETDISPINFOA},
                                          {tooltip, 103, TTN_SHOW}}));
  Forget();
  // The toolbar ends at x = 210 and y = 60, so the mouse is now outside it.
  MoveTo(300, 200);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 103, TTN_POP}}));
}

TEST_F(Toolbar, NoTipWithoutTextOrAfterAPress) {
  HWND toolbar = Make();
  HWND tooltip{static_cast<uint32_t>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0))};
  MoveTo(kLeft + 5, kTop + 5);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // The parent was asked, but tipText has not been set in this test, so no TTN_SHOW follows.
  EXPECT_EQ(CodesFrom(tooltip), (std::vector<UINT>{TTN_GETDISPINFOA}));

  tipText = "Push";
  // Moving off the buttons and back starts a new hover; otherwise the mouse would still rest on a
  // button that has already had its turn.
  MoveTo(kLeft + 150, kTop + 40);
  PumpFor(kHoverDelay);
  MoveTo(kLeft + 5, kTop + 5);
  // The click comes before the delay is over and cancels the tip for this hover, although there is
  // now a text to show.
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
}

TEST_F(Toolbar, ImagesFromAModulesBitmapResource) {
  const TBBUTTON rows[] = {Row(0, 301, TBSTYLE_BUTTON), Row(1, 302, TBSTYLE_BUTTON)};
  HINSTANCE module = GetModuleHandleA(nullptr);
  // With a module given, the number after it is a resource id. 999 is expected to give no toolbar,
  // 156 one with two images.
  EXPECT_EQ(CreateToolbarEx(parent, kBarStyle, 1, 2, module, 999, rows, 2, 16, 16, 16, 16, sizeof(TBBUTTON)), nullptr);
  HWND toolbar = CreateToolbarEx(parent, kBarStyle, 1, 2, module, 156, rows, 2, 16, 16, 16, 16, sizeof(TBBUTTON));
  ASSERT_NE(toolbar, nullptr);
  // Make always passes the fixture's strip, so this toolbar is placed by hand at the same
  // position.
  MoveWindow(toolbar, kLeft, kTop, 200, 50, TRUE);
  Pump();
  int centreY = kOrigin + kTop + kButtonHeight / 2;
  int firstCentreX = kOrigin + kLeft + kButtonWidth / 2;
  EXPECT_EQ(ScreenPixel(firstCentreX, centreY), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(firstCentreX + kButtonWidth, centreY), RGB(0, 0, 255));
  // The image starts 3 pixels into the button and the centre is at 11, so 6 pixels back from it is
  // 2 pixels inside the image's corner, where the button face must show.
  EXPECT_EQ(ScreenPixel(firstCentreX - 6, centreY - 6), GetSysColor(COLOR_3DFACE));
}

TEST_F(Toolbar, WithoutTheStyleThereIsNoTooltip) {
  HWND toolbar = Make(kBarStyle & ~TBSTYLE_TOOLTIPS);
  // A zero answer is a null handle: no tooltip window was made.
  EXPECT_EQ(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0), 0);
}

}  // namespace
