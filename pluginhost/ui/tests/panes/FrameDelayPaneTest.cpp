/*
 * Tests three kinds of pane that pair a value with a choice: frame delay, download time and the
 * three-button panes. The first two convert between a stored quantity and the text shown in the
 * chosen unit or rate, so the tests switch units, type values and compare both sides. User actions
 * must send one notice each, and values set by code none.
 */
#include "pluginhost/ui/panes/FrameDelayPane.h"

#include <gtest/gtest.h>

#include "pluginhost/ui/panes/DownloadTimePane.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class FrameDelayPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    ASSERT_EQ(pane.Create(Holder(), kPlaceholderId, 0), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  HWND Window() { return pane.GetHandle(); }
  // Turns a unit kind into its position in the menu, where the first two are swapped: kind 1 is at
  // 0 and kSeconds at 1. Other kinds sit at their own number.
  int IndexOf(int32_t kind) { return kind == FrameDelayPane::kSeconds ? 1 : kind == 1 ? 0 : kind; }
  FrameDelayPane pane;
};

TEST_F(FrameDelayPaneTest, StartsAtAHundredMillisecondsInTheGroup) {
  EXPECT_EQ(pane.GetUnitKind(), FrameDelayPane::kMilliseconds);
  // Delays are held in nanoseconds, so this is 100 ms.
  EXPECT_EQ(pane.GetDelay().nanoseconds, 100000000);
  EXPECT_EQ(FieldText(Window(), FrameDelayPane::kFieldId), "100");
  EXPECT_TRUE(GetWindowLongPtrA(Window(), GWL_STYLE) & WS_GROUP);
  ExpectInPlaceholdersPlace(Window());
}

TEST_F(FrameDelayPaneTest, UnitsShowAndTakeTheDelay) {
  // Each row starts from 40 ms, which is 1000000000 / 40000000 = 25 frames per second. Typing 12.5
  // gives 80 ms, and 29.97 gives 33366700 ns. A null typed text skips the typing step.
  const struct {
    const char* what;
    int32_t kind;
    int64_t setDelay;
    const char* typed;
    int64_t delay;
    std::string shown;
    BOOL fieldEnabled;
  } cases[] = {
      {"custom fps shows the rate", FrameDelayPane::kCustomFps, 40000000, nullptr, 40000000, "25.00", TRUE},
      {"custom fps takes a typed rate", FrameDelayPane::kCustomFps, 40000000, "12.5", 80000000, "12.50", TRUE},
      {"29.97 fps fixes the delay", FrameDelayPane::kDrop, 0, nullptr, 33366700, "29.97", FALSE},
      {"a fixed rate keeps its delay", FrameDelayPane::kEbu, 10000000, nullptr, 40000000, "25.00", FALSE},
      {"a delay of 0 is ignored", FrameDelayPane::kCustomFps, 0, nullptr, 40000000, "25.00", TRUE},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // The unit goes back to milliseconds first, because a fixed rate ignores SetDelay and would
    // carry its own delay over from the row before.
    pane.SelectUnit(FrameDelayPane::kMilliseconds);
    pane.SetDelay(TimeSpan(int64_t{40000000}));
    PickUnit(Window(), FrameDelayPane::kUnitId, IndexOf(row.kind));
    ExpectOneChangeNotice();
    // Has an effect only with an editable unit and a delay above 0: the kEbu row stays at 40 ms
    // although 10 ms is set.
    pane.SetDelay(TimeSpan(row.setDelay));
    EXPECT_TRUE(holder.notices.empty());
    if (row.typed) {
      TypeInto(Window(), FrameDelayPane::kFieldId, row.typed);
      ExpectOneChangeNotice();
    }
    EXPECT_EQ(pane.GetDelay().nanoseconds, row.delay);
    EXPECT_EQ(FieldText(Window(), FrameDelayPane::kFieldId), row.shown);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(Window(), FrameDelayPane::kFieldId)), row.fieldEnabled);
  }
}

TEST_F(FrameDelayPaneTest, EnablingLeavesAFixedRateFieldDisabledAndEscapeIsForwarded) {
  pane.SelectUnit(FrameDelayPane::kFilm);
  // Enabling the whole pane must not unlock the field, since the fixed rate is what keeps it
  // disabled.
  EnableWindow(Window(), FALSE);
  EnableWindow(Window(), TRUE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), FrameDelayPane::kFieldId)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), FrameDelayPane::kUnitId)));
  // Chooses an editable unit before the check that enabling reaches the controls, as the field
  // would stay disabled with a fixed rate.
  pane.SelectUnit(FrameDelayPane::kSeconds);
  ExpectEnableReachesEveryControl(Window());
  ExpectEscapeForwarded(Window());
  EXPECT_TRUE(holder.notices.empty());
}

class DownloadTimePaneTest : public PaneFixture {};

TEST_F(DownloadTimePaneTest, ShowsSecondsAtTheChosenRateAndTakesTypedSeconds) {
  DownloadTimePane pane;
  ASSERT_EQ(pane.Create(Holder(), kPlaceholderId, 0), 0u);
  PumpMessages();
  EXPECT_EQ(pane.GetUnitKind(), 1);
  pane.SetSize(1000000);
  pane.SelectUnit(2);
  // The time is the size times 8.8 over the rate: 1000000 * 8.8 / 56000 = 157.14, shown with one
  // decimal.
  EXPECT_EQ(FieldText(pane.GetHandle(), DownloadTimePane::kFieldId), "157.1");
  EXPECT_TRUE(holder.notices.empty());
  PickUnit(pane.GetHandle(), DownloadTimePane::kRateId, 3);
  ExpectOneChangeNotice();
  TypeInto(pane.GetHandle(), DownloadTimePane::kFieldId, "2");
  ExpectOneChangeNotice();
  // The same formula turned round: two seconds at 128000 give a size of about 29090.9.
  EXPECT_NEAR(pane.GetSize(), 2 * 128000 / 8.8, 1e-6);
  pane.SetReadOnly(TRUE, FALSE);
  // Read-only, not disabled: the time stays readable and typing changes nothing.
  const HWND field = GetDlgItem(pane.GetHandle(), DownloadTimePane::kFieldId);
  EXPECT_TRUE(IsWindowEnabled(field));
  const std::string shown = FieldText(pane.GetHandle(), DownloadTimePane::kFieldId);
  TypeInto(pane.GetHandle(), DownloadTimePane::kFieldId, "9");
  EXPECT_EQ(FieldText(pane.GetHandle(), DownloadTimePane::kFieldId), shown);
  EXPECT_TRUE(holder.notices.empty());
  pane.SetReadOnly(TRUE, TRUE);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane.GetHandle(), DownloadTimePane::kRateId)));
  // The second argument hides the rate menu only while the first is TRUE, so leaving read-only
  // brings the menu back even with TRUE passed again.
  pane.SetReadOnly(FALSE, TRUE);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane.GetHandle(), DownloadTimePane::kRateId)));
  ExpectEnableReachesEveryControl(pane.GetHandle());
  ExpectEscapeForwarded(pane.GetHandle());
}

class ThreeChoicePaneTest : public PaneFixture {};

TEST_F(ThreeChoicePaneTest, ClicksNotifyOnlyWhenTheValueChanges) {
  FramesToModifyPane frames;
  LayersToModifyPane layers;
  // The three buttons have consecutive ids, so a value is the offset from the first one.
  const struct {
    ThreeChoicePane* pane;
    int firstButton;
  } cases[] = {{&frames, 1140}, {&layers, 1136}};
  for (const auto& row : cases) {
    ASSERT_EQ(row.pane->Create(Holder(), kPlaceholderId), 0u);
    const HWND window = row.pane->GetHandle();
    row.pane->SetValue(2);
    EXPECT_EQ(IsDlgButtonChecked(window, row.firstButton + 2), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(window, row.firstButton), BST_UNCHECKED);
    // Clicking the button that is already checked leaves the value at 2 and must stay silent.
    SendDlgItemMessageA(window, row.firstButton + 2, BM_CLICK, 0, 0);
    EXPECT_TRUE(holder.notices.empty());
    SendDlgItemMessageA(window, row.firstButton + 1, BM_CLICK, 0, 0);
    EXPECT_EQ(row.pane->GetValue(), 1u);
    ExpectOneChangeNotice();
    row.pane->EnableChoice(0, FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, row.firstButton)));
    ExpectEnableReachesEveryControl(window);
    ExpectEscapeForwarded(window);
    // The next pane takes the same placeholder id.
    row.pane->Destroy();
    CreateWindowExA(0, "static", "", WS_CHILD, 10, 60, 300, 60, Holder(), HMENU(kPlaceholderId), HINSTANCE(), nullptr);
  }
}

}  // namespace
