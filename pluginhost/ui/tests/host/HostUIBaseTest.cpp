/*
 * Drives the host's pane slots through the IHostUI interface, with the panes standing in the
 * holder dialog. A create slot gives a pointer that the other slots take back, and the tests
 * compare colours, parameter blocks, windows and result codes. The accessor slots accept a pointer
 * only while its pane lives, in the host that made it and as the kind it was made; the destroy
 * slots take a live pane of any kind. LivePaneCount shows what the host still holds after a
 * refusal, a failure or a destroy.
 */
#include "pluginhost/ui/host/HostUIBase.h"

#include <gtest/gtest.h>

#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "pluginhost/ui/panes/DlgColorOptions.h"
#include "pluginhost/ui/panes/FillModePane.h"
#include "pluginhost/ui/tests/helpers/FakeHostUI.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class HostUIBaseTest : public PaneFixture {
 protected:
  // Every call goes through the table, as a plug-in makes it.
  IHostUI& ui() { return host; }
  // EXPECT is used because a fatal assertion can't stand in a function that returns a value. A
  // failed create therefore reaches the caller as null.
  ColorOpacityPane* MakeColorPane() {
    ColorOpacityPane* pane = nullptr;
    EXPECT_EQ(ui().CreateColorPane(Holder(), kPlaceholderId, 0, &pane), S_OK);
    return pane;
  }
  // Uses another placeholder than MakeColorPane, so one test can have both panes alive.
  FillModePane* MakeFillPane() {
    FillModePane* pane = nullptr;
    EXPECT_EQ(ui().CreateFillModePane(Holder(), 1004, 0x3F, &pane), S_OK);
    return pane;
  }
  // Destroyed after TearDown, so the holder's windows go first and the host's panes after them.
  FakeHostUI host;
};

TEST_F(HostUIBaseTest, ColourParamsAreRgbaWhileTheChannelsAreBgraAndRoundTrip) {
  ColorOpacityPane* pane = MakeColorPane();
  const uint16_t bgra[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  ASSERT_EQ(ui().SetColor(pane, bgra), S_OK);
  ParamValue values[4];
  ASSERT_EQ(ui().GetColorParams(pane, values), S_OK);
  // The first and third channels trade places: 0x1111 is blue and comes third here, while red
  // 0x3333 comes first. Green and alpha keep theirs.
  const int32_t rgba[4] = {0x3333, 0x2222, 0x1111, 0x4444};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(values[i].type, kParamInt);
    EXPECT_EQ(values[i].i.value, rgba[i]);
    EXPECT_EQ(values[i].i.minimum, 0);
    EXPECT_EQ(values[i].i.maximum, 65535);
    EXPECT_EQ(values[i].animatable, 1);
    EXPECT_EQ(values[i].enabled, 1);
  }
  // The block goes back unchanged, so the channels match the original only if this slot undoes the
  // swap made by the reading one.
  ASSERT_EQ(ui().SetColorParams(pane, values), S_OK);
  uint16_t read[4];
  ASSERT_EQ(ui().GetColor(pane, read), S_OK);
  EXPECT_EQ(std::vector<uint16_t>(read, read + 4), std::vector<uint16_t>(bgra, bgra + 4));
  // Only red's flag is cleared, yet the whole window is disabled and the next read reports alpha
  // as disabled too: the four flags share one state.
  values[0].enabled = 0;
  ASSERT_EQ(ui().SetColorParams(pane, values), S_OK);
  HWND window{};
  ASSERT_EQ(ui().GetPaneWindow(pane, &window), S_OK);
  EXPECT_FALSE(IsWindowEnabled(window));
  ASSERT_EQ(ui().GetColorParams(pane, values), S_OK);
  EXPECT_EQ(values[3].enabled, 0);
  // Creating the pane and setting it through the slots told the owner nothing.
  EXPECT_TRUE(holder.notices.empty());
}

TEST_F(HostUIBaseTest, ParamsOutsideTheChannelRangeSaturate) {
  ColorOpacityPane* pane = MakeColorPane();
  ParamValue values[4];
  ASSERT_EQ(ui().GetColorParams(pane, values), S_OK);
  // Wrapping to 16 bits would turn 70000 into 4464 and -5 into 65531. Red is value 0 but channel
  // 2, so it is read back from read[2], while green is index 1 in both orders.
  values[0].i.value = 70000;
  values[1].i.value = -5;
  ASSERT_EQ(ui().SetColorParams(pane, values), S_OK);
  uint16_t read[4];
  ui().GetColor(pane, read);
  EXPECT_EQ(read[2], 65535);
  EXPECT_EQ(read[1], 0);
}

TEST_F(HostUIBaseTest, FillModeParamsReportTheModeNotAnimatableAndTheColourAnimatable) {
  FillModePane* pane = MakeFillPane();
  ParamValue values[5];
  ASSERT_EQ(ui().GetFillModeParams(pane, values), S_OK);
  EXPECT_EQ(values[0].animatable, 0);
  EXPECT_EQ(values[0].i.maximum, 6);
  // Value 0 is the mode, so the channels start at 1 and have the 16-bit range.
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(values[i].animatable, 1);
    EXPECT_EQ(values[i].i.maximum, 65535);
  }
  values[0].i.value = 2;
  values[1].i.value = 0xFFFF;  // red
  // Here the flags are not shared as in the colour pane: the mode is disabled on its own and the
  // channels stay enabled, which leaves 2 in the pane's states.
  values[0].enabled = 0;
  ASSERT_EQ(ui().SetFillModeParams(pane, values), S_OK);
  uint32_t mode = 0;
  ASSERT_EQ(ui().GetFillMode(pane, &mode), S_OK);
  EXPECT_EQ(mode, 2u);
  EXPECT_EQ(pane->GetEnabledStates(), 2u);
  uint16_t bgra[4];
  ASSERT_EQ(ui().GetFillModeColor(pane, bgra), S_OK);
  EXPECT_EQ(bgra[2], 0xFFFF);
  ASSERT_EQ(ui().GetFillModeParams(pane, values), S_OK);
  EXPECT_EQ(values[0].enabled, 0);
}

TEST_F(HostUIBaseTest, AnyDestroySlotDestroysAnyPane) {
  // Each round makes a pane on the same id, so creation also has to work after the pane before it
  // was destroyed.
  for (int slot : {2, 9, 14}) {
    SCOPED_TRACE(slot);
    FillModePane* pane = MakeFillPane();
    HWND window{};
    // Asked for while the pane lives, since the pointer is refused afterwards.
    ui().GetPaneWindow(pane, &window);
    // Starts as a failure, so a slot number without a branch below would not pass.
    HRESULT result = E_FAIL;
    if (slot == 2) result = ui().DestroyPane(reinterpret_cast<ColorOpacityPane*>(pane));
    if (slot == 9) result = ui().DestroyPane(reinterpret_cast<DlgColorOptions*>(pane));
    if (slot == 14) result = ui().DestroyPane(pane);
    EXPECT_EQ(result, S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(host.LivePaneCount(), 0u);
  }
}

TEST_F(HostUIBaseTest, PointersTheHostDidNotGiveAndNullsAreRefusedAndTouchNothing) {
  ColorOpacityPane* color = MakeColorPane();
  FillModePane* fill = MakeFillPane();
  ColorOpacityPane* destroyed = nullptr;
  // Gives a pointer that was once good, which is another case than one the host never saw.
  ASSERT_EQ(ui().CreateColorPane(Holder(), 1001, 1, &destroyed), S_OK);
  ASSERT_EQ(ui().DestroyPane(destroyed), S_OK);
  int stranger = 0;
  auto* foreign = reinterpret_cast<ColorOpacityPane*>(&stranger);
  // A live pane of this host under the wrong type: knowing the pointer is not enough, the kind has
  // to match.
  auto* mistyped = reinterpret_cast<ColorOpacityPane*>(fill);
  uint16_t bgra[4] = {};
  ParamValue values[8];
  ParamValue* valuesOut = values;
  uint32_t flags[12] = {};
  HWND window{};
  uint32_t mode = 0;
  // The calls run in order while the table is built, before the first check. They share the two
  // live panes, so none of them may change or destroy one, or later rows would test something
  // else.
  const struct {
    const char* what;
    HRESULT result;
  } cases[] = {
      {"destroyed pane", ui().GetColor(destroyed, bgra)},
      {"foreign pointer", ui().SetColor(foreign, bgra)},
      {"fill pane as colour pane", ui().GetColor(mistyped, bgra)},
      {"colour pane as fill pane", ui().GetFillMode(reinterpret_cast<FillModePane*>(color), &mode)},
      {"null output of 3", ui().GetColor(color, nullptr)},
      {"null input of 4", ui().SetColor(color, nullptr)},
      {"null output of 5", ui().GetPaneWindow(color, nullptr)},
      {"null output of 6", ui().GetColorParams(color, nullptr)},
      {"null input of 7", ui().SetColorParams(color, nullptr)},
      {"null pane of 2", ui().DestroyPane(static_cast<ColorOpacityPane*>(nullptr))},
      {"destroyed pane again", ui().DestroyPane(destroyed)},
      {"null flags of 8", ui().CreateColorReductionPane(Holder(), 1001, nullptr, nullptr, 0, nullptr)},
      {"null output of 8", ui().CreateColorReductionPane(Holder(), 1001, nullptr, flags, 0, nullptr)},
      {"null output of 1", ui().CreateColorPane(Holder(), 1001, 0, nullptr)},
      {"null output of 13", ui().CreateFillModePane(Holder(), 1001, 0, nullptr)},
      {"foreign pane of 11", ui().GetColorReductionParams(reinterpret_cast<DlgColorOptions*>(fill), &valuesOut)},
      {"null values of 12", ui().SetColorReductionParams(reinterpret_cast<DlgColorOptions*>(fill), nullptr)},
      {"null output of 15", ui().GetFillMode(fill, nullptr)},
      {"null output of 17", ui().GetFillModeColor(fill, nullptr)},
      {"null input of 18", ui().SetFillModeColor(fill, nullptr)},
      {"null output of 19", ui().GetPaneWindow(fill, nullptr)},
      {"null output of 20", ui().GetFillModeParams(fill, nullptr)},
      {"null input of 21", ui().SetFillModeParams(fill, nullptr)},
      {"foreign pane of 10", ui().GetPaneWindow(reinterpret_cast<DlgColorOptions*>(&stranger), &window)},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(row.result, E_INVALIDARG) << row.what;
  }
  // Nothing was written through the foreign pointer, and the count below shows that the refused
  // creates added no pane and the refused destroys removed none.
  EXPECT_EQ(stranger, 0);
  EXPECT_EQ(host.LivePaneCount(), 2u);
}

TEST_F(HostUIBaseTest, TheColourReductionPaneServesItsEightValuesAndCallsItsListener) {
  uint32_t flags[12] = {};
  // Word 2 is the one marked as preselected, and the pane's first value then reads 2.
  flags[2] = DlgColorOptions::kOffered | DlgColorOptions::kPreselected | 1;
  DlgColorOptions* pane = nullptr;
  // Apart from the host that owns the pane, so the two counters tell which of them was called.
  FakeHostUI listener;
  ASSERT_EQ(ui().CreateColorReductionPane(Holder(), kPlaceholderId, &listener, flags, 3, &pane), S_OK);
  ParamValue values[8];
  // Reading and setting both take the address of this pointer. It stays on the array, so the edit
  // to values[2] below is what the set call passes in.
  ParamValue* out = values;
  ASSERT_EQ(ui().GetColorReductionParams(pane, &out), S_OK);
  EXPECT_EQ(values[0].i.value, 2);
  EXPECT_EQ(values[2].i.value, 256);
  values[2].i.value = 64;
  ASSERT_EQ(ui().SetColorReductionParams(pane, &out), S_OK);
  ASSERT_EQ(ui().GetColorReductionParams(pane, &out), S_OK);
  EXPECT_EQ(values[2].i.value, 64);
  HWND window{};
  ASSERT_EQ(ui().GetPaneWindow(pane, &window), S_OK);
  // Goes straight to the pane's window, as the button's own click notice would. One change
  // afterwards also means that the set call above did not count as an edit.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(DlgColorOptions::kDitherId, BN_CLICKED), 0);
  EXPECT_EQ(listener.changes, 1);
  EXPECT_EQ(host.changes, 0);
}

TEST_F(HostUIBaseTest, APaneWhoseWindowCannotBeMadeFailsAndLeavesNothing) {
  // A recognisable value that is not null: finding it unchanged shows that a failed create leaves
  // the output alone.
  ColorOpacityPane* pane = reinterpret_cast<ColorOpacityPane*>(this);
  // Gives a handle that was valid once and no longer names a window.
  const HWND gone = [] {
    const HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    DestroyWindow(window);
    return window;
  }();
  EXPECT_EQ(ui().CreateColorPane(gone, kPlaceholderId, 0, &pane), E_FAIL);
  EXPECT_EQ(pane, reinterpret_cast<ColorOpacityPane*>(this));
  EXPECT_EQ(host.LivePaneCount(), 0u);
}

TEST_F(HostUIBaseTest, PanesLeftBehindGoWithTheHost) {
  // On the heap, so it can be destroyed in mid-test while the holder still stands. The window's
  // end is then the host's doing and not the dialog's.
  auto other = std::make_unique<FakeHostUI>();
  ColorOpacityPane* pane = nullptr;
  ASSERT_EQ(static_cast<IHostUI&>(*other).CreateColorPane(Holder(), kPlaceholderId, 0, &pane), S_OK);
  HWND window{};
  static_cast<IHostUI&>(*other).GetPaneWindow(pane, &window);
  EXPECT_EQ(ui().GetColor(pane, nullptr), E_INVALIDARG);  // another host's pane
  other.reset();
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
