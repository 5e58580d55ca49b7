/*
 * Drives three panes through real windows: one that shows a length of time in a chosen unit, one
 * that ties a length to a delay per frame, and a list of four modes. Each pane is created over a
 * placeholder in the fixture's holder, and the holder collects the change notices. Values set from
 * code must leave that list empty, while a typed value or a picked mode must add exactly one
 * notice. For that reason the value tests empty the list after creation, before they act.
 */
#include "pluginhost/ui/panes/TimeValuePane.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/listcontrols.h"
#include "pluginhost/ui/panes/ChangeModePane.h"
#include "pluginhost/ui/panes/LengthDelayPane.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

constexpr int64_t kSecond = 1000000000;

class TimeValuePaneTest : public PaneFixture {
 protected:
  // Messages left over from creation are pumped first and the notices cleared after, so a test
  // sees only what it causes itself. The styles in options share one argument with the window
  // styles.
  void Make(uint32_t options) {
    pane = std::make_unique<TimeValuePane>();
    ASSERT_EQ(pane->Create(Holder(), kPlaceholderId, WS_CHILD | WS_VISIBLE | options), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  int64_t Value() {
    TimeSpan value;
    pane->GetValue(value);
    return value.nanoseconds;
  }
  std::string Shown() { return FieldText(pane->GetHandle(), TimeValuePane::kFieldId); }
  std::unique_ptr<TimeValuePane> pane;
};

TEST_F(TimeValuePaneTest, FramesFollowTheRateWhileOtherUnitsKeepTheTime) {
  // One second at the default 24 frames a second is 24 frames. At 10 a second those 24 frames last
  // 2.4 s, so the time changes while the count stays. In seconds the reverse holds and the text
  // remains 1.000.
  const struct {
    const char* what;
    int32_t unit;
    double rate;
    int64_t value;
    std::string shown;
  } cases[] = {
      {"a new pane counts 24 frames a second, a negative rate is ignored", TimeValuePane::kFrames, -1, kSecond, "24"},
      {"frames keep their count at another rate", TimeValuePane::kFrames, 10, 2400000000, "24"},
      {"seconds keep the time at another rate", TimeValuePane::kSeconds, 10, kSecond, "1.000"},
      {"a rate of 0 is ignored", TimeValuePane::kFrames, 0, kSecond, "24"},
      {"a rate that is not finite is ignored", TimeValuePane::kFrames, std::numeric_limits<double>::infinity(),
       kSecond, "24"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    Make(0);
    EXPECT_EQ(pane->GetUnit(), TimeValuePane::kFrames);
    // The value goes in before the rate changes, which fixes the count at 24 and lets the new rate
    // act on it.
    pane->SetValue(TimeSpan(kSecond));
    pane->SelectUnit(row.unit);
    pane->SetFrameRate(row.rate);
    EXPECT_EQ(Value(), row.value);
    EXPECT_EQ(Shown(), row.shown);
    EXPECT_TRUE(holder.notices.empty());
  }
}

TEST_F(TimeValuePaneTest, TheFramesRangeStartsAtOneUnlessZeroIsAllowed) {
  const struct {
    uint32_t options;
    std::string shown;
  } cases[] = {{0, "1"}, {TimeValuePane::kAllowZero, "0"}};
  for (const auto& row : cases) {
    Make(row.options);
    // A typed 0 is raised to 1 unless kAllowZero is set, and the correction must not add a second
    // notice.
    TypeInto(pane->GetHandle(), TimeValuePane::kFieldId, "0");
    ExpectOneChangeNotice();
    EXPECT_EQ(Shown(), row.shown);
  }
}

TEST_F(TimeValuePaneTest, ATypedFrameCountBecomesTimeAndAUnitChangeIsSilent) {
  Make(TimeValuePane::kOfferTime);
  // 48 frames at 24 a second are 2 s.
  TypeInto(pane->GetHandle(), TimeValuePane::kFieldId, "48");
  ExpectOneChangeNotice();
  EXPECT_EQ(Value(), 2 * kSecond);
  PickUnit(pane->GetHandle(), TimeValuePane::kUnitId, 2);
  EXPECT_EQ(pane->GetUnit(), TimeValuePane::kSeconds);
  EXPECT_EQ(Value(), 2 * kSecond);
  // This holds only because ExpectOneChangeNotice leaves the list empty after the typed value.
  EXPECT_TRUE(holder.notices.empty());
  PickUnit(pane->GetHandle(), TimeValuePane::kUnitId, 4);
  EXPECT_EQ(pane->GetUnit(), TimeValuePane::kTime);
  ExpectEnableReachesEveryControl(pane->GetHandle());
  ExpectEscapeForwarded(pane->GetHandle());
}

TEST_F(TimeValuePaneTest, WithoutFramesThePaneStartsInMillisecondsAndIgnoresTheRate) {
  Make(TimeValuePane::kNoFrames);
  EXPECT_EQ(pane->GetUnit(), TimeValuePane::kMilliseconds);
  pane->SelectUnit(TimeValuePane::kFrames);
  EXPECT_EQ(pane->GetUnit(), TimeValuePane::kMilliseconds);
  pane->SetValue(TimeSpan(kSecond));
  // Had the rate been taken, one second would give 10 frames instead of 24.
  pane->SetFrameRate(10);
  EXPECT_EQ(pane->GetFrames(), 24);
}

TEST_F(TimeValuePaneTest, AHugeLengthGivesTheLargestFrameCount) {
  Make(0);
  // With seconds selected the rate change keeps the time rather than the frame count.
  pane->SelectUnit(TimeValuePane::kSeconds);
  pane->SetValue(TimeSpan(std::numeric_limits<int64_t>::max()));
  // At this rate a frame lasts one nanosecond, so the count equals the largest int64_t. As a
  // double that number rounds up to 2^63, one too many for the type, so the result has to be
  // limited before it is converted back.
  pane->SetFrameRate(1e9);
  EXPECT_EQ(pane->GetFrames(), std::numeric_limits<int64_t>::max());
}

class LengthDelayPaneTest : public PaneFixture {};

TEST_F(LengthDelayPaneTest, TheLengthCountsOneFramePerDelay) {
  for (uint32_t flags : {0u, LengthDelayPane::kCompact}) {
    LengthDelayPane pane(flags);
    ASSERT_EQ(pane.Create(Holder(), kPlaceholderId), 0u);
    PumpMessages();
    holder.notices.clear();
    EXPECT_EQ(GetDlgItem(pane.GetHandle(), 1147) != HWND(), flags == 0);
    pane.SetDelay(TimeSpan(int64_t{100000000}));
    pane.SetLength(TimeSpan(kSecond));
    EXPECT_EQ(pane.GetLengthInFrames(), 10);
    // A delay of 0 would leave the length without a frame count, so it is ignored and 100 ms stays
    // in force.
    pane.SetDelay(TimeSpan(int64_t{0}));
    EXPECT_EQ(pane.GetDelay().nanoseconds, 100000000);
    EXPECT_EQ(pane.GetLengthInFrames(), 10);
    EXPECT_TRUE(holder.notices.empty());
    // A typed delay of 50 ms: the frames of the length stay, its time follows.
    const HWND delayPane = GetDlgItem(pane.GetHandle(), LengthDelayPane::kDelayId);
    TypeInto(delayPane, FrameDelayPane::kFieldId, "50");
    ExpectOneChangeNotice();
    EXPECT_EQ(pane.GetLengthInFrames(), 10);
    TimeSpan length;
    pane.GetLength(length);
    // 10 frames of 50 ms make 0.5 s. One nanosecond of slack allows for rounding.
    EXPECT_NEAR(static_cast<double>(length.nanoseconds), 5e8, 1);
    ExpectEnableReachesEveryControl(pane.GetHandle());
    ExpectEscapeForwarded(pane.GetHandle());
    pane.Destroy();
    CreateWindowExA(0, "static", "", WS_CHILD, 10, 60, 300, 60, Holder(), HMENU(kPlaceholderId), HINSTANCE(), nullptr);
  }
}

class ChangeModePaneTest : public PaneFixture {};

TEST_F(ChangeModePaneTest, ListsTheFourModesAndReportsAPick) {
  ChangeModePane pane;
  // Chosen before the window exists, so Create has to carry it into the list.
  pane.SetSelection(2);
  ASSERT_EQ(pane.Create(Holder(), kPlaceholderId), 0u);
  const HWND list = GetDlgItem(pane.GetHandle(), ChangeModePane::kListId);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(holder.notices.empty());
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification a user's pick would cause is sent by
  // hand below.
  SendMessageA(list, LB_SETCURSEL, 3, 0);
  SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(ChangeModePane::kListId, LBN_SELCHANGE),
               static_cast<LPARAM>(list.value));
  EXPECT_EQ(pane.GetSelection(), 3);
  ExpectOneChangeNotice();
  ExpectEscapeForwarded(pane.GetHandle());
}

}  // namespace
