// One dialog holding a pane of each kind, two focusable swatches and the
// tool preview, driven by input on the headless desktop.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/panes/AnchorPane.h"
#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "pluginhost/ui/panes/FrameDelayPane.h"
#include "pluginhost/ui/preview/ToolPreview.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class PanesOnOneDialogTest : public PaneFixture {};

TEST_F(PanesOnOneDialogTest, TypedValuesAndPicksReachTheOwnerAndTheScreenShowsTheBlendAndPreview) {
  ColorOpacityPane color(0);
  ASSERT_EQ(color.Create(Holder(), kPlaceholderId), 0u);
  FrameDelayPane delay;
  ASSERT_EQ(delay.Create(Holder(), 1004, 0), 0u);
  CtlSwatch first;
  CtlSwatch second;
  ASSERT_EQ(first.CreateInPlace(Holder(), 1001, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable, 0), 0u);
  ASSERT_EQ(second.CreateInPlace(Holder(), 1002, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable, 0),
            0u);
  PumpMessages();
  // Drops whatever creation and the first layout reported, so the count below starts with the
  // edits.
  holder.notices.clear();

  TypeInto(delay.GetHandle(), FrameDelayPane::kFieldId, "250");
  // The typed 250 is in milliseconds: 250 times 1000000 nanoseconds.
  EXPECT_EQ(delay.GetDelay().nanoseconds, 250000000);
  PickUnit(delay.GetHandle(), FrameDelayPane::kUnitId, 2);
  EXPECT_EQ(delay.GetUnitKind(), FrameDelayPane::kCustomFps);
  // The swatches report focus changes too; the delay pane's notices are its edits.
  size_t delayNotices = 0;
  // The comparison adds 1 or 0, so other ids and codes drop out. Two are due, one for the typed
  // value and one for the unit.
  for (const Notice& notice : holder.notices) delayNotices += notice.id == 1004u && notice.code == kPaneChanged;
  EXPECT_EQ(delayNotices, 2u);
  holder.notices.clear();

  // A right click on a swatch opens its menu; "Set to &White" is the second item.
  RECT swatch{};
  GetWindowRect(second.GetHandle(), &swatch);
  // The press lands where the pointer is, so the move to the swatch's middle comes first.
  InjectMouseMove((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
  InjectMouseButton(MouseButton::Right, true);
  PumpMessages();
  EXPECT_EQ(GetFocus(), second.GetHandle());
  // Started before the button is released, because the menu's own loop then holds this thread
  // until an item is chosen. The first Down marks the first item and the second Down the wanted
  // one.
  ModalScript script({[] {
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  }});
  script.Start();
  InjectMouseButton(MouseButton::Right, false);
  PumpMessages();
  uint16_t white[4];
  second.GetColor().Channels64(white);
  EXPECT_EQ(white[0], 0xFFFF);
  EXPECT_EQ(white[3], 0xFFFF);

  // Alpha 0x8080 is about half of 0xFFFF, so the swatch has to show blue mixed with what lies
  // behind it.
  const uint16_t halfBlue[4] = {0xFFFF, 0, 0, 0x8080};
  color.SetColor(halfBlue);
  ToolPreview preview;
  ASSERT_EQ(preview.Create(250, 200, 60, 40, &holder, 1020), 0u);
  std::vector<uint16_t> tip(8 * 8 * 4, 0);
  // Four values to a pixel: index 2 is red and 3 is alpha, which makes the tip solid red.
  for (size_t i = 0; i < tip.size(); i += 4) tip[i + 2] = tip[i + 3] = 0xFFFF;
  preview.SetTip(8, 8, tip.data(), FALSE);
  UpdateWindow(Holder());
  PumpMessages();
  const auto picture = std::filesystem::temp_directory_path() / "host-panes.png";
  EXPECT_TRUE(SaveDesktopPng(picture.c_str()));
  const HWND colorSwatch = GetDlgItem(color.GetHandle(), ColorOpacityPane::kSwatchId);
  const COLORREF blended = ClientPixel(colorSwatch, 2, 2);
  // Pure blue would have no red at all. Some red, but less than blue, shows that the background
  // comes through.
  EXPECT_GT(GetBValue(blended), GetRValue(blended));
  EXPECT_NE(GetRValue(blended), 0);
  // The middle of the 60 by 40 preview, where the tip is drawn.
  EXPECT_EQ(ClientPixel(preview.GetHandle(), 30, 20), RGB(255, 0, 0));
}

TEST_F(PanesOnOneDialogTest, AColourDraggedToTheOtherSwatchReplacesOrThroughTheDropMenuAdds) {
  CtlSwatch source;
  CtlSwatch target;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable;
  ASSERT_EQ(source.CreateInPlace(Holder(), 1001, style, 0), 0u);
  ASSERT_EQ(target.CreateInPlace(Holder(), 1002, style, 0), 0u);
  // Blue, green, red, alpha.
  const uint16_t dropped[4] = {0, 0x9000, 0x0001, 0x4321};
  const uint16_t shown[4] = {0, 0x8000, 0xFFFF, 0xFFFF};
  source.SetColor(ColorValue::From64(dropped, ColorType::Rgba16), FALSE);
  const auto centre = [](const CtlSwatch& swatch) {
    RECT rect{};
    GetWindowRect(swatch.GetHandle(), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  };
  // One whole drag from source to target. The state is read with the button still down, since
  // releasing it ends the drag, and a menu script has to be running before that release.
  const auto drag = [&](MouseButton button, ModalScript* menu) {
    // Puts the target's colour back, so the second drag adds to this colour and not to the first
    // one's result.
    target.SetColor(ColorValue::From64(shown, ColorType::Rgba16), FALSE);
    PumpMessages();
    InjectMouseMove(centre(source).x, centre(source).y);
    InjectMouseButton(button, true);
    PumpMessages();
    InjectMouseMove(centre(target).x, centre(target).y);
    PumpMessages();
    EXPECT_EQ(source.DragState(), kDragOverFirstKind);
    if (menu) menu->Start();
    InjectMouseButton(button, false);
    PumpMessages();
  };
  const auto channels = [](const CtlSwatch& swatch) {
    std::array<uint16_t, 4> got{};
    swatch.GetColor().Channels64(got.data());
    return got;
  };

  drag(MouseButton::Left, nullptr);
  // A plain drop replaces all four channels, alpha included.
  EXPECT_EQ(channels(target), (std::array<uint16_t, 4>{0, 0x9000, 0x0001, 0x4321}));

  // The right button's drop menu: "&Add" is its second item.
  ModalScript script({[] {
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  }});
  drag(MouseButton::Right, &script);
  // No step left over means that the drop menu did open and took the keys.
  EXPECT_EQ(script.Remaining(), 0u);
  // Each colour channel is added and stops at full: green 0x8000 + 0x9000 is 0x11000 and red
  // 0xFFFF + 0x0001 is 0x10000, both held at 0xFFFF, while blue stays 0. Alpha is not added but
  // taken from the dropped colour.
  EXPECT_EQ(channels(target), (std::array<uint16_t, 4>{0, 0xFFFF, 0xFFFF, 0x4321}));
  // The source keeps its colour.
  EXPECT_EQ(channels(source), (std::array<uint16_t, 4>{0, 0x9000, 0x0001, 0x4321}));
}

}  // namespace
