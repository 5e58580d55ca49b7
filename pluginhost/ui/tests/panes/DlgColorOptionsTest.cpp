/*
 * Exercises the colour reduction pane through its combo boxes, its parameter array and its stored
 * settings. Make hands the pane one flag word per format code, and the chosen format then decides
 * the transparency kinds, the colour count and which controls show. Edits are reported to the
 * listener object and not as notices to the holder, though Escape still goes to the holder.
 * Destroying the pane writes its settings to the registry.
 */
#include "pluginhost/ui/panes/DlgColorOptions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/listcontrols.h"
#include "platform/registry.h"
#include "pluginhost/ui/tests/helpers/FakeHostUI.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

constexpr uint32_t kOffered = DlgColorOptions::kOffered;
constexpr uint32_t kPreselected = DlgColorOptions::kPreselected;

class DlgColorOptionsTest : public PaneFixture {
 protected:
  // Formats left out of the list keep flags of 0 and are not offered. The low bits of a flag word
  // name the transparency kinds that the format allows: 5 allows kinds 1 and 4. Changes counted
  // during creation are dropped.
  void Make(std::initializer_list<std::pair<int, uint32_t>> formats, uint32_t options = 3) {
    uint32_t flags[DlgColorOptions::kFormatCount] = {};
    for (const auto& [code, bits] : formats) flags[code] = bits;
    pane = std::make_unique<DlgColorOptions>(&listener);
    ASSERT_EQ(pane->Create(Holder(), kPlaceholderId, flags, options), 0u);
    PumpMessages();
    listener.changes = 0;
  }
  HWND Control(int id) { return GetDlgItem(pane->GetHandle(), id); }
  // Returns the item data of the selection, or the negative index itself when nothing is selected,
  // so that item data is never asked for at index -1.
  LRESULT Selected(int comboId) {
    const LRESULT index = SendMessageA(Control(comboId), CB_GETCURSEL, 0, 0);
    return index < 0 ? index : SendMessageA(Control(comboId), CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  }
  // A combo box sends no CBN_SELCHANGE when its selection is set by message, so the pane is sent
  // one here as if the user had chosen.
  void Choose(int comboId, LRESULT data) {
    SelectComboItemByData(Control(comboId), data);
    SendMessageA(pane->GetHandle(), WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), 0);
  }
  double Count() {
    ParamValue values[8];
    pane->GetParams(values);
    return values[2].i.value;
  }
  // Declared before the pane because members are destroyed in reverse order: the pane holds this
  // object's address and has to go first.
  FakeHostUI listener;
  std::unique_ptr<DlgColorOptions> pane;
};

TEST_F(DlgColorOptionsTest, PreselectedFormatWinsAndThePaletteGroupFollowsTheFormat) {
  Make({{2, kOffered | 1}, {8, kOffered | kPreselected | 5}});
  EXPECT_EQ(SendMessageA(Control(DlgColorOptions::kModeComboId), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Selected(DlgColorOptions::kModeComboId), 8);
  EXPECT_FALSE(IsWindowVisible(Control(DlgColorOptions::kPaletteComboId)));
  Choose(DlgColorOptions::kModeComboId, 2);
  EXPECT_TRUE(IsWindowVisible(Control(DlgColorOptions::kPaletteComboId)));
  EXPECT_TRUE(IsWindowVisible(Control(DlgColorOptions::kPerFrameId)));
  EXPECT_EQ(listener.changes, 1);
}

TEST_F(DlgColorOptionsTest, TheFormatSetsTheCountAndItsEditState) {
  // Format 2 is preselected, so the first row is a real switch away from it and the second a real
  // switch back.
  Make({{1, kOffered | 1}, {2, kOffered | kPreselected | 1}});
  const struct {
    LRESULT code;
    int32_t count;
    BOOL enabled;
  } cases[] = {{1, 16, FALSE}, {2, 256, TRUE}};
  for (const auto& row : cases) {
    Choose(DlgColorOptions::kModeComboId, row.code);
    EXPECT_EQ(Count(), row.count);
    EXPECT_EQ(IsWindowEnabled(Control(DlgColorOptions::kCountId)), row.enabled);
  }
}

TEST_F(DlgColorOptionsTest, ASwitchToAFormatWithoutTheKindSelectsNoTransparency) {
  Make({{7, kOffered | 1}, {8, kOffered | kPreselected | 5}});
  // Format 8 allows kinds 1 and 4 and starts on 4. Format 7 allows only 1, so the selection has to
  // fall back to it.
  EXPECT_EQ(Selected(DlgColorOptions::kAlphaComboId), 4);
  Choose(DlgColorOptions::kModeComboId, 7);
  EXPECT_EQ(Selected(DlgColorOptions::kAlphaComboId), 1);
}

TEST_F(DlgColorOptionsTest, WithoutTheOptionThePerFrameBoxStaysHidden) {
  // Options of 0 hide the per-frame box even for a format whose palette group is shown.
  Make({{2, kOffered | kPreselected | 1}}, 0);
  EXPECT_TRUE(IsWindowVisible(Control(DlgColorOptions::kPaletteComboId)));
  EXPECT_FALSE(IsWindowVisible(Control(DlgColorOptions::kPerFrameId)));
}

TEST_F(DlgColorOptionsTest, ParamsRoundTripAndDitherIsAFraction) {
  Make({{2, kOffered | kPreselected | 3}, {8, kOffered | 5}});
  ParamValue values[8];
  // Starts from the pane's own parameters, so the slots not changed below go back with the types
  // and values they had.
  pane->GetParams(values);
  values[1].i.value = 2;
  values[2].i.value = 100;
  values[6].i.value = 1;
  values[7].d.value = 0.55;
  EXPECT_EQ(pane->SetParams(values), 0);
  // Setting parameters by code must not count as an edit.
  EXPECT_EQ(listener.changes, 0);
  ParamValue read[8];
  pane->GetParams(read);
  // Only integer slots are compared with this table. The zeros at 4 and 7 are fillers, as those
  // two are checked as doubles below.
  const int32_t expected[] = {2, 2, 100, 0, 0, 0, 1, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(read[i].enabled, 1);
    EXPECT_EQ(read[i].animatable, 0);
    if (read[i].type == kParamInt) {
      EXPECT_EQ(read[i].i.value, expected[i]) << i;
    }
  }
  EXPECT_EQ(read[4].type, kParamDouble);
  EXPECT_DOUBLE_EQ(read[4].d.value, 1.0);
  EXPECT_DOUBLE_EQ(read[7].d.value, 0.55);
  EXPECT_TRUE(IsWindowEnabled(Control(DlgColorOptions::kDitherSliderId)));
}

TEST_F(DlgColorOptionsTest, AModeNotOfferedLeavesNoSelectionYetNeverReportsMinusOne) {
  Make({{2, kOffered | kPreselected | 1}});
  ParamValue values[8];
  pane->GetParams(values);
  // Format 9 was not offered, so the combo box has no entry for it. The pane must still report the
  // 9 it was given, with transparency kind 1, and the palette group stays as format 2 left it.
  values[0].i.value = 9;
  pane->SetParams(values);
  EXPECT_EQ(SendMessageA(Control(DlgColorOptions::kModeComboId), CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(IsWindowVisible(Control(DlgColorOptions::kPaletteComboId)));
  ParamValue read[8];
  pane->GetParams(read);
  EXPECT_EQ(read[0].i.value, 9);
  EXPECT_EQ(read[1].i.value, 1);
}

TEST_F(DlgColorOptionsTest, FlagsOfferingNothingReportTheFirstCodeAndNoTransparency) {
  Make({});
  ParamValue read[8];
  pane->GetParams(read);
  EXPECT_EQ(read[0].i.value, 0);
  EXPECT_EQ(read[1].i.value, 1);
}

TEST_F(DlgColorOptionsTest, TheStoredRecordIsTakenOnlyAtTwentyBytesAndWrittenBack) {
  const char* key = "Software\\Harrowmere\\CorvTest\\Dialogs\\DlgColorOptions";
  const struct {
    // Neither record is a 20-byte binary value: one has the right type but 16 bytes, the other is
    // a 4-byte DWORD. Both must be passed over for the defaults.
    DWORD type;
    std::vector<uint8_t> bytes;
  } cases[] = {{REG_BINARY, std::vector<uint8_t>(16, 7)}, {REG_DWORD, {1, 0, 0, 0}}};
  for (const auto& row : cases) {
    HKEY opened{};
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), 0);
    RegSetValueExA(opened, "Data", 0, row.type, row.bytes.data(), static_cast<DWORD>(row.bytes.size()));
    Make({{2, kOffered | 1}});
    // The record is written when the pane is destroyed, so it can be read back only after this.
    pane.reset();
    // Larger than the record, so that a longer one would show up in the size check.
    uint8_t stored[32] = {};
    DWORD size = sizeof stored;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(opened, "Data", nullptr, &type, stored, &size), 0);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, 20u);
    ColorOptionsData defaults;
    EXPECT_EQ(std::memcmp(stored, &defaults, 20), 0);
    RegCloseKey(opened);
  }
}

TEST_F(DlgColorOptionsTest, EditsCallTheListenerAndEscapeIsForwarded) {
  Make({{2, kOffered | kPreselected | 1}});
  SendMessageA(pane->GetHandle(), WM_COMMAND, MAKEWPARAM(DlgColorOptions::kDitherId, BN_CLICKED), 0);
  SendMessageA(pane->GetHandle(), MsgSliderValue, DlgColorOptions::kDitherSliderId, 40);
  EXPECT_EQ(listener.changes, 2);
  // The holder's list stays empty because this pane reports through the listener.
  EXPECT_TRUE(holder.notices.empty());
  ExpectEscapeForwarded(pane->GetHandle());
  ExpectEnableReachesEveryControl(pane->GetHandle());
}

// A writer shows its options into a window that has no placeholder (id 0):
// the window's own children with no id, such as a frame's client, stay.
TEST_F(DlgColorOptionsTest, WithoutAPlaceholderTheParentsUnnumberedChildrenStay) {
  const HWND unnumbered =
      CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, Holder(), HMENU{}, HINSTANCE{}, nullptr);
  ASSERT_TRUE(unnumbered);
  // Makes sure a lookup of id 0 does find this child. Without that, its survival below would prove
  // nothing.
  ASSERT_EQ(GetDlgItem(Holder(), 0), unnumbered);
  uint32_t flags[DlgColorOptions::kFormatCount] = {};
  flags[2] = kOffered | kPreselected | 1;
  DlgColorOptions made(&listener);
  ASSERT_EQ(made.Create(Holder(), 0, flags, 3), 0u);
  PumpMessages();
  EXPECT_TRUE(IsWindow(unnumbered)) << "the pane took an unnumbered child for its placeholder";
  DestroyWindow(unnumbered);
}

}  // namespace
