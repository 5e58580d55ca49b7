// The colour cylinder and the shade picker on real windows: the colours of
// the six layouts, the shades' corners, the marker under Shift and Ctrl, the
// dead area, a colour dragged out onto a palette, and a collapsed control.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "imaging/document/CurrentColors.h"
#include "panels/colors/CtlColCl.h"
#include "panels/lists/CtlPal.h"
#include "panels/tests/helpers/PanelFixture.h"
#include "panels/tests/helpers/RecordingColorsHost.h"

namespace {

// Stands in for the pickers' owner and keeps the calls in order. A null colour is stored as argb 0
// with some false, which keeps it apart from a real, fully transparent black.
class PickRecorder : public ColorPickOwner {
 public:
  void OnColorPicked(CtlColCl&, const ColorValue* color, bool moved) override {
    picks.push_back({color ? color->Channels32() : 0, color != nullptr, moved});
  }
  struct Pick {
    uint32_t argb;
    bool some;
    bool moved;
  };
  std::vector<Pick> picks;
};

// Both pickers are members, but neither has a window until a test creates it. The frame gets its
// current colours before that, so a release inside a picker has somewhere to send its colour;
// colorsHost records the resulting commands.
class CtlColClTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    frame.colors = &colors;
    ASSERT_EQ(CtlColCl::RegisterClass(), 0u);
  }
  void TearDown() override {
    // The windows have to go before the class does: Windows refuses to unregister a class while a
    // window of it exists.
    cylinder.Destroy();
    shades.Destroy();
    PumpMessages();
    CtlColCl::UnregisterClass();
    PanelFixture::TearDown();
  }
  // At the default 256 by 256 a client position equals the component value, so tests can read
  // colours off coordinates without scaling. Other sizes scale: at 200 wide, x 100 stands for 128.
  void MakeCylinder(int width = 256, int height = 256) {
    ASSERT_EQ(cylinder.Create(&host, WS_CHILD | WS_VISIBLE, 10, 10, width, height, &owner, 21), 0u);
    UpdateWindow(cylinder.GetHandle());
  }
  // A point without a colour fails the test here but does not stop it; the caller then compares
  // whatever the colour object held.
  uint32_t CylinderAt(int x, int y) {
    ColorValue color;
    EXPECT_TRUE(cylinder.ColorAt(POINT{x, y}, &color));
    return color.Channels32();
  }

  PickRecorder owner;
  RecordingColorsHost colorsHost;
  // Built on a reference to colorsHost, which therefore has to be declared first.
  CurrentColors colors{colorsHost, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFFFFFFFFu),
                       CurrentColors::kOutline};
  CtlColCl cylinder{true};
  CtlColCl shades{false};
};

TEST_F(CtlColClTest, TheCylinderShowsEachModeAndTheRotatedAxes) {
  MakeCylinder();
  struct Case {
    uint32_t mode;
    bool rotated;
    int a, b;
    uint32_t expected;
  };
  // In modes 2, 3 and 4 the two components land in two of the three channels: a = 10 and b = 200
  // give 0A and C8 in red and green, red and blue, or green and blue. Mode 1 uses a alone for all
  // three channels, so b has no effect there.
  const Case cases[] = {
      {1, false, 10, 200, 0xFF0A0A0A},
      {1, true, 10, 200, 0xFF0A0A0A},
      {2, false, 10, 200, 0xFF0AC800},
      {3, false, 10, 200, 0xFF0A00C8},
      {4, false, 10, 200, 0xFF000AC8},
      // Lightness 0 is black, 255 white, whatever the hue.
      {0, false, 90, 0, 0xFF000000},
      {0, false, 90, 255, 0xFFFFFFFF},
      {5, false, 170, 0, 0xFF000000},
  };
  for (const Case& c : cases) {
    cylinder.SetMode(c.mode, c.rotated);
    // Not rotated the first component grows to the right; rotated, downwards.
    const POINT at = c.rotated ? POINT{c.b, c.a} : POINT{c.a, c.b};
    EXPECT_EQ(CylinderAt(at.x, at.y), c.expected) << c.mode << " " << c.rotated;
    // The free function takes components, not a point, so it has to give the same colour whether
    // or not the control is rotated.
    EXPECT_EQ(CylinderColor(c.mode, c.a, c.b), c.expected) << c.mode;
  }
  // Grey bands: one grey down a column.
  cylinder.SetMode(1, false);
  EXPECT_EQ(CylinderAt(77, 0), CylinderAt(77, 255));
  EXPECT_NE(CylinderAt(77, 0), CylinderAt(78, 0));
  // State 3 marks the command of the mode in force, here mode 1, and state 1 a command that is
  // available but not chosen.
  EXPECT_EQ(cylinder.GetCommandState(17007), 3);
  EXPECT_EQ(cylinder.GetCommandState(17008), 1);
  EXPECT_TRUE(cylinder.RunCommand(17012));
  EXPECT_EQ(settings.CtlColCl_Rotated, 1u);
  // After the command the greys run downwards, so now a row is constant where a column was before.
  EXPECT_EQ(CylinderAt(0, 77), CylinderAt(255, 77));
  EXPECT_FALSE(cylinder.RunCommand(17017)) << "the shade picker's command";
  EXPECT_TRUE(cylinder.RunCommand(17013));
  EXPECT_EQ(frame.preferencesSheetStarts, std::vector<uint32_t>{0x40}) << "the chooser's page of the sheet";
}

TEST_F(CtlColClTest, TheShadePickerRunsFromBlackAndTheColourToTransparentAndWhite) {
  ASSERT_EQ(shades.Create(&host, WS_CHILD | WS_VISIBLE, 10, 280, 100, 50, &owner, 22), 0u);
  shades.SetColor(ColorValue::From32(0xFFFF0000u), false);
  UpdateWindow(shades.GetHandle());
  struct Case {
    uint32_t lowerMode;
    POINT at;
    uint32_t expected;
  };
  // The corners of the 100 by 50 control are x 0 and 99, y 0 and 49. Lower mode 0 ends at the
  // bottom in transparent black and opaque white; with lower mode 1, row 20 already runs from the
  // colour at alpha 0 to the colour at full alpha.
  const Case cases[] = {
      {0, {0, 0}, 0xFF000000},   {0, {99, 0}, 0xFFFF0000},  {0, {0, 49}, 0x00000000},
      {0, {99, 49}, 0xFFFFFFFF}, {1, {0, 20}, 0x00FF0000},  {1, {99, 20}, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    shades.SetLowerMode(c.lowerMode);
    InvalidateRect(shades.GetHandle(), nullptr, FALSE);
    // UpdateWindow paints at once instead of waiting for the message loop, so the colour is read
    // after a paint in the new lower mode.
    UpdateWindow(shades.GetHandle());
    ColorValue color;
    ASSERT_TRUE(shades.ColorAt(c.at, &color));
    EXPECT_EQ(color.Channels32(), c.expected) << c.lowerMode << " " << c.at.x << "," << c.at.y;
  }
  // The same red, green and blue change nothing unless forced.
  shades.SetLowerMode(0);
  UpdateWindow(shades.GetHandle());
  shades.SetColor(ColorValue::From32(0x40FF0000u), false);
  // The width of the display image shows whether it was dropped: 100 is the control's width from
  // the last paint, 10 the size after a forced change and before the next paint. The forced colour
  // also loses its alpha of 0x40 and becomes opaque.
  EXPECT_EQ(shades.DisplayImage().width, 100);
  shades.SetColor(ColorValue::From32(0x40FF0000u), true);
  EXPECT_EQ(shades.DisplayImage().width, 10);
  EXPECT_EQ(PackedColor(shades.BaseColor()), 0xFFFF0000u);
}

TEST_F(CtlColClTest, ShiftAndCtrlHoldTheMarkerToOneAxisAndTheDeadAreaClamps) {
  MakeCylinder(200, 200);
  struct Case {
    UINT key;
    POINT to;
    POINT marker;
    bool picked;  // the release inside the dead area applies the binding
  };
  // Each drag starts at 50,50. Shift keeps y at 50, Ctrl keeps x at 50, and without a key x 230
  // stops at 199, the last column of a control 200 wide.
  const Case cases[] = {
      {VK_SHIFT, {120, 150}, {120, 50}, true},
      {VK_CONTROL, {120, 150}, {50, 150}, true},
      {0, {230, 60}, {199, 60}, true},
  };
  for (const Case& c : cases) {
    // Emptied for each drag, so the count after the release belongs to this drag alone.
    colorsHost.commands.clear();
    PointAt(cylinder.GetHandle(), 50, 50);
    Press(MouseButton::Left, true);
    // The key goes down only after the button, so the press itself is a plain one and sets the
    // start of the drag.
    if (c.key) InjectKey(c.key, true);
    PointAt(cylinder.GetHandle(), c.to.x, c.to.y);
    EXPECT_EQ(cylinder.MarkerPos().x, c.marker.x);
    EXPECT_EQ(cylinder.MarkerPos().y, c.marker.y);
    if (c.key) InjectKey(c.key, false);
    Press(MouseButton::Left, false);
    EXPECT_EQ(colorsHost.commands.size(), c.picked ? 1u : 0u);
  }
  EXPECT_TRUE(owner.picks.back().some);
}

TEST_F(CtlColClTest, AColourDraggedFarOutLandsOnAPalette) {
  MakeCylinder(200, 200);
  cylinder.SetMode(2, false);
  CtlPal palette;
  ASSERT_EQ(palette.Create(&host, WS_CHILD | WS_VISIBLE, 10, 300, 200, 100, 23), 0u);
  // One entry to begin with, so a successful drop makes the count 2 and the new colour is entry 1.
  palette.AppendColor(ColorValue::From32(0xFF010101u), true);
  UpdateWindow(palette.GetHandle());
  colorsHost.commands.clear();
  PointAt(cylinder.GetHandle(), 100, 150);
  Press(MouseButton::Left, true);
  PointAt(cylinder.GetHandle(), 100, 190);
  // Far below, over the palette's free space.
  PointAt(palette.GetHandle(), 150, 60);
  PointAt(palette.GetHandle(), 151, 60);
  // The marker stays at the last position inside the control, and it is this position that gives
  // the dropped colour, not the pointer's place over the palette.
  EXPECT_EQ(cylinder.MarkerPos().y, 190);
  Press(MouseButton::Left, false);
  EXPECT_TRUE(colorsHost.commands.empty()) << "a drag out applies nothing";
  ASSERT_EQ(palette.Items().Count(), 2);
  ColorValue dropped;
  // Worked out, 100 x 256 / 200 is 128, or 0x80, and 190 x 256 / 200 is 243.2, which is cut to
  // 243, or 0xF3. Mode 2 leaves blue at 0.
  palette.GetEntry(1, &dropped);
  // Red 100 x 256 / 200, green 190 x 256 / 200.
  EXPECT_EQ(PackedColor(dropped), 0xFF80F300u);
  palette.Destroy();
}

TEST_F(CtlColClTest, ACollapsedControlPicksNothing) {
  // With a width of 0 there is no column to map a point to, so even x 0 has no colour.
  MakeCylinder(0, 120);
  ColorValue color;
  EXPECT_FALSE(cylinder.ColorAt(POINT{0, 10}, &color));
  // Sent straight to the window, because the real pointer can never be over a window without area.
  SendMessageA(cylinder.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
  SendMessageA(cylinder.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 10));
  SendMessageA(cylinder.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(0, 10));
  // The owner may still be called, but only with a null colour.
  for (const PickRecorder::Pick& pick : owner.picks) EXPECT_FALSE(pick.some);
  EXPECT_TRUE(colorsHost.commands.empty());
}

TEST_F(CtlColClTest, TheDesktopShowsTheCylinderAndItsShades) {
  MakeCylinder(256, 128);
  cylinder.SetMode(0, false);
  ASSERT_EQ(shades.Create(&host, WS_CHILD | WS_VISIBLE, 10, 150, 256, 80, &owner, 22), 0u);
  shades.SetColor(ColorValue::From32(0xFF2080E0u), true);
  UpdateWindow(cylinder.GetHandle());
  UpdateWindow(shades.GetHandle());
  PumpMessages();
  // The top left of the cylinder is black (lightness 0, halved rows put 1 there);
  // the shades' top right is the colour.
  EXPECT_LE(ClientPixel(cylinder.GetHandle(), 0, 0), RGB(1, 1, 1));
  EXPECT_EQ(ClientPixel(shades.GetHandle(), 255, 0), RGB(0x20, 0x80, 0xE0));
  // The picture is for looking at; no expectation depends on it.
  SaveDesktopPng((std::filesystem::temp_directory_path() / "panels-cylinder.png").c_str());
}

}  // namespace
