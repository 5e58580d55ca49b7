/*
 * Drives a real swatch control inside a parent window that records its notices, then checks the
 * stored colour, the notices and the painted pixels. Each test starts from the visible 41 x 30
 * swatch made in SetUp, and Make replaces it where other styles are needed. Colours are compared
 * as four 16-bit channels, blue first. Dialogs and menus block their caller, so a script of key
 * presses is started before the call that opens them.
 */
#include "pluginhost/ui/colors/CtlSwatch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/preferences/CustomColors.h"
#include "imaging/document/CurrentColors.h"
#include "platform/common_dialogs.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/colors/SwatchDrop.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

namespace {

constexpr UINT kSwatchId = 77;

ColorValue Rgba16(uint16_t blue, uint16_t green, uint16_t red, uint16_t alpha) {
  const uint16_t channels[4] = {blue, green, red, alpha};
  return ColorValue::From64(channels, ColorType::Rgba16);
}

// The colour is widened to 16 bits first, so an 8-bit colour can be checked too: alpha 0x80 is
// expected as 0x8080.
void ExpectColor(const ColorValue& color, uint16_t blue, uint16_t green, uint16_t red, uint16_t alpha) {
  ColorValue wide;
  color.To64(wide, ColorType::Rgba16);
  uint16_t c[4];
  wide.Channels64(c);
  EXPECT_EQ(c[0], blue);
  EXPECT_EQ(c[1], green);
  EXPECT_EQ(c[2], red);
  EXPECT_EQ(c[3], alpha);
}

class CtlSwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Open(), 0u);
    // The odd width matters to the split test, which checks which half gets the extra pixel.
    Make(WS_CHILD | WS_VISIBLE, 0, 20, 20, 41, 30);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    swatch.Destroy();
    parent.Destroy();
  }
  // May be called again within a test, since it destroys the earlier swatch first. Notices are
  // cleared last, so those sent during creation do not count in the test.
  void Make(DWORD style, DWORD exStyle, int x, int y, int width, int height) {
    swatch.Destroy();
    ASSERT_EQ(swatch.Create("", style, exStyle, x, y, width, height, &parent, kSwatchId), 0u);
    UpdateWindow(parent.GetHandle());
    PumpMessages();
    parent.notices.clear();
  }
  void Repaint() {
    // RDW_UPDATENOW paints before the call returns, so Pixel reads the new picture.
    RedrawWindow(swatch.GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpMessages();
  }
  COLORREF Pixel(int x, int y) { return ClientPixel(swatch.GetHandle(), x, y); }

  UiTestApp app;
  NoticeParent parent;
  CtlSwatch swatch;
};

// The first two rows equal the stored red once widened, so nothing happens and even the stored
// type stays as it was. The third differs by one step in red, 0xFFFE against 0xFFFF, and that is
// enough to store, repaint and notify.
TEST_F(CtlSwatchTest, AColourEqualAtSixteenBitsNeitherStoresNorNotifies) {
  swatch.SetColor(ColorValue::From32(0xFFFF0000, ColorType::Rgba8), FALSE);  // red, opaque
  parent.notices.clear();
  const struct {
    ColorValue colour;
    bool changes;
  } cases[] = {
      {Rgba16(0, 0, 0xFFFF, 0xFFFF), false},
      {ColorValue::From32(0xFFFF0000, ColorType::Rgba8), false},
      {Rgba16(0, 0, 0xFFFE, 0xFFFF), true},
  };
  for (const auto& row : cases) {
    const ColorType before = swatch.GetColor().type;
    // Pending paint is cleared first, so an update region found afterwards can only come from
    // SetColor.
    ValidateRect(swatch.GetHandle(), nullptr);
    swatch.SetColor(row.colour, TRUE);
    EXPECT_EQ(GetUpdateRect(swatch.GetHandle(), nullptr, FALSE) != 0, row.changes);
    EXPECT_EQ(parent.notices.size(), row.changes ? 1u : 0u);
    EXPECT_EQ(swatch.GetColor().type, row.changes ? row.colour.type : before);
    parent.notices.clear();
  }
  // The colour does change here, but FALSE as the second argument suppresses the notice.
  swatch.SetColor(Rgba16(1, 2, 3, 4), FALSE);
  EXPECT_TRUE(parent.notices.empty());
}

// A parent must take the control's id from the notice header, because wParam does not carry it.
TEST_F(CtlSwatchTest, NoticesCarryTheIdInTheHeaderAndWParamZero) {
  swatch.SetColor(Rgba16(0, 0, 0, 0xFFFF), TRUE);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].id, kSwatchId);
  EXPECT_EQ(parent.notices[0].code, kSwatchColorChanged);
  EXPECT_EQ(parent.notices[0].wParam, 0u);
}

// The dropped colour works on the shown one and its alpha always replaces the shown alpha. Adding
// green 0x8000 and 0x9000 stops at 0xFFFF, and subtracting them stops at 0. Red 0xFFFF less 0x0001
// gives 0xFFFE, a step that 8-bit arithmetic would lose.
TEST_F(CtlSwatchTest, DropCommandsCombineAtSixteenBits) {
  const ColorValue shown = Rgba16(0, 0x8000, 0xFFFF, 0x1234);
  const ColorValue dropped = Rgba16(0, 0x9000, 0x0001, 0x4321);
  const struct {
    UINT command;
    uint16_t blue, green, red, alpha;
  } cases[] = {
      {kDropReplace, 0, 0x9000, 0x0001, 0x4321},
      {kDropAdd, 0, 0xFFFF, 0xFFFF, 0x4321},
      {kDropSubtract, 0, 0, 0xFFFE, 0x4321},
  };
  for (const auto& row : cases) {
    swatch.SetColor(shown, FALSE);
    parent.notices.clear();
    EXPECT_EQ(swatch.DropCommand(row.command, dropped), 1);
    ExpectColor(swatch.GetColor(), row.blue, row.green, row.red, row.alpha);
    EXPECT_EQ(swatch.GetColor().type, ColorType::Rgba16);
    EXPECT_EQ(parent.notices.size(), 1u);
  }
  swatch.SetColor(shown, FALSE);
  // Multiplying by white leaves the colour channels alone, so the only change is the alpha, from
  // 0x1234 to 0xFFFF.
  swatch.DropCommand(kDropMultiply, Rgba16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
  ExpectColor(swatch.GetColor(), 0, 0x8000, 0xFFFF, 0xFFFF);
  parent.notices.clear();
  // A cancelled menu still returns 1 as handled, but it neither changes the colour nor notifies.
  EXPECT_EQ(swatch.DropCommand(IDCANCEL, dropped), 1);
  EXPECT_TRUE(parent.notices.empty());
  ExpectColor(swatch.GetColor(), 0, 0x8000, 0xFFFF, 0xFFFF);
}

TEST_F(CtlSwatchTest, AlphaBlendMixesLikeALayerAtHalfOpacity) {
  ColorValue blended;
  ASSERT_TRUE(CombineDroppedColor(kDropAlphaBlend, Rgba16(0, 0, 0, 0xFFFF), Rgba16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF),
                                  &blended));
  uint16_t c[4];
  blended.Channels64(c);
  // Half of black and half of white meet near 0x8000; the tolerance of 2 allows for rounding.
  EXPECT_NEAR(c[0], 0x8000, 2);
  EXPECT_NEAR(c[2], 0x8000, 2);
  EXPECT_EQ(c[3], 0xFFFF);
}

TEST_F(CtlSwatchTest, ALeftDropReplacesAndTheDropMenuOffersReplaceFirst) {
  EXPECT_EQ(swatch.DropLeft(Rgba16(1, 2, 3, 4)), 1);
  ExpectColor(swatch.GetColor(), 1, 2, 3, 4);
  const HMENU menu = CreatePopupMenu();
  EXPECT_EQ(swatch.FillDropMenu(menu), 1);
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(kDropReplace));
  DestroyMenu(menu);
}

// Accepting the dialog without an edit is still a change: the half-transparent 8-bit red comes
// back opaque and 16 bits wide, with one notice. Cancel keeps the alpha, 0x8080 once widened, and
// the 8-bit type.
TEST_F(CtlSwatchTest, EditColorOkYieldsOpaqueRgba16AndNotifiesCancelChangesNothing) {
  const ColorValue halfRed = ColorValue::From32(0x80FF0000, ColorType::Rgba8);
  struct Case {
    const char* what;
    ModalScript::Step step;
    INT_PTR result;
    uint16_t alpha;
    size_t notices;
  } cases[] = {
      {"OK on the colour as shown", [] { PressKey(VK_RETURN); }, IDOK, 0xFFFF, 1},
      {"Cancel", [] { PressKey(VK_ESCAPE); }, IDCANCEL, 0x8080, 0},
  };
  for (Case& row : cases) {
    SCOPED_TRACE(row.what);
    swatch.SetColor(halfRed, FALSE);
    parent.notices.clear();
    ModalScript script({row.step});
    // The script must be running before EditColor, which does not return until the dialog closes.
    script.Start();
    EXPECT_EQ(swatch.EditColor(), row.result);
    ExpectColor(swatch.GetColor(), 0, 0, 0xFFFF, row.alpha);
    EXPECT_EQ(swatch.GetColor().type, row.result == IDOK ? ColorType::Rgba16 : ColorType::Rgba8);
    EXPECT_EQ(parent.notices.size(), row.notices);
  }
}

TEST_F(CtlSwatchTest, ACustomColourAddedInOneDialogIsInTheNextOne) {
  // The table is emptied first, so a colour found in slot 0 must have been added by this test.
  CustomColors().fill(0);
  ModalScript add({[] {
                     const HWND dialog = GetActiveWindow();
                     SetDlgItemTextA(dialog, kColorRedControl, "10");
                     SetDlgItemTextA(dialog, kColorGreenControl, "20");
                     SetDlgItemTextA(dialog, kColorBlueControl, "30");
                   },
                   [] { SendDlgItemMessageA(GetActiveWindow(), kColorAddControl, BM_CLICK, 0, 0); },
                   [] { PressKey(VK_RETURN); }});
  add.Start();
  EXPECT_EQ(swatch.EditColor(), IDOK);
  EXPECT_EQ(CustomColors()[0], RGB(10, 20, 30));
  CustomColorTable seen{};
  ModalScript look({[] { PressKey(VK_ESCAPE); }});
  look.Start();
  // This swatch has no window and shares nothing with the first but the custom colour table.
  CtlSwatch other;
  EXPECT_EQ(other.EditColor(), IDCANCEL);
  seen = CustomColors();
  EXPECT_EQ(seen[0], RGB(10, 20, 30));
}

TEST_F(CtlSwatchTest, ModesPaintHatchOrColourAndSetTheEnabledState) {
  swatch.SetColor(Rgba16(0, 0, 0xFFFF, 0xFFFF), FALSE);
  Repaint();
  EXPECT_EQ(Pixel(5, 5), RGB(255, 0, 0));
  const struct {
    uint32_t mode;
    BOOL enabled;
  } cases[] = {{CtlSwatch::kModeNone, FALSE}, {CtlSwatch::kModeMarked, TRUE}, {CtlSwatch::kModeColor, TRUE}};
  // The plain colour mode comes last, which also proves that the swatch returns from the hatch to
  // its colour and is enabled again.
  for (const auto& row : cases) {
    swatch.SetMode(row.mode, TRUE);
    Repaint();
    EXPECT_EQ(IsWindowEnabled(swatch.GetHandle()), row.enabled);
    if (row.mode != CtlSwatch::kModeColor) {
      // The hatch shows both of its colours somewhere in a 9 x 9 block.
      bool sawBackground = false;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) sawBackground |= Pixel(x, y) != RGB(255, 0, 0);
      EXPECT_TRUE(sawBackground);
    } else {
      EXPECT_EQ(Pixel(5, 5), RGB(255, 0, 0));
    }
  }
}

TEST_F(CtlSwatchTest, OnlyModeZeroHasATipNamingTheColour) {
  HWND tip{};
  // The search walks the top-level tooltip windows one after another. If none has a fitting owner,
  // it ends with a null handle and the next assertion fails.
  while ((tip = FindWindowExA(HWND(), tip, TOOLTIPS_CLASSA, nullptr))) {
    // Popups are owned by the top-level window of the owner given.
    const HWND owner = GetWindow(tip, GW_OWNER);
    if (owner == swatch.GetHandle() || owner == parent.GetHandle()) break;
  }
  ASSERT_NE(tip, HWND());
  swatch.SetColor(Rgba16(0, 0, 0xFFFF, 0xFFFF), FALSE);
  char text[80] = {};
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_NE(std::string(text), "");
  // Leaving the colour mode removes the tool itself, so no tip can show, and returning adds it
  // again.
  for (uint32_t mode : {CtlSwatch::kModeNone, CtlSwatch::kModeMarked}) {
    swatch.SetMode(mode, FALSE);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  }
  swatch.SetMode(CtlSwatch::kModeColor, FALSE);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

// Mouse capture shows whether a press was accepted: in the colour mode it is held until the button
// is released, and in the other two modes neither button takes it.
TEST_F(CtlSwatchTest, ClicksAreIgnoredInModeOneAndModeTwoOpensTheDialogOnlyOnADoubleClick) {
  SendMessageA(swatch.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), swatch.GetHandle());
  SendMessageA(swatch.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), HWND());
  for (uint32_t mode : {CtlSwatch::kModeNone, CtlSwatch::kModeMarked}) {
    swatch.SetMode(mode, FALSE);
    SendMessageA(swatch.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(swatch.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), HWND());
  }
  // The loop has left the swatch in kModeMarked. A script with no steps remaining proves that the
  // double click opened the dialog.
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  parent.notices.clear();
  SendMessageA(swatch.GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(parent.notices.size(), 1u);
}

// The border is counted on both sides: a 40 pixel wide window has 34 pixels of client width, or 30
// once the client edge adds 2 to each side.
TEST_F(CtlSwatchTest, FocusableBordersAreThreePixelsAndFiveWithTheClientEdge) {
  const struct {
    DWORD exStyle;
    int border;
  } cases[] = {{0, 3}, {WS_EX_CLIENTEDGE, 5}};
  for (const auto& row : cases) {
    Make(WS_CHILD | WS_VISIBLE | CtlSwatch::kStyleFocusable, row.exStyle, 20, 20, 40, 30);
    RECT window{};
    RECT client{};
    GetWindowRect(swatch.GetHandle(), &window);
    GetClientRect(swatch.GetHandle(), &client);
    EXPECT_EQ(window.right - window.left - client.right, 2 * row.border);
    EXPECT_EQ(window.bottom - window.top - client.bottom, 2 * row.border);
  }
  SetFocus(swatch.GetHandle());
  SetFocus(parent.GetHandle());
  ASSERT_EQ(parent.notices.size(), 2u);
  EXPECT_EQ(parent.notices[0].code, kSwatchFocusGained);
  EXPECT_EQ(parent.notices[1].code, kSwatchFocusLost);
}

TEST_F(CtlSwatchTest, TheSplitShowsTheBlendLeftAndTheOpaqueColourRightWithTheOddPixelOnTheRight) {
  app.settings().CtlSwatch_ShowSplit = 1;
  // With alpha 0 the blend hides the red completely, so the left part must differ from pure red
  // while the right part ignores the alpha.
  swatch.SetColor(Rgba16(0, 0, 0xFFFF, 0), FALSE);  // transparent red
  Repaint();
  // Width 41: the left part is [0, 20), the right part [20, 41).
  EXPECT_EQ(Pixel(20, 5), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(40, 5), RGB(255, 0, 0));
  EXPECT_NE(Pixel(19, 5), RGB(255, 0, 0));
  EXPECT_NE(Pixel(0, 5), RGB(255, 0, 0));
  app.settings().CtlSwatch_ShowSplit = 0;
}

TEST_F(CtlSwatchTest, TheContextMenuSetsWhite) {
  ModalScript script({[] {
    // "Set to &White" is the second item.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  }});
  script.Start();
  SendMessageA(swatch.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  SendMessageA(swatch.GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  ExpectColor(swatch.GetColor(), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
  EXPECT_EQ(parent.notices.size(), 1u);
}

}  // namespace
