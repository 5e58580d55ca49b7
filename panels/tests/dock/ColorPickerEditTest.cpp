// The Color Editor panel floating in a frame with the docking system: the
// formats' channel mappings, the stored format and model, typed values
// becoming the current colour, and the model switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "framework/core/settings/SettingsKey.h"
#include "panels/dock/ColorPickerEdit.h"
#include "panels/tests/helpers/RecordingColorsHost.h"
#include "platform/notify.h"
#include "platform/registry.h"

namespace {

// Channels run from 0 to 65535 in all formats; only the field's scale differs. The way back may
// lose precision, so each case names the value expected after the round trip.
TEST(ColorEditFormats, ChannelsMapToFieldsAndBack) {
  struct Case {
    uint32_t format;
    double channel;
    double field;
    double back;
  };
  // Formats 0 and 1 divide by 257, so 65535 shows as 255. In format 0 channel 256 rounds to 1 and
  // comes back as 257. Formats 2 and 3 show the channel unchanged, and format 4 shows it as a
  // fraction from 0 to 1.
  const Case cases[] = {
      {0, 65535, 255, 65535}, {0, 257, 1, 257},     {0, 256, 1, 257},       {1, 65535, 255, 65535},
      {2, 12345, 12345, 12345}, {3, 40000, 40000, 40000}, {4, 65535, 1, 65535}, {4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ChannelToField(c.format, c.channel), c.field) << c.format << " " << c.channel;
    EXPECT_DOUBLE_EQ(FieldToChannel(c.format, c.field), c.back) << c.format << " " << c.channel;
  }
  // Half of 65535 is 32767.5; the fraction is cut off, not rounded up.
  EXPECT_DOUBLE_EQ(FieldToChannel(4, 0.5), 32767);
}

// Counts the refresh requests, so a test can tell whether the editor asked the other panes to
// rewrite their texts.
class CountingPanes : public ColorInfoPanes {
 public:
  void RefreshColorInfoPanes() override { ++refreshes; }
  int refreshes = 0;
};

class ColorPickerEditTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    settings.Load("CorvTest");
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    PageHld::CreatePageImageList(16, 16);
  }
  void TearDown() override {
    // The panel goes first and pending messages are handled while the image list and the swatch
    // class still exist; unregistering a class with live windows fails.
    panel.reset();
    PumpMessages();
    PageHld::DestroyPageImageList();
    CtlSwatch::UnregisterClass();
    DockingFrameTest::TearDown();
  }
  // Kept apart from SetUp because the panel takes its stored choices when it is created: a test
  // has to write or delete the registry values before calling this.
  void Open() {
    panel = std::make_unique<ColorPickerEdit>(colors, &panes);
    ASSERT_EQ(panel->Create(1, 300, 200, ColorPickerEdit::kTemplate, kSiteFloating, 31, String("Color Editor"),
                            nullptr, 0, nullptr),
              0u);
    PumpMessages();
  }
  std::string Label(int index) {
    char text[16] = {};
    GetDlgItemTextA(panel->GetHandle(), static_cast<int>(ColorPickerEdit::kLabels[static_cast<size_t>(index)]), text,
                    sizeof(text));
    return text;
  }
  // Plays the user's typing: puts the value in the field, then sends the field's notification by
  // hand with its handle and id. SendMessage returns after the panel has handled it, so results
  // can be checked on the next line.
  void Type(int index, double value) {
    panel->Field(index).SetValue(value, FALSE);
    NMHDR header{panel->Field(index).GetHandle(), ColorPickerEdit::kFields[static_cast<size_t>(index)],
                 static_cast<UINT>(-1)};
    SendMessageA(panel->GetHandle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }

  FrameSettings settings;
  CountingPanes panes;
  RecordingColorsHost colorsHost;
  // Outline is the current mode, so a typed value has to arrive at the host as an outline command.
  CurrentColors colors{colorsHost, ColorValue::From32(0xFF0080FFu), ColorValue::From32(0xFFFFFFFFu),
                       CurrentColors::kOutline};
  std::unique_ptr<ColorPickerEdit> panel;
};

TEST_F(ColorPickerEditTest, TheStoredFormatAndModelComeBack) {
  {
    // CurSel holds the format and CurSelMode the model. The block ends this key object before the
    // panel opens and reads them.
    SettingsKey key("CorvTest", ColorPickerEdit::kKeyName, "Dialogs");
    key.Write("CurSel", uint32_t{2});
    key.Write("CurSelMode", uint32_t{1});
  }
  Open();
  EXPECT_EQ(panel->AppliedFormat(), 2u);
  EXPECT_EQ(panel->AppliedModel(), static_cast<uint32_t>(ColorPickerEdit::kHsla));
  EXPECT_EQ(Label(0), "H:");
  EXPECT_EQ(Label(2), "L:");
  // 16-bit fields take values up to 65535.
  panel->Field(1).SetValue(70000, FALSE);
  EXPECT_DOUBLE_EQ(panel->Field(1).GetValue(), 65535);
  panel->SaveState();
  SettingsKey key("CorvTest", ColorPickerEdit::kKeyName, "Dialogs");
  // Neither value is ever stored as 9, so a read that leaves its variable alone shows up below.
  uint32_t format = 9, model = 9;
  EXPECT_TRUE(key.Read("CurSel", format));
  EXPECT_TRUE(key.Read("CurSelMode", model));
  EXPECT_EQ(format, 2u);
  EXPECT_EQ(model, 1u);
}

TEST_F(ColorPickerEditTest, TypedValuesBecomeTheCurrentColourAndTheModelSwitchConverts) {
  // Removes choices stored earlier under this key, so the editor starts with format 0 and the RGBA
  // fields.
  RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kSettingsRoot) + "CorvTest\\Dialogs\\ColorPickerEdit").c_str());
  Open();
  EXPECT_EQ(panel->AppliedFormat(), 0u);
  // The outline 0x0080FF shows as 8-bit fields.
  EXPECT_DOUBLE_EQ(panel->Field(0).GetValue(), 0);
  // The outline's bytes 00, 80 and FF are 0, 128 and 255.
  EXPECT_DOUBLE_EQ(panel->Field(1).GetValue(), 128);
  EXPECT_DOUBLE_EQ(panel->Field(2).GetValue(), 255);
  Type(0, 255);
  // Exactly one command: typing 255 into the red field turns 0080FF into FF80FF, with the alpha
  // still full.
  ASSERT_EQ(colorsHost.commands, std::vector<uint32_t>{CurrentColors::kCmdOutline});
  EXPECT_EQ(PackedColor(colorsHost.last), 0xFFFF80FFu);
  // To HSLA and back converts the shown colour each way.
  const uint32_t before = PackedColor(panel->BuildColor());
  // The cast gives null when the dialog item is missing or is another kind of control, which the
  // assertion below catches before it is used.
  auto* model = dynamic_cast<MenuButton*>(
      Window::FromHandle(GetDlgItem(panel->GetHandle(), ColorPickerEdit::kModelButton)));
  ASSERT_NE(model, nullptr);
  // HSLA first, then back to RGBA. Both rounds compare with the colour taken before the first
  // switch, so errors may not add up over the two conversions.
  for (int choice : {1, 0}) {
    model->SetCurSel(choice);
    NMHDR header{model->GetHandle(), ColorPickerEdit::kModelButton, MenuButton::kSelectionChanged};
    SendMessageA(panel->GetHandle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(Label(0), choice == 1 ? "H:" : "R:");
    // The fixed-point HSL conversion may move a channel by one step.
    const uint32_t now = PackedColor(panel->BuildColor());
    // Compares byte by byte, blue, green, red and alpha. On the packed number a single step in red
    // would already be a difference of 65536.
    for (int shift = 0; shift < 32; shift += 8) {
      EXPECT_LE(std::abs(static_cast<int>((now >> shift) & 0xFF) - static_cast<int>((before >> shift) & 0xFF)), 1)
          << choice << " " << shift;
    }
  }
}

TEST_F(ColorPickerEditTest, ALockedEditorFollowsTheDisplayPreferencesAndRefreshesTheColourTexts) {
  Open();
  Preferences().Colors_Display_LockToColorEditor = 1;
  // The display preference and the editor number the formats differently: 1 and 2 change places,
  // 0, 3 and 4 stay, and an unknown 9 falls back to 0. Display types 2 and 3 choose HSLA, 0 and 1
  // RGBA. Writing back settles on one type per model, so 2 becomes 3 and 0 becomes 1.
  struct Case {
    uint32_t displayFormat;
    uint32_t displayType;
    uint32_t format;
    uint32_t model;
  } cases[] = {
      {1, 2, 2, ColorPickerEdit::kHsla}, {2, 1, 1, ColorPickerEdit::kRgba}, {3, 3, 3, ColorPickerEdit::kHsla},
      {4, 0, 4, ColorPickerEdit::kRgba}, {0, 1, 0, ColorPickerEdit::kRgba}, {9, 1, 0, ColorPickerEdit::kRgba},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayFormat);
    Preferences().Colors_Display_Format = c.displayFormat;
    Preferences().Colors_Display_Type = c.displayType;
    // Taken anew in each round, so every case has to cause a refresh of its own.
    const int before = panes.refreshes;
    panel->FollowDisplayPrefs();
    EXPECT_EQ(panel->AppliedFormat(), c.format);
    EXPECT_EQ(panel->AppliedModel(), c.model);
    // Applying the choices writes them back and rewrites the other panes' texts.
    EXPECT_EQ(Preferences().Colors_Display_Type, c.model == ColorPickerEdit::kHsla ? 3u : 1u);
    EXPECT_GT(panes.refreshes, before);
  }
  // Unlocked, choosing a format touches neither the preferences nor the panes.
  Preferences().Colors_Display_LockToColorEditor = 0;
  // Set to a value other than the one chosen below; otherwise a write to the preference could go
  // unnoticed.
  Preferences().Colors_Display_Format = 0;
  const int before = panes.refreshes;
  auto* format = dynamic_cast<MenuButton*>(
      Window::FromHandle(GetDlgItem(panel->GetHandle(), ColorPickerEdit::kFormatButton)));
  ASSERT_NE(format, nullptr);
  // The test sends no notification here, unlike for the model button above: setting the selection
  // has to be enough to apply the format.
  format->SetCurSel(3);
  EXPECT_EQ(panel->AppliedFormat(), 3u);
  EXPECT_EQ(Preferences().Colors_Display_Format, 0u);
  EXPECT_EQ(panes.refreshes, before);
}

}  // namespace
